#pragma once
// The progression world of the character tests plus what the enemy numbers read: a runtime for
// the objects the balance controller makes, and a small weapon and character roster whose key
// powers give the gaps the difficulty rules are about.
#include "engine/content/JsonFile.h"
#include "engine/core/Runtime.h"
#include "game/enemies/BalanceController.h"
#include "game/enemies/EnemyController.h"
#include "game/level/ActiveRoom.h"
#include "game/level/LevelData.h"
#include "tests/game/character/ProgressionTestWorld.h"

#include <memory>
#include <string>

namespace EnemyTest {

using namespace ProgressionTest;
using Kelvarin::Strandfire::CharactersController;
using Kelvarin::Strandfire::WeaponsController;
using Kelvarin::Strandfire::BalanceController;
using Kelvarin::Strandfire::BalanceSettings;
using Kelvarin::Strandfire::Difficulty;
using Kelvarin::Strandfire::DifficultySettings;
using Kelvarin::Strandfire::EnemyController;

// Five presets whose heal factors tell them apart.
inline BalanceSettings AllPresets() {
    BalanceSettings settings;
    settings.difficultyPresets = {{Difficulty::Easy, 1.0f, 1.0f, 1.3f},
                                  {Difficulty::Normal, 1.0f, 1.0f, 1.0f},
                                  {Difficulty::Medium, 1.0f, 1.0f, 0.8f},
                                  {Difficulty::Hard, 1.0f, 1.0f, 0.6f},
                                  {Difficulty::Default, 1.0f, 1.0f, 1.5f}};
    return settings;
}

// A level of the campaign with only what the balance reads.
inline std::unique_ptr<Kelvarin::LevelSystem::LevelData> Level(int requiredUpg) {
    const std::string text =
        R"({"rooms": [], "xpAmount": 0, "enemiesLevel": 1, "requiredUpg": )" + std::to_string(requiredUpg) + "}";
    auto parsed = Engine::JsonFile::ParseAs<Kelvarin::LevelSystem::LevelData>(text, "level.json");
    EXPECT_TRUE(parsed.Errors().empty());
    return std::make_unique<Kelvarin::LevelSystem::LevelData>(std::move(parsed).Value());
}

class EnemyWorld : public ProgressionTest::ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        ResetEnemies();
    }
    void TearDown() override {
        ResetEnemies();
        ProgressionFixture::TearDown();
    }
    static void ResetEnemies() {
        BalanceController::ResetAll();
        EnemyController::ResetAll();
        Kelvarin::LevelSystem::ActiveRoom::Reset();
    }

    // Minigun key stages of power 10, 25, 40 (stage 1 is key 0 with damage 45..55) and a shotgun
    // whose stage 1 deals 40; Character_01 with key upgrades of power 12, 15, 20 and health 100,
    // 150, 150, 150. The player starts at 12 + 10 = 22.
    void StartRoster() {
        using ProgressionTest::Stage;
        AddTrack(UpgradeType::Minigun, {Stage(0, 0, -1), Stage(45, 55, 0, 10), Stage(72, 88, 1, 25, 100),
                                        Stage(100, 120, 2, 40, 200)});
        AddTrack(UpgradeType::Shotgun, {Stage(0, 0, -1), Stage(40, 40, 3, 50, 10)});
        weaponDb.weapons = {ProgressionTest::Weapon(WeaponType::Minigun, UpgradeType::Minigun),
                            ProgressionTest::Weapon(WeaponType::Shotgun, UpgradeType::Shotgun)};
        StartWeapons();
        std::vector<CharacterUpgrade> steps{ProgressionTest::CharUpgrade(12, 0), ProgressionTest::CharUpgrade(14),
                                               ProgressionTest::CharUpgrade(15, 1), ProgressionTest::CharUpgrade(20, 2)};
        for (size_t i = 1; i < steps.size(); ++i) steps[i].stats.health = 150;
        characterDb.characters = {Character(CharacterType::Character_01, "One", 1, {CharacterStageData{}}, steps)};
        StartCharacters();
    }

    void StartBalance(const BalanceSettings& settings) {
        balance.SetSettings(settings);
        balance.Initialise();
    }
    // The balance reads this level as the current one.
    void PlayLevel(int requiredUpg) {
        level = Level(requiredUpg);
        BalanceController::SetLevelSource([this] { return level.get(); });
    }

    Engine::Runtime runtime;
    BalanceController balance;
    EnemyController enemies;
    std::unique_ptr<Kelvarin::LevelSystem::LevelData> level;
};

}  // namespace EnemyTest
