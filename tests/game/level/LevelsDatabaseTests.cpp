/*
 * Checks how LevelsDatabase turns a world index and a level index into a level. Worlds wrap
 * around, a campaign level index out of range falls back to a random campaign level, and endless
 * worlds give null instead. The worlds come from inline JSON, and most checks compare addresses,
 * so they prove that the database hands out its own objects and not copies. Random draws use
 * seeded generators, which keeps every run the same.
 */
#include "game/level/LevelsDatabase.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/game/level/LevelTestData.h"

#include <gtest/gtest.h>

#include <set>

using namespace Kelvarin::LevelSystem;

namespace {

// Two ten-level campaign worlds and one endless world of one level.
struct Database : ::testing::Test {
    LevelsDatabase database;
    // Initialise returns its errors as a list, so an empty list means both world lists were
    // accepted.
    Database() : database(MakeCampaign(), MakeEndless()) { EXPECT_TRUE(database.Initialise().empty()); }

    static LevelsDatabase::WorldList MakeCampaign() {
        LevelsDatabase::WorldList worlds;
        worlds.push_back(LevelTest::WorldOfLevels(10, "World_01", "World_01"));
        worlds.push_back(LevelTest::WorldOfLevels(10, "World_02", "World_02"));
        return worlds;
    }
    static LevelsDatabase::WorldList MakeEndless() {
        LevelsDatabase::WorldList worlds;
        worlds.push_back(LevelTest::WorldOfLevels(1, "World_WuJin", "World_WuJin"));
        return worlds;
    }
    // Reads the list directly without wrapping, which gives the tests an answer that does not
    // depend on GetWorld. The index must be 0 or 1.
    [[nodiscard]] WorldData& Campaign(int i) const { return *database.Worlds()[static_cast<size_t>(i)]; }
};

}  // namespace

TEST_F(Database, WorldIndicesPastTheEndWrapAround) {
    struct Case {
        int index;
        int expectedWorld;
    };
    // With two worlds the index is taken modulo 2: 3 gives world 1 and 10 gives world 0.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{3, 1}, Case{10, 0}}) {
        EXPECT_EQ(database.GetWorld(c.index), &Campaign(c.expectedWorld)) << "index " << c.index;
    }
    // There is one endless world, so index 5 wraps to 0.
    EXPECT_EQ(database.GetWuJinWorld(5), database.WuJinWorlds()[0].get());
    EXPECT_EQ(database.GetWorldsAmount(), 2);
}

TEST_F(Database, GetLevelWrapsTheWorldAndEveryLevelKnowsItsWorld) {
    // World 2 wraps to world 0, and the level must then name world 0 as its owner.
    LevelData* level = database.GetLevel(2, 0);
    EXPECT_EQ(level, &Campaign(0).levels[0]);
    EXPECT_EQ(level->World(), &Campaign(0));
    EXPECT_EQ(database.GetLevel(1, 9)->World(), &Campaign(1));
    EXPECT_EQ(database.GetLevel(1, 9)->XPAmount(), 9);
}

TEST_F(Database, LevelIndexOutOfRangeFallsBackToRandomCampaignLevels) {
    // Index 99 is far past the ten levels, so every call takes the random path. The fixed seed
    // makes the 200 draws repeatable.
    Engine::Random rng(42);
    std::set<const LevelData*> seen;
    std::set<const WorldData*> worlds;
    for (int i = 0; i < 200; ++i) {
        LevelData* level = database.GetLevel(0, 99, rng);
        ASSERT_NE(level, nullptr);
        seen.insert(level);
        worlds.insert(level->World());
        EXPECT_NE(level->World(), database.WuJinWorlds()[0].get()) << "the fall-back never picks an endless level";
    }
    EXPECT_EQ(worlds.size(), 2u) << "random world";
    // The campaign holds 20 levels, so 200 draws hit each about ten times. Asking for more than 15
    // leaves room for uneven luck, yet fails if the draw stays within one world's ten levels.
    EXPECT_GT(seen.size(), 15u) << "random level of that world";
}

TEST_F(Database, EndlessLevelsHaveNoRandomFallBack) {
    EXPECT_EQ(database.GetWuJinLevel(5, 0), &database.WuJinWorlds()[0]->levels[0]);
    // The endless world has a single level, so index 1 is the first one past the end and index 3
    // lies well beyond it.
    EXPECT_EQ(database.GetWuJinLevel(0, 3), nullptr);
    EXPECT_EQ(database.GetWuJinLevel(0, 1), nullptr);
}

TEST_F(Database, NextLevelExistsOnlyWithinTheSameWorld) {
    EXPECT_TRUE(database.DoesNextLevelExist(0, 0));
    // Level 8 is followed by level 9, the last of the ten.
    EXPECT_TRUE(database.DoesNextLevelExist(0, 8));
    EXPECT_FALSE(database.DoesNextLevelExist(0, 9)) << "last level of world 0, although world 1 follows";
    EXPECT_FALSE(database.DoesNextLevelExist(1, 9));
    EXPECT_TRUE(database.DoesNextLevelExist(2, 3)) << "world index wraps";
}

TEST(LevelsDatabaseFallBack, SkipsEmptyWorldsAndGivesNothingWithoutAnyLevel) {
    LevelsDatabase::WorldList worlds;
    worlds.push_back(LevelTest::World(R"({"worldType": 1, "pedestalTemplate": "P", "levels": []})", "Empty"));
    worlds.push_back(LevelTest::WorldOfLevels(1, "One", "World_02"));
    LevelsDatabase database(std::move(worlds), {});
    EXPECT_TRUE(database.Initialise().empty());
    Engine::Random rng(7);
    // World 0 has no levels, so even level 0 is out of range there. The fall-back must pass over
    // that world each time; the sole level it can return is the one in world 1.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(database.GetLevel(0, 0, rng), &database.Worlds()[1]->levels[0]);
    // An empty endless list has nothing to wrap around, and the answer is null.
    EXPECT_EQ(database.GetWuJinWorld(0), nullptr);
    EXPECT_EQ(database.GetWuJinLevel(0, 0), nullptr);

    LevelsDatabase::WorldList none;
    none.push_back(LevelTest::World(R"({"worldType": 1, "pedestalTemplate": "P", "levels": []})", "Empty"));
    LevelsDatabase empty(std::move(none), {});
    Engine::LogCapture log;
    EXPECT_EQ(empty.GetLevel(0, 0, rng), nullptr) << "no endless search when nothing can be found";
    EXPECT_TRUE(log.Contains("[Levels]: The levels database holds no campaign level"));
}
