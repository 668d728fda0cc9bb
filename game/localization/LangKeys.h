#pragma once
// Every text key the game's code looks up, in one place: the shipped English table is checked
// against this list, so a key added here without an English text fails the tests. Keys that are
// designer data (weapon, rarity and character names) live with that data, not here.
#include <array>
#include <string_view>

namespace Game::Language::LangKeys {

inline constexpr std::string_view Level = "LEVEL";                            // area caption, end screens, weapon level
inline constexpr std::string_view LargeWaveOfTier = "A large wave of Tier";   // endless wave banner, before the number
inline constexpr std::string_view MonstersApproaching = "monsters approaching";  // endless wave banner, after it
inline constexpr std::string_view Level10Unlock = "level 10 unlock";          // locked endless button on the menu
inline constexpr std::string_view Best = "Best";                              // endless best time on the menu
inline constexpr std::string_view Evolve = "EVOLVE";                          // character upgrade that changes the look
inline constexpr std::string_view Upgrade = "UPGRADE";                        // any other character upgrade
inline constexpr std::string_view MaxedOut = "MAXED OUT";                     // a weapon at its last stage
inline constexpr std::string_view ForAndroid = "for Android";                 // ForPlatform labels
// Buff words of the buff choice and chest pages.
inline constexpr std::string_view Invincible = "Invincible";
inline constexpr std::string_view Damage = "Damage";
inline constexpr std::string_view Hp = "HP";
inline constexpr std::string_view MovementSpeed = "Movement speed";
inline constexpr std::string_view AttackSpeed = "Attack speed";
// The one-time notice on the main menu after a save that could not be read.
inline constexpr std::string_view SaveRestoredFromBackup = "save restored from backup";
inline constexpr std::string_view SaveProgressReset = "save progress reset";
// The house-ad page: what kind of ad it is, and the countdown before it can be closed ("{0}": seconds).
inline constexpr std::string_view Advertisement = "Advertisement";
inline constexpr std::string_view WatchForReward = "Watch to get your reward";
inline constexpr std::string_view CloseIn = "Close in {0}";
// The rewarded chest's bubble: the ad mark (a page label too) and what watching does.
inline constexpr std::string_view AdMark = "▶ AD";
inline constexpr std::string_view Open = "OPEN";

// English month names, January first; they are the keys of the month texts.
inline constexpr std::array<std::string_view, 12> Months{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

inline constexpr std::array<std::string_view, 21> Named{
    Level,      LargeWaveOfTier, MonstersApproaching, Level10Unlock, Best,          Evolve,
    Upgrade,    MaxedOut,        ForAndroid,          Invincible,    Damage,        Hp,
    MovementSpeed, AttackSpeed,  SaveRestoredFromBackup, SaveProgressReset, Advertisement, WatchForReward,
    CloseIn,    AdMark,          Open,
};

}  // namespace Game::Language::LangKeys
