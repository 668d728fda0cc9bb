#pragma once
// UpgradesController: the registry of upgrade tracks, class-wide. Initialise attaches every
// track to its save record ("upgrades:" + type name) and registers the first track of each type.
//
// The tracks belong to the UpgradesDatabase given with SetDatabase, or, without one, to the
// database loaded at start-up (ProgressionDatabases). Main thread only.
#include "engine/core/Component.h"
#include "game/character/UpgradesDatabase.h"
#include "game/core/IGameSubsystemController.h"

#include <unordered_map>
#include <vector>

namespace Kelvarin::Upgrades {

class UpgradesController final : public Engine::Component, public IGameSubsystemController {
public:
    [[nodiscard]] ControllerSlot Slot() const override { return ControllerSlot::Upgrades; }
    void Initialise() override;

    // The database to register (not owned; must outlive the run).
    void SetDatabase(UpgradesDatabase* database) { upgradesDatabase = database; }

    // The registered track of that type as T; null (logged) for an unregistered type or a track
    // of another class.
    template <typename T>
    [[nodiscard]] static T* GetUpgrade(UpgradeType type) {
        return dynamic_cast<T*>(GetUpgradeByType(type));
    }
    [[nodiscard]] static BaseUpgrade* GetUpgradeByType(UpgradeType type);
    // Every track of the database, registered or not.
    [[nodiscard]] static const std::vector<BaseUpgrade*>& ActiveUpgrades() { return activeUpgrades; }
    // The registered tracks (one per type), in database order.
    [[nodiscard]] static const std::vector<BaseUpgrade*>& RegisteredUpgrades() { return registeredUpgrades; }

    // Forgets the registry (a new game scene, tests).
    static void Reset();

private:
    UpgradesDatabase* upgradesDatabase = nullptr;
    static inline std::vector<BaseUpgrade*> activeUpgrades;
    static inline std::vector<BaseUpgrade*> registeredUpgrades;
    static inline std::unordered_map<UpgradeType, BaseUpgrade*> activeUpgradesLink;
};

}  // namespace Kelvarin::Upgrades
