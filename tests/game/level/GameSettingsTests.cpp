/*
 * Checks how the game settings are parsed from JSON, initialised and then queried by level type
 * and chest kind. Each test reads the same text into a GameSettings, calls Initialise to build the
 * lookups and object pools, and only then asks for entries. The fixture supplies the runtime that
 * owns the pools and a current content library with the templates they need. Log captures are
 * opened at chosen points so that a test counts only the messages of the step it looks at.
 */
#include "game/level/GameSettings.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/pool/PoolManager.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Kelvarin::LevelSystem;

namespace {

// The runtime is declared before the content library, so it is constructed first and destroyed
// last.
struct Settings : ::testing::Test {
    Engine::Runtime runtime;
    Engine::ContentLibrary content{std::filesystem::temp_directory_path()};

    Settings() {
        EXPECT_TRUE(content.Templates()
                        .Add(nlohmann::json::parse(R"({"templates": [{"name": "Chest_Standart"}, {"name": "Icon_A"},
                                                                     {"name": "Icon_B"}]})"),
                             "Templates/t.json")
                        .empty());
        // Initialise takes no library argument, so the templates must be registered and the
        // library made current before a test calls it.
        content.MakeCurrent();
    }

    // A parse error is recorded as a test failure but does not stop the test, which then goes on
    // with default settings.
    static GameSettings Read(std::string_view json) {
        auto settings = Engine::JsonFile::ParseAs<GameSettings>(json, "Settings/GameSettings.json");
        EXPECT_TRUE(settings.Ok()) << Engine::FormatErrors(settings.Errors());
        return settings ? std::move(settings).Value() : GameSettings{};
    }
};

// Level types can be written as a name or a number. The second entry's 1 reads as Boss, so the two
// entries collide although they are spelled differently.
constexpr const char* TwoBossEntries = R"({
  "levelsDatabase": "Levels/LevelsDatabase.json", "backWallCollider": "BackWall", "exitPointTemplate": "ExitGate",
  "chestData": [{"template": "Chest_Standart", "type": "Standart"}],
  "levelTypes": [{"levelType": "Boss", "previewObject": "Icon_A"}, {"levelType": 1, "previewObject": "Icon_B"}],
  "navMeshData": {"agentRadius": 0.4},
  "revivePrice": {"price": 250}})";

}  // namespace

TEST_F(Settings, SecondEntryOfALevelTypeIsReportedAndTheFirstStaysUsable) {
    GameSettings settings = Read(TwoBossEntries);
    // Opened after parsing, so the capture holds what Initialise reports.
    Engine::LogCapture log;
    settings.Initialise();
    EXPECT_EQ(log.Count("[Levels]: Duplicate is found - Boss"), 1);
    ASSERT_NE(settings.GetLevelSettings(LevelType::Boss), nullptr);
    EXPECT_EQ(settings.GetLevelSettings(LevelType::Boss)->previewObject.Name, "Icon_A");
    EXPECT_NE(settings.GetLevelSettings(LevelType::Boss)->PreviewPool(), nullptr);
    EXPECT_EQ(settings.LevelTypes()[1].PreviewPool(), nullptr) << "the skipped entry is not initialised";
    // The link maps a type to its index in the list. Both entries stay in LevelTypes, but only
    // index 0 is linked.
    EXPECT_EQ(settings.LevelTypesLink().size(), 1u);
    EXPECT_EQ(settings.LevelTypesLink().at(LevelType::Boss), 0);
}

TEST_F(Settings, MissingLevelTypeAndChestKindAreLoggedAndGiveNothing) {
    GameSettings settings = Read(TwoBossEntries);
    settings.Initialise();
    Engine::LogCapture log;
    EXPECT_EQ(settings.GetLevelSettings(LevelType::Default), nullptr);
    EXPECT_EQ(settings.GetChestData(LevelChestType::Rewarded), nullptr);
    EXPECT_EQ(log.Count("[Levels]: Level with type 'Default' is missing"), 1);
    EXPECT_EQ(log.Count("[Level]: Chest preset with type Rewarded is missing!"), 1);
    // The lookup returns the address of the stored entry, not of a copy.
    EXPECT_EQ(settings.GetChestData(LevelChestType::Standart), &settings.GetChestDataList()[0]);
}

TEST_F(Settings, ChestPoolsAreRegisteredWithOneObjectMadeAtOnce) {
    GameSettings settings = Read(TwoBossEntries);
    settings.Initialise();
    Engine::PoolManager& pools = Engine::PoolManager::Of(runtime);
    ASSERT_TRUE(pools.HasPool("Chest_Standart"));
    EXPECT_EQ(settings.GetChestData(LevelChestType::Standart)->Pool(), pools.GetPoolByName("Chest_Standart"));
    // The one object exists before any chest has been requested from the pool.
    EXPECT_EQ(pools.GetPoolByName("Chest_Standart")->Size(), 1);
    EXPECT_FLOAT_EQ(settings.NavMeshData().agentRadius, 0.4f);
    EXPECT_FLOAT_EQ(settings.NavMeshData().agentHeight, 2.0f) << "fields not given keep the engine default";
    EXPECT_EQ(settings.RevivePrice().price, 250);
    // The JSON gives only a price, so the currency falls back to Coin.
    EXPECT_EQ(settings.RevivePrice().currencyType, CurrencyType::Coin);
}
