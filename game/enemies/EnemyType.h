/*
 * Defines the enemy kinds and tiers and ties each value to the name used for it in data and logs.
 * The numbers are the stored form, while the EnumNames tables are the text form; EnumName searches
 * Entries to turn a value back into its name. A new kind needs an enum value and a table row, and
 * a boss must also be added to IsBossType.
 */
#pragma once
// The kinds and tiers of enemy. Values are stored in level data: never renumber.
#include "engine/content/JsonReader.h"

#include <array>

namespace Kelvarin::Strandfire {

// The numbers have gaps, so they cannot serve as array indexes or be looped over as 0 to 9.
enum class EnemyType {
    Pistol = 0,
    BatMelee = 1,
    Demo = 2,
    Sniper = 3,
    Rifle = 4,
    Cowboy = 10,
    Grenader = 11,
    Shotguner = 12,
    BossBomber = 100,
    BossSniper = 101,
};

enum class EnemyTier { Regular = 0, Elite = 1, Boss = 2 };

// The two boss kinds (a boss level's boss room holds one of them).
[[nodiscard]] constexpr bool IsBossType(EnemyType type) {
    return type == EnemyType::BossBomber || type == EnemyType::BossSniper;
}

}  // namespace Kelvarin::Strandfire

namespace Engine {

template <>
struct EnumNames<Kelvarin::Strandfire::EnemyType> {
    using E = Kelvarin::Strandfire::EnemyType;
    // The array size must grow with the rows: a size raised without a row leaves an entry with an
    // empty name and value 0, which is Pistol.
    static constexpr std::array<EnumEntry<E>, 10> Entries{{{"Pistol", E::Pistol},
                                                           {"BatMelee", E::BatMelee},
                                                           {"Demo", E::Demo},
                                                           {"Sniper", E::Sniper},
                                                           {"Rifle", E::Rifle},
                                                           {"Cowboy", E::Cowboy},
                                                           {"Grenader", E::Grenader},
                                                           {"Shotguner", E::Shotguner},
                                                           {"BossBomber", E::BossBomber},
                                                           {"BossSniper", E::BossSniper}}};
};
template <>
struct EnumNames<Kelvarin::Strandfire::EnemyTier> {
    using E = Kelvarin::Strandfire::EnemyTier;
    static constexpr std::array<EnumEntry<E>, 3> Entries{
        {{"Regular", E::Regular}, {"Elite", E::Elite}, {"Boss", E::Boss}}};
};

}  // namespace Engine
