/*
 * Rebuilds the class-wide track registry from the database, in database order. Each track gets its
 * save record before its Initialise runs, so that code already sees the stored level. The registry
 * holds plain pointers to tracks the database owns, so the database must stay alive while they are
 * in use.
 */
#include "game/character/UpgradesController.h"

#include "engine/core/Log.h"
#include "game/character/ProgressionDatabases.h"
#include "game/persistence/SaveController.h"

#include <string>

namespace Kelvarin::Upgrades {

void UpgradesController::Initialise() {
    // The lists are static, so without this a second run would append every track again.
    Reset();
    if (upgradesDatabase == nullptr) upgradesDatabase = ProgressionDatabases::Upgrades();
    if (upgradesDatabase == nullptr) {
        Engine::Log::Error("[Perks]: No upgrades database is loaded");
        return;
    }
    for (const auto& track : upgradesDatabase->Upgrades()) {
        activeUpgrades.push_back(track.get());
        const std::string name = "upgrades:" + std::string(UpgradeEnumName(track->Type()));
        track->SetSave(SaveController::IsSaveLoaded() ? SaveController::GetSaveObject<UpgradeSavableObject>(name)
                                                      : nullptr);
        // A second track of a type shares the record but stays out of the registry.
        if (activeUpgradesLink.contains(track->Type())) continue;
        track->Initialise();
        activeUpgradesLink.emplace(track->Type(), track.get());
        registeredUpgrades.push_back(track.get());
    }
}

BaseUpgrade* UpgradesController::GetUpgradeByType(UpgradeType type) {
    const auto it = activeUpgradesLink.find(type);
    if (it != activeUpgradesLink.end()) return it->second;
    Engine::Log::ErrorF("[Perks]: Upgrade with type {0} isn't registered!", UpgradeEnumName(type));
    return nullptr;
}

// Drops the pointers only; the tracks themselves and the database set on a controller stay.
void UpgradesController::Reset() {
    activeUpgrades.clear();
    registeredUpgrades.clear();
    activeUpgradesLink.clear();
}

}  // namespace Kelvarin::Upgrades
