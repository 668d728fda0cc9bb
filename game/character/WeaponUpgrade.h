#pragma once
// A weapon stage (the gun's values at that stage) and the weapon track type.
#include "game/character/Upgrade.h"
#include "game/core/DuoFloat.h"
#include "game/core/DuoInt.h"

#include <string>

namespace Kelvarin::Upgrades {

struct BaseWeaponUpgradeStage : BaseUpgradeStage {
    std::string gunTemplate;     // object template of the gun in the character's hands
    std::string bulletTemplate;  // object template of its bullet
    DuoInt damage;               // per bullet: minimum, maximum
    float rangeRadius = 0.0f;
    float fireRate = 0.0f;       // shots per second
    float spread = 0.0f;
    float houZuoLi = 0.0f;       // recoil
    int power = 0;               // strength rating for the difficulty rules
    DuoInt bulletsPerShot{1, 1};
    DuoFloat bulletSpeed;
    int keyUpgradeNumber = -1;   // -1: not a key stage; else its key number, 0 the base
};

// {"price": .., "damage": {"firstValue": 40, "secondValue": 50}, "rangeRadius": 9, "fireRate": 8,
//  "spread": 4, "houZuoLi": 0.1, "power": 100, "bulletsPerShot": {..}, "bulletSpeed": {..},
//  "keyUpgradeNumber": 0, "gunTemplate": "..", "bulletTemplate": ".."}
void ReadJson(const Engine::JsonReader& reader, BaseWeaponUpgradeStage& out);

using BaseWeaponUpgrade = Upgrade<BaseWeaponUpgradeStage>;
// The per-gun tracks add nothing to the weapon track.
using MinigunUpgrade = BaseWeaponUpgrade;
using ShotgunUpgrade = BaseWeaponUpgrade;
using TeslaGunUpgrade = BaseWeaponUpgrade;
using LavaLauncherUpgrade = BaseWeaponUpgrade;

}  // namespace Kelvarin::Upgrades
