#pragma once
// Where the main menu hands over to the parts of the game it drives but does not own: the level controller,
// the HUD and other pages, the upgrade pages and tours, ads, the character's numbers, the day counter of the
// start-up. Each entry is set by the part named beside it when that part is wired in; an entry left empty is
// skipped (a query answers its safe value, given beside it).
#include "game/ui/GameType.h"
#include "game/ui/MainMenuTab.h"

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
    std::function<void(bool immediately)> OnGameStarted;
    std::function<void()> UnloadLevel;
    std::function<void(int worldIndex, int levelIndex)> LoadWuJinLevel;
    // Campaign worlds in the levels database (empty: 1, so the endless level is world 0).
    std::function<int()> CampaignWorldsCount;
    // "LEVEL 1-3" (empty: the caption is left as it is).
    std::function<std::string()> GetCurrentAreaText;

    // --- balance: the power the next level asks for (empty: the text is left as it is).
    std::function<float()> GetRecommendedPower;

    // --- start-up: calendar days since the first launch, -1 before it is known (empty: -1).
    std::function<int()> GameDayIndex;

    // --- HUD, progression strip, end screens, power overlay
    std::function<void(GameType type, int level)> ShowTopContent;
    std::function<void()> InitialiseLevelProgression;
    std::function<void()> ShowLevelProgression;
    std::function<void()> HideLevelProgression;
    // The game-over page's revive counter back to 0.
    std::function<void()> ResetReviveCounter;
    std::function<void()> InitialiseOverlay;
    // The power overlay in health mode, before the character page opens.
    std::function<void()> ShowHealthOverlay;
    // The upgrade pages the tabs open; unset pages open nothing.
    TabPageLink CharacterPage;
    TabPageLink WeaponPage;

    // --- upgrade tours: created at Initialise when due, offered each time the menu shows.
    std::function<void(UIMainMenu&)> InitialiseUpgradeTutorials;
    std::function<void()> OfferUpgradeTutorials;

    // --- ads: a banner is requested after the play button.
    std::function<void()> ShowBanner;

    // --- character read-outs
    // Short number text ("1.5K"); empty: the whole number as it is.
    std::function<std::string(int)> FormatNumber;
    std::function<float()> GetMaxHealth;
    // First value of the gun's total damage; none when there is no gun.
    std::function<std::optional<float>()> GetTotalDamage;

    // --- device, input, settings
    // Empty: the device's own answer.
    std::function<bool()> IsInternetReachable;
    std::function<void(std::string_view group)> EnableGamepadGroup;
    // The player's settings store (borrowed); null: switches change the game but are not stored.
    PrefsSettings* UserSettings = nullptr;
};

}  // namespace Kelvarin
