#pragma once
// Where the game-over page hands over to the parts of the game it drives but does not own: the level
// flow's mode, the game controller's revive and replay, the character, the buff table, the revive price
// and the wallet's change notifications. An entry left empty falls back to what is given beside it.
#include "game/buffs/PlayerBuffer.h"
#include "game/level/CurrencyPrice.h"
#include "game/ui/RewardedVideoButton.h"

#include <functional>

namespace Kelvarin {

struct UIGameOverLinks {
    // --- level controller: an endless level is played. Empty: LevelController::IsWuJinLevel().
    std::function<bool()> IsWuJinLevel;

    // --- game controller. Empty: GameController::OnRevive / OnWuJinRevive / OnReplayLevel.
    std::function<void()> OnRevive;
    std::function<void()> OnWuJinRevive;
    std::function<void()> OnReplayLevel;

    // --- character
    // The endless character's final death (its run ends). Empty: skipped.
    std::function<void()> TriggerFinalDeath;
    // The character's end-of-invincibility notification. Empty: skipped.
    std::function<void()> CloseWudi;

    // --- buffs: the invincibility granted with a revive. Empty: skipped.
    std::function<void(const Buffer::PlayerBuffer&)> AddBuffer;

    // --- game settings: the revive price. Empty: the game controller's settings (free without them).
    std::function<LevelSystem::CurrencyPrice()> GetRevivePrice;

    // --- wallet: changes of a currency, for the revive button's redraw. Empty: none heard.
    RewardedVideoButton::CurrencyChanges SubscribeCurrencyChanged;
};

}  // namespace Kelvarin
