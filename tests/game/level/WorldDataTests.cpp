/*
 * Checks how a world indexes its level items by hash and manages their object pools. Initialise
 * builds the lookup and returns content errors, so it runs before any item is looked up. LoadWorld
 * then gives the items their pools, and UnloadWorld takes them away again. The tests share one
 * JSON world with a deliberate duplicate hash, and those that need a valid world remove the last
 * item first.
 */
#include "game/level/WorldData.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/game/level/LevelTestData.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Kelvarin::LevelSystem;

namespace {

// Items 0 and 2 share hash 21, which is the error the first test looks for. The types are written
// both as names and as a number, so both forms go through the parser.
constexpr const char* ItemsWorld = R"({"worldType": "World_02", "pedestalTemplate": "Pedestal",
  "levels": [{"xpAmount": 1, "requiredUpg": 0, "enemiesLevel": 1, "rooms": [{"spawnPoint": [0,0,2], "exitPoint": [0,0,30]}]}],
  "items": [{"template": "Rock", "hash": 21, "type": "Environment"},
            {"template": "Crate", "hash": 10, "type": "Obstacle"},
            {"template": "Pillar", "hash": 21, "type": 0}]})";

}  // namespace

TEST(WorldData, DuplicatedItemHashIsOneContentErrorNamingWorldAndHash) {
    auto world = LevelTest::World(ItemsWorld, "World_02");
    Engine::LogCapture log;
    const std::vector<Engine::ContentError> errors = world->Initialise();
    // A duplicate is reported once, at the later item, and the message points back to the earlier
    // one.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Message(),
              "Levels/World_02.json: /items/2/hash: expected an item hash not used before in world World_02, "
              "got 21 (already the hash of /items/0)");
    EXPECT_TRUE(log.ContainsSubstring("[Levels]: Duplicate item hash 21 in world World_02"));
    // The rest of the world is still usable; the first item keeps the hash.
    EXPECT_EQ(world->GetLevelItem(21)->Template.Name, "Rock");
    EXPECT_EQ(world->GetLevelItem(10)->type, LevelItemType::Obstacle);
    // Initialise also links each level back to the world that owns it.
    EXPECT_EQ(world->levels[0].World(), world.get());
}

TEST(WorldData, ItemLookupByHashAndTheRoomLoadersLogLine) {
    auto world = LevelTest::World(ItemsWorld, "World_02");
    // Drops Pillar, the second user of hash 21, before the lookup is built, so Initialise has
    // nothing to report.
    world->items.pop_back();
    EXPECT_TRUE(world->Initialise().empty());
    Engine::LogCapture log;
    EXPECT_EQ(world->GetLevelItem(99), nullptr);
    EXPECT_TRUE(log.Lines().empty()) << "the plain lookup stays quiet";
    // The room lookup returns a pointer to the item inside the world's own list, not to a copy.
    EXPECT_EQ(world->GetLevelItemForRoom(10), &world->items[1]);
    EXPECT_EQ(world->GetLevelItemForRoom(99), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "[Level Controller] Not found item with hash: 99 for the world: World_02");
}

TEST(WorldData, ItemPoolsLiveWhileTheWorldIsLoaded) {
    Engine::Runtime runtime;
    Engine::ContentLibrary content(std::filesystem::temp_directory_path());
    // Rock and Crate are the templates of the two items left after the pop_back below, so each
    // pool has something to instantiate.
    ASSERT_TRUE(content.Templates()
                    .Add(nlohmann::json::parse(R"({"templates": [{"name": "Rock"}, {"name": "Crate"}]})"), "Templates/t.json")
                    .empty());
    content.MakeCurrent();
    auto world = LevelTest::World(ItemsWorld, "World_02");
    world->items.pop_back();
    ASSERT_TRUE(world->Initialise().empty());
    EXPECT_EQ(world->items[0].Pool(), nullptr);

    world->LoadWorld();
    Engine::ObjectPool* rocks = world->GetLevelItem(21)->Pool();
    ASSERT_NE(rocks, nullptr);
    EXPECT_EQ(rocks->Name(), "Rock");
    EXPECT_EQ(rocks->Size(), 0) << "pools start empty and grow on demand";
    Engine::GameObject* rock = rocks->GetPooledObject();
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->Name(), "Rock");
    // The handle becomes false once its object is destroyed, so it can be checked after the
    // unload, when the raw pointer may no longer be used.
    const Engine::Ref<Engine::GameObject> handle(rock);

    world->UnloadWorld();
    EXPECT_EQ(world->GetLevelItem(21)->Pool(), nullptr);
    // Destruction is deferred to the runtime's flush, so the handle is tested after it.
    runtime.FlushDestroyed();
    EXPECT_FALSE(handle) << "unloading the world destroys its pooled objects";
}
