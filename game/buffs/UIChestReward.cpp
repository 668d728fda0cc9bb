/*
 * Shows one ChestReward in a widget and passes a click on its button, with the stored option, to
 * onClickReward. Bind has to come before Init, which writes through the bound references.
 */
#include "game/buffs/UIChestReward.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Kelvarin::Buffer {

void UIChestReward::Bind(const Parts& parts) {
    describes = parts.describes;
    icon = parts.icon;
    adIcon = parts.adIcon;
    getMore = parts.getMore;
}

void UIChestReward::Init(const ChestReward& option, const RewardIconDict& rewardIconDict) {
    chestReward = option;
    if (Engine::Text* text = describes.Get()) text->text = option.Describes();
    clickSubscription.Reset();
    if (Engine::Button* button = getMore.Get()) clickSubscription = button->onClick.Subscribe([this] { GetMore(); });
    const auto index = static_cast<size_t>(option.GetBufferType());
    // The buff type indexes the table directly. A type past its end or without an entry leaves
    // sprite and tint alone, so a reused widget keeps the look of its last show.
    if (Engine::Image* image = icon.Get(); image != nullptr && index < rewardIconDict.size() && rewardIconDict[index]) {
        image->sprite = rewardIconDict[index]->sprite;
        image->color = rewardIconDict[index]->color;
    }
    if (Engine::GameObject* mark = adIcon.Get()) mark->SetActive(option.IsPlayAd());
}

void UIChestReward::GetMore() {
    if (onClickReward) onClickReward(chestReward);
}

void UIChestReward::EmptyListener() { clickSubscription.Reset(); }

}  // namespace Kelvarin::Buffer
