/*
 * Defines the animation events as an enum together with the name table that makes them searchable
 * at run time. The relay searches the table by name for ordinary events and by number for the
 * generic one, so the names and the values both form a contract with the animation clips.
 */
#pragma once
// The animation events an enemy model raises; the animation relay maps each event name to the
// value of the same name.
#include "engine/content/JsonReader.h"

#include <array>

namespace Kelvarin::Strandfire {

// The generic event carries one of these numbers as its int parameter, so renumbering a member
// would change what such clips trigger.
enum class EnemyCallbackType {
    Hit = 0,
    HitFinish = 1,
    BossLeftStep = 2,
    BossRightStep = 3,
    BossDeathFall = 4,
    BossEnterFall = 5,
    BossKick = 6,
    BossEnterFallFinished = 7,
    ReloadFinished = 8,
    LeftHit = 9,
    RightHit = 10,
};

}  // namespace Kelvarin::Strandfire

namespace Engine {

template <>
struct EnumNames<Kelvarin::Strandfire::EnemyCallbackType> {
    using E = Kelvarin::Strandfire::EnemyCallbackType;
    // A new member needs a row here and a larger array size; without the row, the relay reports
    // its event as unknown.
    static constexpr std::array<EnumEntry<E>, 11> Entries{{{"Hit", E::Hit},
                                                           {"HitFinish", E::HitFinish},
                                                           {"BossLeftStep", E::BossLeftStep},
                                                           {"BossRightStep", E::BossRightStep},
                                                           {"BossDeathFall", E::BossDeathFall},
                                                           {"BossEnterFall", E::BossEnterFall},
                                                           {"BossKick", E::BossKick},
                                                           {"BossEnterFallFinished", E::BossEnterFallFinished},
                                                           {"ReloadFinished", E::ReloadFinished},
                                                           {"LeftHit", E::LeftHit},
                                                           {"RightHit", E::RightHit}}};
};

}  // namespace Engine
