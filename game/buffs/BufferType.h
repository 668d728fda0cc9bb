#pragma once
// The kinds of buff. Values are stored in saved endless runs; never renumber.
namespace Kelvarin::Buffer {

enum class BufferType {
    WuDi = 0,            // invincible
    ShangHaiTiShen = 1,  // damage
    HpTiShen = 2,        // maximum health
    YiSuTiShen = 3,      // movement speed
    GongSu = 4,          // attack speed
};

}  // namespace Kelvarin::Buffer
