#pragma once
// Where the game controller hands over to the parts of the game it drives but does not own:
// the level flow, the UI pages, the camera, music, character, buffs. Each link is set by the part
// named beside it when that part is wired in; a link that is not set is skipped.
#include "game/buffs/PlayerBuffer.h"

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
    std::function<void()> PlayMenuMusic;
    std::function<void(float seconds)> CrossFadeToMenuMusic;

    // --- UI page stack and pages
    std::function<void()> InitialiseUiPages;
    std::function<void()> CreateUiPages;
    std::function<void(GamePage)> ShowPage;
    // `onHidden` once the page is hidden; GameController::NotifyPageOpened must be told of opens.
    std::function<void(GamePage, std::function<void()> onHidden)> HidePage;
    // The completion page's numbers: world and level number, coin reward, experience, cards.
    std::function<void()> FillCompletePage;
    // The HUD's first-play tip.
    std::function<void()> CloseFirstPlayTip;

    // --- level flow
    std::function<void()> InitialiseGameSettings;
    std::function<void()> InitialiseLevelController;
    std::function<void()> SpawnPlayer;
    std::function<void()> LoadCurrentLevel;
    std::function<void()> UnloadLevel;
    std::function<void()> OnLevelFailed;
    std::function<void()> ReviveCharacter;
    std::function<bool()> NeedCharacterSuggestion;
    // Grants the experience of the level just completed.
    std::function<void()> GainCompletedLevelXp;

    // --- camera
    std::function<void(bool enabled)> SetCameraEnemyShift;
    std::function<void()> ActivateMenuCamera;

    // --- weapons, buffs, character, endless mode
    std::function<void()> CheckWeaponUpdateState;
    std::function<void(const Buffer::PlayerBuffer&)> AddBuffer;
    std::function<void()> ReceiveWuJin;
    std::function<void()> OnPlayerReceiveInWuJin;
};

}  // namespace Kelvarin
