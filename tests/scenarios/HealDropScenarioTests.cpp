// Heals dropped by the enemies of a level's first room: those enemies are built while the level
// loads behind the menu, before the start of play refreshes the level's heal size, and still
// drop heals of that level's size.
#include "tests/scenarios/GameScenario.h"

#include "game/core/DuoInt.h"
#include "game/enemies/BaseEnemyBehavior.h"
#include "game/level/ActiveRoom.h"
#include "game/level/LevelController.h"

#include <map>
#include <string>

using Kelvarin::LevelSystem::LevelController;
using Kelvarin::Strandfire::BaseEnemyBehavior;

namespace {

struct RoomZeroHeal {
    int amount = -1;
    Kelvarin::DuoInt levelSize;  // the heal size of the enemy's type refreshed for the level
};

TEST(HealDropScenario, RoomZeroEnemiesDropHealsOfTheLevelBeingPlayed) {
    Scenario::ContentCopy content;
    // Every kill drops a heal.
    ASSERT_GT(content.ReplaceAllBetween("Levels/World_01.json", "\"levels\"", "@@", R"("healSpawnPercent": [0-9.]+)",
                                        "\"healSpawnPercent\": 1"),
              0);
    // Level 1-2 asks for far more than a new player has: it plays Hard, whose heals are four
    // times the size, so its heal size cannot be mistaken for 1-1's.
    ASSERT_EQ(content.ReplaceAllBetween("Levels/World_01.json", "\"xpAmount\": 55", "\"rooms\"", R"("requiredUpg": [0-9]+)",
                                        "\"requiredUpg\": 1000"),
              1);
    ASSERT_TRUE(content.Replace("Settings/Difficulty.json", "\"restoredHpMult\": 0.7", "\"restoredHpMult\": 4"));

    Scenario::DataFolder data;
    int lastHeal = -1;
    std::map<std::string, RoomZeroHeal> firstRoomHeals;  // by level, the first kill in room 0
    std::vector<Engine::Subscription> subscriptions;
    Scenario::Launch game(data.path, /*autoplay=*/true, [&](Engine::Runtime&) {
        // Each heal that leaves an enemy is noted on its way to the level's drop service.
        auto& drop = BaseEnemyBehavior::Links().DropItem;
        drop = [&lastHeal, shipped = drop.Get()](const Kelvarin::Strandfire::EnemyDropRequest& request) {
            if (request.drop.dropType == Kelvarin::LevelSystem::DropableItemType::Heal) lastHeal = request.drop.amount;
            shipped(request);
        };
        subscriptions.push_back(BaseEnemyBehavior::OnDiedEvent.Subscribe([&](BaseEnemyBehavior& enemy) {
            const std::string level = LevelController::GetCurrentAreaText();
            if (LevelController::CurrentRoomIndex() != 0 || firstRoomHeals.contains(level) || enemy.Data() == nullptr) return;
            firstRoomHeals[level] = {lastHeal, enemy.Data()->stats.HpForPlayer()};
        }));
    }, content.root);
    ASSERT_TRUE(game.report.Ok()) << (game.report.errors.empty() ? "" : game.report.errors.front());

    // Shoots down one enemy of room 0 as soon as play has begun, then lets the pilot go on.
    const auto killOneInRoomZero = [&](const std::string& level) {
        ASSERT_TRUE(game.RunUntil([&] { return game.Said("level " + level + " started"); }, 60.0f))
            << ::testing::PrintToString(game.progress);
        ASSERT_TRUE(game.RunUntil([] { return LevelController::IsGameplayActive(); }, 5.0f));
        for (Kelvarin::LevelSystem::ILevelEnemy* alive : Kelvarin::LevelSystem::ActiveRoom::GetAliveEnemies()) {
            auto* enemy = dynamic_cast<BaseEnemyBehavior*>(alive);
            if (enemy == nullptr || firstRoomHeals.contains(level)) continue;
            const Engine::Vector3 at = enemy->GetTransform().Position();
            enemy->TakeDamage(enemy->MaxHealth() * 2.0f, at + Engine::Vector3(0.0f, 1.0f, -1.0f), {0.0f, 0.0f, 1.0f});
        }
        ASSERT_TRUE(firstRoomHeals.contains(level)) << level << ": no enemy of room 0 fell";
    };

    killOneInRoomZero("LEVEL 1-1");
    if (HasFatalFailure()) return;
    const RoomZeroHeal first = firstRoomHeals["LEVEL 1-1"];
    EXPECT_GT(first.levelSize.firstValue, 0) << "the level's heal size is refreshed at the start of play";
    EXPECT_GE(first.amount, first.levelSize.firstValue) << "the first launch's first room heals with the level's size";
    EXPECT_LE(first.amount, first.levelSize.secondValue);

    // The rest of 1-1 is skipped room by room; the pilot closes the completion page and starts 1-2.
    ASSERT_TRUE(game.RunUntil(
        [&] {
            if (game.Said("level LEVEL 1-1 completed")) return true;
            if (LevelController::IsGameplayActive()) (void)LevelController::ExitRoomDev();
            return false;
        },
        120.0f))
        << ::testing::PrintToString(game.progress);
    killOneInRoomZero("LEVEL 1-2");
    if (HasFatalFailure()) return;
    const RoomZeroHeal second = firstRoomHeals["LEVEL 1-2"];
    EXPECT_GT(second.levelSize.firstValue, first.levelSize.secondValue) << "1-2 plays Hard with four-fold heals";
    EXPECT_GE(second.amount, second.levelSize.firstValue) << "not the size of the level before";
    EXPECT_LE(second.amount, second.levelSize.secondValue);
}

}  // namespace
