/*
 * Turns a drawn offer into the option a player sees: label, text, grant value and advertisement
 * flag. The text and the flag use the offer's own value, while a factor option stores only the
 * increment that ApplyBuffer expects.
 */
#include "game/buffs/ChestReward.h"

#include "game/localization/LangKeys.h"
#include "game/localization/MultiLanguageManager.h"

#include <fmt/format.h>

namespace Kelvarin::Buffer {
namespace {

using Game::Language::Localized;

}  // namespace

ChestReward::ChestReward(BufferType type, std::string text, float value, bool playAd)
    : bufferType(type), describes(std::move(text)), numerical(value), isPlayAd(playAd) {}

// A value outside the enum gets an empty key.
std::string_view ChestReward::LabelKey(BufferType type) {
    namespace Keys = Game::Language::LangKeys;
    switch (type) {
        case BufferType::WuDi: return Keys::Invincible;
        case BufferType::ShangHaiTiShen: return Keys::Damage;
        case BufferType::HpTiShen: return Keys::Hp;
        case BufferType::YiSuTiShen: return Keys::MovementSpeed;
        case BufferType::GongSu: return Keys::AttackSpeed;
    }
    return {};
}

// Attack speed 1.5 shows as +%150, needs an advertisement and stores 0.5. The threshold is
// compared with the multiplier, before the 1 is taken off.
ChestReward ChestReward::FromOffer(const PlayerBuffer& offer) {
    const std::string label = Localized(LabelKey(offer.bufferType));
    if (offer.bufferType == BufferType::WuDi) {
        // The shortest text that reads back as the value: 30 -> "30", 7.5 -> "7.5".
        return ChestReward(offer.bufferType, fmt::format("+{}S {}", offer.value, label), offer.value,
                           offer.value >= AdWuDiSeconds);
    }
    // In single precision on purpose: 1.05 shows as +%104, as players have always seen it.
    const float percent = offer.value * 100.0f;
    return ChestReward(offer.bufferType, fmt::format("+%{} {}", static_cast<int>(percent), label), offer.value - 1.0f,
                       offer.value >= AdMultiplier);
}

}  // namespace Kelvarin::Buffer
