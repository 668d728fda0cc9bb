#pragma once
// The upgrade tracks. Values are stored in saves and member names are part of save record names
// ("upgrades:Minigun"): never renumber or rename.
#include "engine/content/JsonReader.h"

#include <array>
#include <string_view>

namespace Kelvarin::Upgrades {

enum class UpgradeType {
    None = -1,
    Minigun = 0,
    Shotgun = 1,
    Tesla = 2,
    LavaLauncher = 3,
    MinigunPro = 4,
    ShotgunPro = 5,
    TeslaPro = 6,
    LavaLauncherPro = 7,
    GunEnergy = 8,
    LavaS = 9,
};

}  // namespace Kelvarin::Upgrades

namespace Engine {

template <>
struct EnumNames<Kelvarin::Upgrades::UpgradeType> {
    using E = Kelvarin::Upgrades::UpgradeType;
    static constexpr std::array<EnumEntry<E>, 11> Entries{{{"None", E::None},
                                                           {"Minigun", E::Minigun},
                                                           {"Shotgun", E::Shotgun},
                                                           {"Tesla", E::Tesla},
                                                           {"LavaLauncher", E::LavaLauncher},
                                                           {"MinigunPro", E::MinigunPro},
                                                           {"ShotgunPro", E::ShotgunPro},
                                                           {"TeslaPro", E::TeslaPro},
                                                           {"LavaLauncherPro", E::LavaLauncherPro},
                                                           {"GunEnergy", E::GunEnergy},
                                                           {"LavaS", E::LavaS}}};
};

}  // namespace Engine

namespace Kelvarin::Upgrades {

// The member name of an enum value with EnumNames ("Minigun"); "" for a value without a name.
// Save record names are built from it.
template <typename E>
[[nodiscard]] constexpr std::string_view UpgradeEnumName(E value) {
    for (const auto& entry : Engine::EnumNames<E>::Entries) {
        if (entry.Value == value) return entry.Name;
    }
    return {};
}

}  // namespace Kelvarin::Upgrades
