/*
 * Builders and a fixture that let a test describe its progression data in a few lines. The free
 * functions return plain stages, weapons and characters; a test collects them with AddTrack and in
 * weaponDb or characterDb, and StartWeapons or StartCharacters then hands them to the controllers.
 * Data has to be in place before the matching start call. The controllers are reached through
 * static functions, so their state outlives a fixture object and is reset before and after each
 * test.
 */
#pragma once
// A small progression world for the tests: upgrade tracks, weapons and characters built in code,
// registered by the three controllers over a fresh save in a temporary folder.
#include "engine/core/Log.h"
#include "game/character/CharactersController.h"
#include "game/character/UpgradesController.h"
#include "game/character/WeaponsController.h"
#include "game/persistence/SaveController.h"
#include "tests/game/persistence/TempDataFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ProgressionTest {

using Kelvarin::Strandfire::Character;
using Kelvarin::Strandfire::CharacterStageData;
using Kelvarin::Strandfire::CharacterType;
using Kelvarin::Strandfire::CharacterUpgrade;
using Kelvarin::Strandfire::WeaponData;
using Kelvarin::Strandfire::WeaponType;
using Kelvarin::Upgrades::BaseWeaponUpgrade;
using Kelvarin::Upgrades::BaseWeaponUpgradeStage;
using Kelvarin::Upgrades::UpgradeType;

// A weapon stage with a damage range, a power, a price and a key number.
inline BaseWeaponUpgradeStage Stage(int minDamage, int maxDamage, int key, int power = 0, int price = 0) {
    BaseWeaponUpgradeStage s;
    s.damage = {minDamage, maxDamage};
    // -1 marks a stage that is not a key stage.
    s.keyUpgradeNumber = key;
    s.power = power;
    s.price = price;
    // One shot per second, so that the fire rate does not scale a result computed from the stage.
    s.fireRate = 1.0f;
    return s;
}

// Locked stage 0 (not a key stage) and then one key stage per damage pair.
inline std::vector<BaseWeaponUpgradeStage> Track(std::vector<std::pair<int, int>> damages, int unlockCards = 0) {
    // Track({{10, 12}, {20, 24}}, 5) gives three stages: 0..0 with key -1, 10..12 with key 0 and
    // price 5, 20..24 with key 1 and price 100. The index in this list is the upgrade level, and
    // level 0 means locked.
    std::vector<BaseWeaponUpgradeStage> stages{Stage(0, 0, -1)};
    for (size_t i = 0; i < damages.size(); ++i) {
        // The first price counts cards, the later ones coins. Keys restart at 0 in each track, so
        // a test that needs distinct keys across tracks builds its stages by hand.
        stages.push_back(Stage(damages[i].first, damages[i].second, static_cast<int>(i), 0, i == 0 ? unlockCards : 100));
    }
    return stages;
}

// Without a name the weapon takes that of its track, not of its weapon type. Tests compare this
// name in unlock events.
inline WeaponData Weapon(WeaponType type, UpgradeType track, std::string name = {}) {
    WeaponData w;
    w.type = type;
    w.upgradeType = track;
    w.name = name.empty() ? std::string(Kelvarin::Upgrades::UpgradeEnumName(track)) : std::move(name);
    return w;
}

// Price and health are fixed at 100, and the purchase test counts on that price. With the defaults
// the step is no key upgrade and changes no stage.
inline CharacterUpgrade CharUpgrade(int power = 0, int key = -1, bool changeStage = false, int stageIndex = 0) {
    CharacterUpgrade u;
    u.price = 100;
    u.stats.health = 100;
    u.stats.power = power;
    u.stats.keyUpgradeNumber = key;
    u.changeStage = changeStage;
    u.stageIndex = stageIndex;
    return u;
}

// Makes identical default upgrades; a test that needs particular ones replaces them through
// Upgrades(). An upgradeCount of 0 leaves the list empty.
inline Character MakeCharacter(CharacterType type, int requiredLevel, int upgradeCount = 4, int stageCount = 3) {
    std::vector<CharacterStageData> stages;
    for (int s = 0; s < stageCount; ++s) stages.push_back({"", "", "Model_" + std::to_string(s), {0, 2, 0}});
    std::vector<CharacterUpgrade> upgrades;
    for (int u = 0; u < upgradeCount; ++u) upgrades.push_back(CharUpgrade());
    return Character(type, std::string(Kelvarin::Upgrades::UpgradeEnumName(type)), requiredLevel, std::move(stages),
                     std::move(upgrades));
}

class ProgressionFixture : public ::testing::Test {
protected:
    // Resets first, in case a test outside this fixture left something behind. The data folder is
    // set before Initialise so that the save starts in the temporary folder.
    void SetUp() override {
        ResetAll();
        Kelvarin::SaveController::UseDataFolder(folder.path);
        Kelvarin::SaveController::Initialise(false, true, 0.0f);
    }
    void TearDown() override { ResetAll(); }
    // The save goes last, after the controllers that keep their records in it.
    static void ResetAll() {
        Kelvarin::Upgrades::UpgradesController::Reset();
        Kelvarin::Strandfire::WeaponsController::ResetAll();
        Kelvarin::Strandfire::CharactersController::ResetAll();
        Kelvarin::SaveController::Reset();
    }

    // Only collects the track; nothing is registered until StartWeapons. A second track of the
    // same type is accepted here, which one test makes use of.
    void AddTrack(UpgradeType type, std::vector<BaseWeaponUpgradeStage> stages) {
        tracks.push_back(std::make_unique<BaseWeaponUpgrade>(type, std::string(Kelvarin::Upgrades::UpgradeEnumName(type)),
                                                             std::move(stages)));
    }
    // Registers the tracks, then the weapons (in that start-up order).
    void StartWeapons() {
        // Empties tracks into the database, so a later AddTrack no longer reaches it. The
        // controller gets a plain pointer and the fixture stays the owner.
        upgradesDb = std::make_unique<Kelvarin::Upgrades::UpgradesDatabase>(std::move(tracks));
        upgrades.SetDatabase(upgradesDb.get());
        upgrades.Initialise();
        weapons.SetDatabase(&weaponDb);
        weapons.Initialise();
    }
    // Does not depend on StartWeapons: a test about characters alone can call just this.
    void StartCharacters() {
        characters.SetDatabase(&characterDb);
        characters.Initialise();
    }
    // Asks the controller and not the local list, so the upgrades must have been initialised
    // before.
    [[nodiscard]] static BaseWeaponUpgrade* TrackOf(UpgradeType type) {
        return Kelvarin::Upgrades::UpgradesController::GetUpgrade<BaseWeaponUpgrade>(type);
    }

    // Members are destroyed in reverse order: the controllers go first, then the databases they
    // were given pointers to, and the folder last.
    PersistenceTest::TempDataFolder folder;
    Kelvarin::Upgrades::UpgradesDatabase::TrackList tracks;
    std::unique_ptr<Kelvarin::Upgrades::UpgradesDatabase> upgradesDb;
    Kelvarin::Strandfire::WeaponDatabase weaponDb;
    Kelvarin::Strandfire::CharactersDatabase characterDb;
    Kelvarin::Upgrades::UpgradesController upgrades;
    Kelvarin::Strandfire::WeaponsController weapons;
    Kelvarin::Strandfire::CharactersController characters;
};

}  // namespace ProgressionTest
