#pragma once
// The kinds of buff. Values are stored in saved endless runs; never renumber.
#include <string_view>

namespace Kelvarin::Buffer {

enum class BufferType {
    WuDi = 0,            // invincible
    ShangHaiTiShen = 1,  // damage
    HpTiShen = 2,        // maximum health
    YiSuTiShen = 3,      // movement speed
    GongSu = 4,          // attack speed
};

inline constexpr int BufferTypeCount = 5;

// The member's name, as analytics events and icon names spell it ("GongSu"); "" for a value that
// is not a member.
[[nodiscard]] constexpr std::string_view BufferTypeName(BufferType type) {
    switch (type) {
        case BufferType::WuDi: return "WuDi";
        case BufferType::ShangHaiTiShen: return "ShangHaiTiShen";
        case BufferType::HpTiShen: return "HpTiShen";
        case BufferType::YiSuTiShen: return "YiSuTiShen";
        case BufferType::GongSu: return "GongSu";
    }
    return "";
}

// The boosts of types 1 to 4 are factors; invincibility counts seconds.
[[nodiscard]] constexpr bool IsFactorBuffer(BufferType type) { return type != BufferType::WuDi; }

}  // namespace Kelvarin::Buffer
