#pragma once
// One option of the buff choice, made from a drawn offer: the text the option shows, what a grant
// made from it carries (seconds of invincibility, or the increment of a factor: 0.5 for +50 %) and
// whether taking it costs a rewarded advertisement.
#include "game/buffs/BufferType.h"
#include "game/buffs/PlayerBuffer.h"

#include <string>

namespace Kelvarin::Buffer {

class ChestReward final {
public:
    // Invincibility of at least this many seconds needs an advertisement.
    static constexpr float AdWuDiSeconds = 30.0f;
    // A multiplier of at least this needs an advertisement.
    static constexpr float AdMultiplier = 1.5f;

    ChestReward() = default;
    ChestReward(BufferType type, std::string describes, float numerical, bool isPlayAd);

    // The option for an offer of the draw (its value: seconds of invincibility, otherwise a
    // multiplier). Texts come from the language manager with the key itself as fallback:
    //   WuDi 7.5     -> "+7.5S Invincible"   (30 s and more need an ad)
    //   GongSu 1.2   -> "+%120 Attack speed" (the multiplier x 100 in single precision, truncated;
    //                   1.5 and more need an ad)
    [[nodiscard]] static ChestReward FromOffer(const PlayerBuffer& offer);
    // The label key of a type ("Invincible", "Damage", "HP", "Movement speed", "Attack speed").
    [[nodiscard]] static std::string_view LabelKey(BufferType type);

    [[nodiscard]] int Count() const { return count; }
    [[nodiscard]] BufferType GetBufferType() const { return bufferType; }
    [[nodiscard]] const std::string& Describes() const { return describes; }
    [[nodiscard]] float Numerical() const { return numerical; }
    [[nodiscard]] bool IsPlayAd() const { return isPlayAd; }

private:
    int count = 1;
    BufferType bufferType = BufferType::WuDi;
    std::string describes;
    float numerical = 0.0f;
    bool isPlayAd = false;
};

}  // namespace Kelvarin::Buffer
