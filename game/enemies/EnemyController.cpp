/*
 * Publishes one enemies database as class-wide state and feeds it the player's numbers that enemy
 * stats are related to. Initialise picks the database and prepares the relations from the base
 * health and the first weapon stages; OnLevelWillBeStarted then passes in the values current at
 * that level start. Without a database, GetEnemyData logs and returns null, and the level start
 * does nothing.
 */
#include "game/enemies/EnemyController.h"

#include "engine/core/Log.h"
#include "game/character/CharactersController.h"
#include "game/character/UpgradesController.h"
#include "game/character/WeaponUpgrade.h"
#include "game/character/WeaponsController.h"
#include "game/enemies/BalanceController.h"
#include "game/enemies/EnemyContent.h"
#include "game/enemies/EnemyEnumName.h"

namespace Kelvarin::Strandfire {
namespace {

// Upgrade 0 of the default character: the health the designer's damage and heal numbers are for.
int ReadBaseCharacterHealth() {
    const Character* character = CharactersController::GetCharacter(CharacterType::Character_01);
    // The emptiness test has to come before front(), which is undefined on an empty list.
    if (character != nullptr && !character->Upgrades().empty()) return character->Upgrades().front().stats.health;
    const int fallback = CharactersController::MaxHp();
    Engine::Log::ErrorF("[Enemy Controller]: No upgrade 0 of Character_01, the base health is {0}", fallback);
    return fallback;
}

}  // namespace

EnemyController::~EnemyController() {
    // A controller destroyed after another one was initialised must not wipe the newer one's
    // state.
    if (instance == this) Reset();
}

void EnemyController::Initialise() {
    Reset();
    instance = this;
    // A database given through SetDatabase wins; Reset leaves this member alone, so it survives
    // the call above.
    if (database == nullptr) database = EnemyContent::Enemies();
    if (database == nullptr) {
        Engine::Log::Error("[Enemy Controller]: No enemies database is loaded");
        return;
    }
    activeDatabase = database;
    baseCharacterHealth = ReadBaseCharacterHealth();
    database->InitialiseStatsRealation(baseCharacterHealth, WeaponFirstStages());
}

EnemyData* EnemyController::GetEnemyData(EnemyType type) {
    if (activeDatabase == nullptr) {
        Engine::Log::Error("[Enemy Controller]: No enemies database for " + EnumName(type));
        return nullptr;
    }
    return activeDatabase->GetEnemyData(type);
}

std::vector<WeaponFirstStage> EnemyController::WeaponFirstStages() {
    std::vector<WeaponFirstStage> stages;
    for (const WeaponData* weapon : WeaponsController::Weapons()) {
        const auto* track = Upgrades::UpgradesController::GetUpgrade<Upgrades::BaseWeaponUpgrade>(weapon->upgradeType);
        // A weapon without a track and one whose track lacks this stage both end up as null, so
        // the single test below covers them.
        const Upgrades::BaseWeaponUpgradeStage* stage = track != nullptr ? track->GetStage(1) : nullptr;
        if (stage == nullptr) {
            Engine::Log::Error("[Enemy Controller]: " + weapon->name + " has no first upgraded stage");
            continue;
        }
        stages.push_back({weapon->type, stage->damage});
    }
    return stages;
}

void EnemyController::OnLevelWillBeStarted() {
    if (activeDatabase == nullptr) return;
    const Character* character = CharactersController::SelectedCharacter();
    const int characterHealth =
        character != nullptr ? character->GetCurrentUpgrade().stats.health : CharactersController::MaxHp();
    const DuoInt gunDamage = links.GetPlayerGunDamage ? links.GetPlayerGunDamage() : WeaponsController::GetTotalDamage();
    const WeaponData* weapon = WeaponsController::GetCurrentWeapon();
    // The damage range is reduced to its middle, so 10..20 goes in as 15. With no current weapon
    // the type falls back to Minigun.
    activeDatabase->SetCurrentCharacterStats(characterHealth, static_cast<float>(gunDamage.Lerp(0.5f)),
                                             BalanceController::GetActiveDifficultySettings(),
                                             weapon != nullptr ? weapon->type : WeaponType::Minigun);
}

void EnemyController::Reset() {
    instance = nullptr;
    activeDatabase = nullptr;
    baseCharacterHealth = 0;
}

void EnemyController::ResetAll() {
    Reset();
    links = EnemyLinks{};
    IgnoreAttackAfterDamage = false;
}

}  // namespace Kelvarin::Strandfire
