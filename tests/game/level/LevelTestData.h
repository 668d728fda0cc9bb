#pragma once
// Small level content written inline, read the way the game reads its files.
#include "engine/content/JsonFile.h"
#include "game/level/LevelData.h"
#include "game/level/LevelsDatabase.h"
#include "game/level/WorldData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace LevelTest {

// A world from JSON text; the test fails on any read error.
inline std::unique_ptr<Kelvarin::LevelSystem::WorldData> World(std::string_view json, std::string name = "World_Test") {
    auto document = Engine::JsonFile::Parse(json, name + ".json");
    EXPECT_TRUE(document.Ok()) << Engine::FormatErrors(document.Errors());
    auto world = std::make_unique<Kelvarin::LevelSystem::WorldData>();
    world->SetSource(name, "Levels/" + name + ".json");
    if (!document) return world;
    Engine::ContentErrorList errors{"Levels/" + name + ".json"};
    Engine::JsonReader(document.Value(), errors).Read(*world);
    EXPECT_TRUE(errors.Empty()) << Engine::FormatErrors(errors.Errors());
    return world;
}

// A world of `levels` levels, each with one room holding one Pistol; level i's xpAmount is i.
inline std::unique_ptr<Kelvarin::LevelSystem::WorldData> WorldOfLevels(int levels, std::string name,
                                                                      std::string_view worldType = "World_01") {
    std::string json = R"({"worldType": ")" + std::string(worldType) + R"(", "pedestalTemplate": "Pedestal", "levels": [)";
    for (int i = 0; i < levels; ++i) {
        json += (i ? "," : "") + std::string(R"({"xpAmount": )") + std::to_string(i) +
                R"(, "requiredUpg": 0, "enemiesLevel": 1, "rooms": [{"spawnPoint": [0, 0, 2], "exitPoint": [0, 0, 30],
                    "enemyEntities": [{"EnemyType": "Pistol", "Position": [0, 0, 20]}]}]})";
    }
    json += "]}";
    return World(json, std::move(name));
}

inline Kelvarin::LevelSystem::LevelData Level(std::string_view json) {
    auto level = Engine::JsonFile::ParseAs<Kelvarin::LevelSystem::LevelData>(json, "level.json");
    EXPECT_TRUE(level.Ok()) << Engine::FormatErrors(level.Errors());
    if (!level) return {};
    return std::move(level).Value();
}

}  // namespace LevelTest
