#pragma once
// Where the game-over page hands over to the parts of the game it drives but does not own: the level
// flow's mode, the game controller's revive and replay, the character, the buff table, the revive price
// and the wallet's change notifications. The start-up wiring fills every entry.
#include "game/buffs/PlayerBuffer.h"
#include "game/level/CurrencyPrice.h"
#include "game/ui/RewardedVideoButton.h"

#include "game/core/Link.h"

#include <functional>

namespace Kelvarin {

struct UIGameOverLinks {
    // --- level controller: an endless level is played.
    Link<bool()> IsWuJinLevel{"UIGameOverLinks", "IsWuJinLevel"};

    // --- game controller: revive, endless revive, replay.
    Link<void()> OnRevive{"UIGameOverLinks", "OnRevive"};
    Link<void()> OnWuJinRevive{"UIGameOverLinks", "OnWuJinRevive"};
    Link<void()> OnReplayLevel{"UIGameOverLinks", "OnReplayLevel"};

    // --- character
    // The endless character's final death (its run ends).
    Link<void()> TriggerFinalDeath{"UIGameOverLinks", "TriggerFinalDeath"};
    // The character's end-of-invincibility notification.
    Link<void()> CloseWudi{"UIGameOverLinks", "CloseWudi"};

    // --- buffs: the invincibility granted with a revive.
    Link<void(const Buffer::PlayerBuffer&)> AddBuffer{"UIGameOverLinks", "AddBuffer"};

    // --- game settings: the revive price.
    Link<LevelSystem::CurrencyPrice()> GetRevivePrice{"UIGameOverLinks", "GetRevivePrice"};

    // --- wallet: changes of a currency, for the revive button's redraw. Empty: none heard.
    RewardedVideoButton::CurrencyChanges SubscribeCurrencyChanged;
};

}  // namespace Kelvarin
