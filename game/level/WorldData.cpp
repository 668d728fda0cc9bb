/*
 * Turns one world's JSON into level and item data, then links it for use at run time. ReadJson
 * fills the fields but builds no lookup. Initialise must follow it, and SetSource should come
 * before Initialise because the error texts quote the name and file. The lookup holds pointers
 * into `items`, so adding, removing or reassigning items afterwards would leave it dangling until
 * Initialise runs again.
 */
#include "game/level/WorldData.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace Kelvarin::LevelSystem {

std::vector<Engine::ContentError> WorldData::Initialise() {
    std::vector<Engine::ContentError> errors;
    for (LevelData& level : levels) level.Initialise(*this);
    itemsDisctionary.clear();
    std::unordered_map<int, size_t> firstIndex;
    for (size_t i = 0; i < items.size(); ++i) {
        LevelItem& item = items[i];
        // emplace leaves an existing entry alone, so `it` leads to the first holder of the hash.
        // With hashes 5, 7, 5, index 2 is reported at "/items/2/hash" as already the hash of
        // /items/0.
        const auto [it, added] = firstIndex.emplace(item.hash, i);
        if (!added) {
            Engine::ContentError error{file,
                                       fmt::format("/items/{}/hash", i),
                                       fmt::format("an item hash not used before in world {}", name),
                                       fmt::format("{} (already the hash of /items/{})", item.hash, it->second),
                                       0,
                                       0};
            Engine::Log::ErrorF("[Levels]: Duplicate item hash {} in world {} ({})", item.hash, name, error.Message());
            // Moved only after the log line above has read its message.
            errors.push_back(std::move(error));
            continue;
        }
        itemsDisctionary.emplace(item.hash, &item);
    }
    return errors;
}

void WorldData::LoadWorld() {
    // Walks `items` rather than the lookup, so an item left out of it for a duplicate hash is
    // still loaded, and unloaded below.
    for (LevelItem& item : items) item.OnWorldLoaded();
}

void WorldData::UnloadWorld() {
    for (LevelItem& item : items) item.OnWorldUnloaded();
}

LevelItem* WorldData::GetLevelItem(int hash) const {
    const auto it = itemsDisctionary.find(hash);
    return it == itemsDisctionary.end() ? nullptr : it->second;
}

LevelItem* WorldData::GetLevelItemForRoom(int hash) const {
    LevelItem* item = GetLevelItem(hash);
    if (item == nullptr) Engine::Log::ErrorF("[Level Controller] Not found item with hash: {} for the world: {}", hash, name);
    return item;
}

void ReadJson(const Engine::JsonReader& reader, WorldData& out) {
    out.previewSprite = reader.Optional<std::string>("previewSprite", "");
    out.worldType = reader.Required<WorldType>("worldType");
    out.levels = reader.Required<std::vector<LevelData>>("levels");
    out.items = reader.Optional<std::vector<LevelItem>>("items", {});
    out.roomEnvPresets = reader.Optional<std::vector<RoomEnvironmentPreset>>("roomEnvPresets", {});
    out.pedestalTemplate = TemplateRef::Read(reader, "pedestalTemplate", true);
}

}  // namespace Kelvarin::LevelSystem
