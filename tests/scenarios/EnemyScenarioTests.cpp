// The shipped enemies against the character with the autopilot on the controls: a level whose
// rooms hold one enemy type only is cleared (the enemies notice the player, come for it and
// attack on the way), and each boss level is won with the upgrades a player would have by then.
#include "tests/scenarios/GameScenario.h"

#include "game/character/CharacterBehaviour.h"
#include "game/enemies/BaseEnemyBehavior.h"
#include "game/enemies/EnemyType.h"
#include "game/level/ActiveRoom.h"
#include "game/level/ILevelEnemy.h"
#include "game/level/LevelController.h"
#include "game/level/LevelSave.h"
#include "game/persistence/CurrenciesController.h"
#include "game/persistence/SaveController.h"
#include "game/startup/GameAutoplay.h"

#include <set>
#include <string>
#include <vector>

using Kelvarin::LevelSystem::LevelController;

namespace {

class EnemyTypeRoom : public ::testing::TestWithParam<const char*> {};

TEST_P(EnemyTypeRoom, TheAutopilotClearsALevelOfOnlyThisType) {
    const std::string type = GetParam();
    Scenario::ContentCopy content;
    // Level 1-1 (the first level of the file) with every slot of this type.
    ASSERT_GT(content.ReplaceAllBetween("Levels/World_01.json", "\"levels\"", "\"xpAmount\": 55",
                                        R"("EnemyType": "[A-Za-z]+")", "\"EnemyType\": \"" + type + "\""),
              0);
    Scenario::DataFolder data;
    Scenario::Launch game(data.path, /*autoplay=*/true, {}, content.root);
    ASSERT_TRUE(game.report.Ok()) << (game.report.errors.empty() ? "" : game.report.errors.front());
    ASSERT_TRUE(game.RunUntil([&] { return game.Said("level LEVEL 1-1 started"); }, 10.0f));
    // Every enemy of every room is watched for finished attacks.
    int attacks = 0;
    float closest = 1e9f;  // the nearest any enemy came to the character
    std::set<const Kelvarin::Strandfire::BaseEnemyBehavior*> watched;
    std::vector<Engine::Subscription> subscriptions;
    const bool completed = game.RunUntil(
        [&] {
            for (Kelvarin::LevelSystem::ILevelEnemy* enemy : Kelvarin::LevelSystem::ActiveRoom::Enemies()) {
                auto* behaviour = dynamic_cast<Kelvarin::Strandfire::BaseEnemyBehavior*>(enemy);
                if (behaviour == nullptr || !watched.insert(behaviour).second) continue;
                subscriptions.push_back(behaviour->OnAttackFinished.Subscribe([&] { ++attacks; }));
            }
            const auto* character = Kelvarin::Strandfire::CharacterBehaviour::Instance();
            for (const auto* enemy : watched) {
                if (character == nullptr || !LevelController::IsGameplayActive()) break;
                for (Kelvarin::LevelSystem::ILevelEnemy* alive : Kelvarin::LevelSystem::ActiveRoom::GetAliveEnemies()) {
                    if (alive != enemy) continue;
                    closest = std::min(closest, glm::distance(enemy->GetTransform().Position(),
                                                              character->GetTransform().Position()));
                }
            }
            return game.Said("level LEVEL 1-1 completed");
        },
        900.0f);
    ASSERT_TRUE(completed) << type << ": " << ::testing::PrintToString(game.progress);
    EXPECT_GT(watched.size(), 3u) << type;
    // They noticed the character and came for it; the ranged ones shot at it. (The pilot keeps
    // its distance from the melee ones, which are shot down on their way in.)
    const bool melee = type == "BatMelee" || type == "Demo";
    if (melee) {
        EXPECT_LT(closest, 4.0f) << type;
    } else {
        EXPECT_GT(attacks, 0) << type;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryType, EnemyTypeRoom,
                         ::testing::Values("Pistol", "BatMelee", "Demo", "Sniper", "Rifle", "Cowboy", "Grenader",
                                           "Shotguner"));

class BossLevel : public ::testing::TestWithParam<int> {};

TEST_P(BossLevel, IsWonWithTheUpgradesBoughtForIt) {
    const int levelIndex = GetParam();  // 1-5 holds the bomber, 1-10 the sniper
    Scenario::DataFolder data;
    {
        // A returning player at the boss level, with the coins a campaign pays until then spent.
        Scenario::Launch first(data.path);
        ASSERT_TRUE(first.RunUntil([] { return LevelController::IsLevelLoaded(); }, 6.0f));
        Kelvarin::SaveController::GetSaveObject<Kelvarin::LevelSystem::LevelSave>("level")->LevelIndex = levelIndex;
        Kelvarin::CurrenciesController::Add(Kelvarin::LevelSystem::CurrencyType::Coin, 600 * (levelIndex + 1));
        Kelvarin::GameAutoplay::SpendCoins();
        Kelvarin::SaveController::MarkAsSaveIsRequired();
    }
    Scenario::Launch game(data.path, /*autoplay=*/true);
    const std::string name = "LEVEL 1-" + std::to_string(levelIndex + 1);
    ASSERT_TRUE(game.RunUntil([&] { return game.Said("level " + name + " started"); }, 10.0f));
    ASSERT_TRUE(game.RunUntil([&] { return game.Said("level " + name + " completed"); }, 1500.0f))
        << ::testing::PrintToString(game.progress);
}

INSTANTIATE_TEST_SUITE_P(BothBosses, BossLevel, ::testing::Values(4, 9));

}  // namespace
