#pragma once
// EnemyController: the game's enemy types in play, class-wide. At game start it prepares every
// type's stat relations against the base character health (upgrade 0 of Character_01) and each
// weapon's first upgraded stage; at every level start it refreshes the per-level values for the
// selected character's health, the gun's mean damage, the selected weapon and the active
// difficulty preset. Of those values only the heal-drop size (EnemyStats::HpForPlayer) reaches
// play; hit points and damage come from MonsterLevelAttributes.
//
// Initialise after the upgrades, weapons, characters and balance controllers (their rosters and
// presets are read). The level flow calls OnLevelWillBeStarted through its hook. Main thread only.
#include "game/core/Link.h"
#include "engine/core/Component.h"
#include "game/core/DuoInt.h"
#include "game/enemies/EnemiesDatabase.h"
#include "game/core/IGameSubsystemController.h"

#include <functional>
#include <vector>

namespace Kelvarin::Strandfire {

// Calls into modules above this one, filled by the start-up wiring.
struct EnemyLinks {
    // The damage range of the gun the character in play holds. Empty: the weapons
    // controller's total damage (what the gun is given).
    Link<DuoInt()> GetPlayerGunDamage{"EnemyController", "GetPlayerGunDamage"};
};

class EnemyController final : public Engine::Component, public IGameSubsystemController {
public:

    EnemyController() = default;
    ~EnemyController() override;
    EnemyController(const EnemyController&) = delete;
    EnemyController& operator=(const EnemyController&) = delete;

    [[nodiscard]] ControllerSlot Slot() const override { return ControllerSlot::Enemies; }
    void Initialise() override;

    // The database (not owned). Without one, the database loaded at start-up.
    void SetDatabase(EnemiesDatabase* enemiesDatabase) { database = enemiesDatabase; }
    [[nodiscard]] EnemiesDatabase* Database() const { return database; }

    [[nodiscard]] static EnemyController* Instance() { return instance; }
    [[nodiscard]] static EnemyLinks& Links() { return links; }
    // The database in play; null before Initialise or without one.
    [[nodiscard]] static EnemiesDatabase* ActiveDatabase() { return activeDatabase; }
    // The row of `type` (see EnemiesDatabase::GetEnemyData); null without a database (logged).
    [[nodiscard]] static EnemyData* GetEnemyData(EnemyType type);

    // Gameplay of a level starts: the per-level stats of every row.
    static void OnLevelWillBeStarted();

    // The base character health the relations were prepared with.
    [[nodiscard]] static int BaseCharacterHealth() { return baseCharacterHealth; }
    // Stage 1 of every weapon's track, in the roster's order (weapons without one are skipped,
    // logged).
    [[nodiscard]] static std::vector<WeaponFirstStage> WeaponFirstStages();

    // Being hit no longer wakes a patrolling enemy.
    static inline bool IgnoreAttackAfterDamage = false;

    // Forgets the class-wide state (Initialise starts with it); links stay.
    static void Reset();
    // Also drops the links and the switch (a new game scene, tests).
    static void ResetAll();

private:
    EnemiesDatabase* database = nullptr;

    static inline EnemyController* instance = nullptr;
    static inline EnemiesDatabase* activeDatabase = nullptr;
    static inline int baseCharacterHealth = 0;
    static inline EnemyLinks links;
};

}  // namespace Kelvarin::Strandfire
