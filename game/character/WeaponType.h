/*
 * Defines the weapon ids and the names that UpgradeEnumName turns into text for save records and
 * log messages.
 */
#pragma once
// The weapons. Values are stored in saves and level data, and member names are part of save
// record names: never renumber or rename.
#include "engine/content/JsonReader.h"

#include <array>

namespace Kelvarin::Strandfire {

// The numbers are not those of UpgradeType: Shotgun is 3 here and 1 there, LavaLauncher 1 here and
// 3 there. Never cast one to the other; WeaponData holds both.
enum class WeaponType {
    Dummy = -1,
    Minigun = 0,
    LavaLauncher = 1,
    TeslaGun = 2,
    Shotgun = 3,
    MinigunPro = 4,
    ShotgunPro = 5,
    TeslaPro = 6,
    LavaLauncherPro = 7,
    GunEnergy = 8,
    LavaS = 9,
};

}  // namespace Kelvarin::Strandfire

namespace Engine {

template <>
struct EnumNames<Kelvarin::Strandfire::WeaponType> {
    using E = Kelvarin::Strandfire::WeaponType;
    // A new weapon needs an entry and a larger array size. UpgradeEnumName gives an empty name for
    // a value left out, and WeaponData::SaveName would then be the same bare prefix for every such
    // weapon.
    static constexpr std::array<EnumEntry<E>, 11> Entries{{{"Dummy", E::Dummy},
                                                           {"Minigun", E::Minigun},
                                                           {"LavaLauncher", E::LavaLauncher},
                                                           {"TeslaGun", E::TeslaGun},
                                                           {"Shotgun", E::Shotgun},
                                                           {"MinigunPro", E::MinigunPro},
                                                           {"ShotgunPro", E::ShotgunPro},
                                                           {"TeslaPro", E::TeslaPro},
                                                           {"LavaLauncherPro", E::LavaLauncherPro},
                                                           {"GunEnergy", E::GunEnergy},
                                                           {"LavaS", E::LavaS}}};
};

}  // namespace Engine
