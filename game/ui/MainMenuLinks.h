#pragma once
// Where the main menu hands over to the parts of the game it drives but does not own: the level controller,
// the HUD and other pages, the upgrade pages and tours, ads, the character's numbers, the day counter of the
// start-up. The start-up wiring fills every entry; one left empty is reported by its check (GameBootstrap)
// and logs an error when called.
#include "game/ui/GameType.h"
#include "game/ui/MainMenuTab.h"

#include "game/core/Link.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Kelvarin {

class PrefsSettings;
class UIMainMenu;

struct MainMenuLinks {
    // --- level controller
    // Starts play of the loaded level (false: through the menu and HUD).
    Link<void(bool immediately)> OnGameStarted{"MainMenuLinks", "OnGameStarted"};
    Link<void()> UnloadLevel{"MainMenuLinks", "UnloadLevel"};
    Link<void(int worldIndex, int levelIndex)> LoadWuJinLevel{"MainMenuLinks", "LoadWuJinLevel"};
    // The wave the loaded endless run fights (a resumed run's, or 1).
    Link<int()> WuJinWave{"MainMenuLinks", "WuJinWave"};
    // Whether a level's room stands behind the menu now (the dotted background shows only without one).
    Link<bool()> IsLevelBuilt{"MainMenuLinks", "IsLevelBuilt"};
    // Campaign worlds in the levels database (empty: 1, so the endless level is world 0).
    Link<int()> CampaignWorldsCount{"MainMenuLinks", "CampaignWorldsCount"};
    // "LEVEL 1-3" (empty: the caption is left as it is).
    Link<std::string()> GetCurrentAreaText{"MainMenuLinks", "GetCurrentAreaText"};

    // --- balance: the power the next level asks for (empty: the text is left as it is).
    Link<float()> GetRecommendedPower{"MainMenuLinks", "GetRecommendedPower"};

    // --- start-up: calendar days since the first launch, -1 before it is known (empty: -1).
    Link<int()> GameDayIndex{"MainMenuLinks", "GameDayIndex"};

    // --- HUD, progression strip, end screens, power overlay
    Link<void(GameType type, int level)> ShowTopContent{"MainMenuLinks", "ShowTopContent"};
    Link<void()> InitialiseLevelProgression{"MainMenuLinks", "InitialiseLevelProgression"};
    Link<void()> ShowLevelProgression{"MainMenuLinks", "ShowLevelProgression"};
    Link<void()> HideLevelProgression{"MainMenuLinks", "HideLevelProgression"};
    // The game-over page's revive counter back to 0.
    Link<void()> ResetReviveCounter{"MainMenuLinks", "ResetReviveCounter"};
    Link<void()> InitialiseOverlay{"MainMenuLinks", "InitialiseOverlay"};
    // The power overlay in health mode, before the character page opens.
    Link<void()> ShowHealthOverlay{"MainMenuLinks", "ShowHealthOverlay"};
    // The upgrade pages the tabs open; unset pages open nothing.
    TabPageLink CharacterPage;
    TabPageLink WeaponPage;

    // --- upgrade tours: created at Initialise when due, offered each time the menu shows.
    Link<void(UIMainMenu&)> InitialiseUpgradeTutorials{"MainMenuLinks", "InitialiseUpgradeTutorials"};
    Link<void()> OfferUpgradeTutorials{"MainMenuLinks", "OfferUpgradeTutorials"};

    // --- ads: a banner is requested after the play button.
    Link<void()> ShowBanner{"MainMenuLinks", "ShowBanner"};

    // --- character read-outs
    // Short number text ("1.5K"); empty: the whole number as it is.
    Link<std::string(int)> FormatNumber{"MainMenuLinks", "FormatNumber"};
    Link<float()> GetMaxHealth{"MainMenuLinks", "GetMaxHealth"};
    // First value of the gun's total damage; none when there is no gun.
    Link<std::optional<float>()> GetTotalDamage{"MainMenuLinks", "GetTotalDamage"};

    // --- device, input, settings
    // Empty: the device's own answer.
    Link<bool()> IsInternetReachable{"MainMenuLinks", "IsInternetReachable"};
    Link<void(std::string_view group)> EnableGamepadGroup{"MainMenuLinks", "EnableGamepadGroup"};
    // The player's settings store (borrowed); null: switches change the game but are not stored.
    PrefsSettings* UserSettings = nullptr;
};

}  // namespace Kelvarin
