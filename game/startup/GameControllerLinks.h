#pragma once
// Where the game controller hands over to the parts of the game it drives but does not own:
// the level flow, the UI pages, the camera, music, character, buffs. Each link is set by the part
// named beside it when that part is wired in; one left empty is reported by the start-up check.
#include "game/buffs/PlayerBuffer.h"

#include "game/core/Link.h"

#include <functional>

namespace Kelvarin {

// The full-screen pages the game controller switches.
enum class GamePage {
    MainMenu,             // UIMainMenu
    Game,                 // UIGame (the HUD)
    Complete,             // UIComplete
    GameOver,             // UIGameOver
    CharacterSuggestion,  // UICharacterSuggestion
};

struct GameControllerLinks {
    // --- music
    Link<void()> PlayMenuMusic{"GameControllerLinks", "PlayMenuMusic"};
    Link<void(float seconds)> CrossFadeToMenuMusic{"GameControllerLinks", "CrossFadeToMenuMusic"};

    // --- UI page stack and pages
    Link<void()> InitialiseUiPages{"GameControllerLinks", "InitialiseUiPages"};
    Link<void()> CreateUiPages{"GameControllerLinks", "CreateUiPages"};
    Link<void(GamePage)> ShowPage{"GameControllerLinks", "ShowPage"};
    // `onHidden` once the page is hidden; GameController::NotifyPageOpened must be told of opens.
    Link<void(GamePage, std::function<void()> onHidden)> HidePage{"GameControllerLinks", "HidePage"};
    // The completion page's numbers: world and level number, coin reward, experience, cards.
    Link<void()> FillCompletePage{"GameControllerLinks", "FillCompletePage"};
    // The HUD's first-play tip.
    Link<void()> CloseFirstPlayTip{"GameControllerLinks", "CloseFirstPlayTip"};

    // --- level flow
    Link<void()> InitialiseGameSettings{"GameControllerLinks", "InitialiseGameSettings"};
    Link<void()> InitialiseLevelController{"GameControllerLinks", "InitialiseLevelController"};
    Link<void()> SpawnPlayer{"GameControllerLinks", "SpawnPlayer"};
    Link<void()> LoadCurrentLevel{"GameControllerLinks", "LoadCurrentLevel"};
    Link<void()> UnloadLevel{"GameControllerLinks", "UnloadLevel"};
    Link<void()> OnLevelFailed{"GameControllerLinks", "OnLevelFailed"};
    Link<void()> ReviveCharacter{"GameControllerLinks", "ReviveCharacter"};
    Link<bool()> NeedCharacterSuggestion{"GameControllerLinks", "NeedCharacterSuggestion"};
    // Grants the experience of the level just completed.
    Link<void()> GainCompletedLevelXp{"GameControllerLinks", "GainCompletedLevelXp"};

    // --- camera
    Link<void(bool enabled)> SetCameraEnemyShift{"GameControllerLinks", "SetCameraEnemyShift"};
    Link<void()> ActivateMenuCamera{"GameControllerLinks", "ActivateMenuCamera"};

    // --- weapons, buffs, character, endless mode
    Link<void()> CheckWeaponUpdateState{"GameControllerLinks", "CheckWeaponUpdateState"};
    Link<void(const Buffer::PlayerBuffer&)> AddBuffer{"GameControllerLinks", "AddBuffer"};
    Link<void()> ReceiveWuJin{"GameControllerLinks", "ReceiveWuJin"};
    Link<void()> OnPlayerReceiveInWuJin{"GameControllerLinks", "OnPlayerReceiveInWuJin"};
};

}  // namespace Kelvarin
