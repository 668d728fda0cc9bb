#pragma once
// The calls the level flow makes into modules that sit above it (character progression, camera,
// HUD and pages, buffs, difficulty, rewards, wallet, endless mode, the game controller). Each
// module fills its own entries once at start-up through LevelController::Hooks(); an entry left
// empty is skipped, and where the flow waits for an answer (a page hidden, the curtain closed) it
// goes on at once.
#include "game/character/WeaponType.h"
#include "game/level/DropData.h"

#include <functional>
#include <vector>

namespace Engine {
class Transform;
}

namespace Kelvarin::LevelSystem {

class ILevelCharacter;

struct LevelHooks {
    using Done = std::function<void()>;

    // --- character and its progression
    // Gives the spawned character the selected character's stats, model and current weapon.
    std::function<void(ILevelCharacter&)> SetUpCharacter;
    // The joystick control of the character on or off.
    std::function<void(bool enabled)> SetMovementControl;

    // --- camera
    std::function<void(Engine::Transform& target)> SetCameraTarget;
    // Enemy shift on and the main gameplay camera active.
    std::function<void()> ActivateGameplayCamera;

    // --- buffs
    // A level is entered: every buff is cleared.
    std::function<void()> ClearBuffs;
    // An endless level starts: the buffs of the saved run come back.
    std::function<void()> RecoverBuffer;

    // --- difficulty
    std::function<void()> UpdateDifficulty;
    std::function<void()> OnLevelWillBeStarted;

    // --- rewards, drops and pickups
    // Whether the player already owns a weapon: its cards leave the level's reward split.
    std::function<bool(Strandfire::WeaponType)> IsWeaponUnlocked;
    // A heal pickup was collected: the character gains that many hit points.
    std::function<void(float hitPoints)> HealCharacter;
    // Heal pickups wait while this says the character's health is full.
    std::function<bool()> IsCharacterHealthFull;

    // --- wallet
    // The wallet's coins; without it the level controller asks the currencies controller.
    std::function<int()> GetWalletCoins;

    // --- endless mode
    // Every enemy of the endless room is dead: the buff choice opens.
    std::function<void()> ShowBufferSelect;
    // The endless room was placed: restore the saved clock and waves, spawn the first wave.
    std::function<void()> OnWuJinRoomLoaded;

    // --- HUD
    std::function<void(int coins)> HudSetCoins;
    std::function<void(int roomsCount)> HudInitRooms;
    std::function<void(int roomsReached)> HudSetRoomReached;
    // Health, the gun's minimum damage, invincibility 0 and speed boost 0.
    std::function<void()> HudResetStatLabels;
    // The curtain slides in over the screen; `onCovered` runs once it covers it.
    std::function<void(Done onCovered)> CurtainSlideHide;
    // The curtain slides out and switches itself off.
    std::function<void()> CurtainSlideReveal;

    // --- pages
    // The level-progression strips of the main menu, the HUD and the completion page, and the
    // menu's level text.
    std::function<void()> ReloadLevelProgression;
    std::function<void(Done onHidden)> HideMainMenu;
    std::function<void()> DisableMainMenuCanvas;
    std::function<void()> ShowGamePage;
    std::function<void()> RestrictGamepadToGame;

    // --- game controller
    std::function<void()> OnGameStarted;
    // The first room is built: the loading screen may hide.
    std::function<void()> MarkLoadingReady;
    std::function<void()> OnLevelCompleteClosed;

    // --- death and completion
    // The game controller's failure page (its level-failed step).
    std::function<void()> ShowFailurePage;
    // The game controller's completion page; the level is unloaded once that page opened.
    std::function<void()> ShowCompletionPage;
    // The level's weapon cards go to the weapons controller.
    std::function<void(const std::vector<Strandfire::WeaponType>& cards)> AddCards;
    // The completion page's experience label shows the level's points (granted later).
    std::function<void(int xpAmount)> ShowCompletionExperience;
    // Feeds the character suggestion page for a completed level worth `xpAmount` points; false
    // when there is nothing to suggest (no next character, or no progress to show).
    std::function<bool(int xpAmount)> PrepareCharacterSuggestion;
    // The install's calendar-day index (0 on the first day).
    std::function<int()> GameDayIndex;
};

}  // namespace Kelvarin::LevelSystem
