#pragma once
// The weapon roster and the rarities (designer data, data/Weapons/WeaponDatabase.json):
//   {"weapons": [{"name": "Minigun", "type": "Minigun", "upgradeType": "Minigun", "rarity": "Common",
//                 "icon": ".."}, ...],
//    "raritySettings": [{"rarity": "Common", "name": "COMMON", "mainColor": "#..", "textColor": "#.."}]}
#include "game/character/WeaponData.h"

#include <vector>

namespace Kelvarin::Strandfire {

class WeaponDatabase final {
public:
    // The fixed positions of the eight main tracks after Init.
    static constexpr std::array<Upgrades::UpgradeType, 8> OrderedTracks{
        Upgrades::UpgradeType::Minigun,      Upgrades::UpgradeType::MinigunPro,
        Upgrades::UpgradeType::Shotgun,      Upgrades::UpgradeType::ShotgunPro,
        Upgrades::UpgradeType::LavaLauncher, Upgrades::UpgradeType::LavaLauncherPro,
        Upgrades::UpgradeType::Tesla,        Upgrades::UpgradeType::TeslaPro};

    std::vector<WeaponData> weapons;
    std::vector<RarityData> raritySettings;

    // Orders the weapons: the eight main tracks go to their fixed positions, any other weapon keeps
    // its designer position (or, when a main track took it, the next free one). Logs when fewer
    // than eight weapons are listed.
    void Init();

    // The weapon at `index` modulo the count; null for an empty roster.
    [[nodiscard]] WeaponData* GetWeaponByIndex(int index);
    // The first weapon of that type; null (logged) when none.
    [[nodiscard]] WeaponData* GetWeapon(WeaponType type);
    [[nodiscard]] const RarityData* GetRarityData(Rarity rarity) const;
};

void ReadJson(const Engine::JsonReader& reader, WeaponDatabase& out);

}  // namespace Kelvarin::Strandfire
