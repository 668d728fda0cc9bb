#pragma once
// The calls the level flow makes into modules that sit above it (character progression, camera,
// HUD and pages, buffs, difficulty, rewards, endless mode, the game controller), through
// LevelController::Hooks(): the start-up wiring fills every entry; one left empty is reported by its check (GameBootstrap) and
// logs an error when called.
#include "game/character/WeaponType.h"
#include "game/level/DropData.h"

#include "game/core/Link.h"

#include <functional>
#include <string>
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
    Link<void(ILevelCharacter&)> SetUpCharacter{"LevelHooks", "SetUpCharacter"};
    // The joystick control of the character on or off.
    Link<void(bool enabled)> SetMovementControl{"LevelHooks", "SetMovementControl"};

    // --- camera
    Link<void(Engine::Transform& target)> SetCameraTarget{"LevelHooks", "SetCameraTarget"};
    // Enemy shift on and the main gameplay camera active.
    Link<void()> ActivateGameplayCamera{"LevelHooks", "ActivateGameplayCamera"};

    // --- buffs
    // A level is entered: every buff is cleared.
    Link<void()> ClearBuffs{"LevelHooks", "ClearBuffs"};
    // An endless level starts: the buffs of the saved run come back.
    Link<void()> RecoverBuffer{"LevelHooks", "RecoverBuffer"};

    // --- difficulty
    Link<void()> UpdateDifficulty{"LevelHooks", "UpdateDifficulty"};
    Link<void()> OnLevelWillBeStarted{"LevelHooks", "OnLevelWillBeStarted"};

    // --- rewards, drops and pickups
    // Whether the player already owns a weapon: its cards leave the level's reward split.
    Link<bool(Strandfire::WeaponType)> IsWeaponUnlocked{"LevelHooks", "IsWeaponUnlocked"};
    // A heal pickup was collected: the character gains that many hit points.
    Link<void(float hitPoints)> HealCharacter{"LevelHooks", "HealCharacter"};
    // Heal pickups wait while this says the character's health is full.
    Link<bool()> IsCharacterHealthFull{"LevelHooks", "IsCharacterHealthFull"};

    // --- endless mode
    // Every enemy of the endless room is dead: the buff choice opens.
    Link<void()> ShowBufferSelect{"LevelHooks", "ShowBufferSelect"};
    // The HUD's survival clock shows these seconds.
    Link<void(int seconds)> HudSetTime{"LevelHooks", "HudSetTime"};
    // The run's revivable death: the game controller's failure page (the level stays active).
    Link<void()> ShowFirstFailurePage{"LevelHooks", "ShowFirstFailurePage"};
    // The run ended: the endless result page with the run's time, the best time, the coins
    // collected and the wave reached (ready-made texts), shown.
    Link<void(const std::string& time, const std::string& bestTime, const std::string& coins, const std::string& wave)>
        ShowEndlessResult{"LevelHooks", "ShowEndlessResult"};

    // --- HUD
    Link<void(int coins)> HudSetCoins{"LevelHooks", "HudSetCoins"};
    Link<void(int roomsCount)> HudInitRooms{"LevelHooks", "HudInitRooms"};
    Link<void(int roomsReached)> HudSetRoomReached{"LevelHooks", "HudSetRoomReached"};
    // Health, the gun's minimum damage, invincibility 0 and speed boost 0.
    Link<void()> HudResetStatLabels{"LevelHooks", "HudResetStatLabels"};
    // The curtain slides in over the screen; `onCovered` runs once it covers it.
    Link<void(Done onCovered)> CurtainSlideHide{"LevelHooks", "CurtainSlideHide"};
    // The curtain slides out and switches itself off.
    Link<void()> CurtainSlideReveal{"LevelHooks", "CurtainSlideReveal"};

    // --- pages
    // The level-progression strips of the main menu, the HUD and the completion page, and the
    // menu's level text.
    Link<void()> ReloadLevelProgression{"LevelHooks", "ReloadLevelProgression"};
    Link<void(Done onHidden)> HideMainMenu{"LevelHooks", "HideMainMenu"};
    Link<void()> DisableMainMenuCanvas{"LevelHooks", "DisableMainMenuCanvas"};
    Link<void()> ShowGamePage{"LevelHooks", "ShowGamePage"};
    Link<void()> RestrictGamepadToGame{"LevelHooks", "RestrictGamepadToGame"};

    // --- game controller
    Link<void()> OnGameStarted{"LevelHooks", "OnGameStarted"};
    // The first room is built: the loading screen may hide.
    Link<void()> MarkLoadingReady{"LevelHooks", "MarkLoadingReady"};
    Link<void()> OnLevelCompleteClosed{"LevelHooks", "OnLevelCompleteClosed"};

    // --- death and completion
    // The game controller's failure page (its level-failed step).
    Link<void()> ShowFailurePage{"LevelHooks", "ShowFailurePage"};
    // The game controller's completion page; the level is unloaded once that page opened.
    Link<void()> ShowCompletionPage{"LevelHooks", "ShowCompletionPage"};
    // The level's weapon cards go to the weapons controller.
    Link<void(const std::vector<Strandfire::WeaponType>& cards)> AddCards{"LevelHooks", "AddCards"};
    // The completion page's experience label shows the level's points (granted later).
    Link<void(int xpAmount)> ShowCompletionExperience{"LevelHooks", "ShowCompletionExperience"};
    // Feeds the character suggestion page for a completed level worth `xpAmount` points; false
    // when there is nothing to suggest (no next character, or no progress to show).
    Link<bool(int xpAmount)> PrepareCharacterSuggestion{"LevelHooks", "PrepareCharacterSuggestion"};
    // The install's calendar-day index (0 on the first day).
    Link<int()> GameDayIndex{"LevelHooks", "GameDayIndex"};
};

}  // namespace Kelvarin::LevelSystem
