/*
 * Reads rooms and room presets from JSON, telling keys that must be present from those with a
 * default, and gives callers one chest list whether or not the room has any.
 */
#include "game/level/RoomData.h"

namespace Kelvarin::LevelSystem {

const std::vector<ChestEntityData>& RoomData::Chests() const {
    // Static, so the returned reference stays valid after the call when there is no chest array.
    static const std::vector<ChestEntityData> none;
    return chestEntities ? *chestEntities : none;
}

void ReadJson(const Engine::JsonReader& reader, RoomData& out) {
    out.layout = reader.Optional<std::string>("layout", std::string());
    out.spawnPoint = reader.Required<Engine::Vector3>("spawnPoint");
    out.exitPoint = reader.Required<Engine::Vector3>("exitPoint");
    out.enemyEntities = reader.Optional<std::vector<EnemyEntityData>>("enemyEntities", {});
    out.itemEntities = reader.Optional<std::vector<ItemEntityData>>("itemEntities", {});
    // The inner optional keeps an absent array apart from an empty one; Chests() hides that
    // difference from its callers.
    out.chestEntities = reader.Optional<std::optional<std::vector<ChestEntityData>>>("chestEntities", std::nullopt);
}

void ReadJson(const Engine::JsonReader& reader, RoomEnvironmentPreset& out) {
    out.name = reader.Required<std::string>("name");
    out.itemEntities = reader.Optional<std::vector<ItemEntityData>>("itemEntities", {});
    out.spawnPos = reader.Optional<Engine::Vector3>("spawnPos", Engine::Vector3{0.0f});
    out.exitPointPos = reader.Optional<Engine::Vector3>("exitPointPos", Engine::Vector3{0.0f});
}

}  // namespace Kelvarin::LevelSystem
