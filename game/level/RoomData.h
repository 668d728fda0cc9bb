#pragma once
// One room of a level: where the character starts, where the exit gate stands, and its slots.
#include "engine/content/JsonReader.h"
#include "engine/math/Math.h"
#include "game/level/RoomEntities.h"

#include <optional>
#include <string>
#include <vector>

namespace Kelvarin::LevelSystem {

struct RoomData {
    // The name of the obstacle layout the room was built from (content tools check that a player
    // does not meet the same one twice in a row); empty when the designer gave none.
    std::string layout;
    Engine::Vector3 spawnPoint{0.0f};
    Engine::Vector3 exitPoint{0.0f};
    std::vector<EnemyEntityData> enemyEntities;
    std::vector<ItemEntityData> itemEntities;
    // None when the designer gave no chest array (the same as an empty one). The reward split
    // expects at most one chest slot per room.
    std::optional<std::vector<ChestEntityData>> chestEntities;

    [[nodiscard]] const std::vector<ChestEntityData>& Chests() const;
};

// A room layout of the content tools; nothing at run time reads it.
struct RoomEnvironmentPreset {
    std::string name;
    std::vector<ItemEntityData> itemEntities;
    Engine::Vector3 spawnPos{0.0f};
    Engine::Vector3 exitPointPos{0.0f};
};

void ReadJson(const Engine::JsonReader& reader, RoomData& out);
void ReadJson(const Engine::JsonReader& reader, RoomEnvironmentPreset& out);

}  // namespace Kelvarin::LevelSystem
