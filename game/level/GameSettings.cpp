/*
 * Loads the game's settings and prepares them for lookup. Reading only fills the fields;
 * Initialise must follow, because level settings are found through the type index it builds. It
 * also initialises the level types and chests and passes the drop settings on to the drop service.
 * Lookups log a missing type and return null, so callers have to check.
 */
#include "game/level/GameSettings.h"

#include "engine/core/Log.h"
#include "game/level/Drop.h"

namespace Kelvarin::LevelSystem {
namespace {

Engine::NavMeshBuildSettings ReadNavMeshData(const Engine::JsonReader& settings) {
    Engine::NavMeshBuildSettings out;
    const std::optional<Engine::JsonReader> reader = settings.OptionalObject("navMeshData");
    // Without the object, and for each key left out of it, the defaults of NavMeshBuildSettings
    // itself apply.
    if (!reader) return out;
    out.agentRadius = reader->Optional<float>("agentRadius", out.agentRadius, {0.05f, 10.0f});
    out.agentHeight = reader->Optional<float>("agentHeight", out.agentHeight, {0.1f, 20.0f});
    out.agentMaxClimb = reader->Optional<float>("agentMaxClimb", out.agentMaxClimb, {0.0f, 10.0f});
    out.agentMaxSlope = reader->Optional<float>("agentMaxSlope", out.agentMaxSlope, {0.0f, 89.0f});
    out.voxelSize = reader->Optional<float>("voxelSize", out.voxelSize, {0.01f, 5.0f});
    out.minRegionArea = reader->Optional<float>("minRegionArea", out.minRegionArea, {0.0f, 1000.0f});
    reader->ReportUnknownKeys();
    return out;
}

}  // namespace

void GameSettings::Initialise() {
    // Emptied first, so that a second call does not take its own earlier entries for duplicates.
    levelTypesLink.clear();
    for (size_t i = 0; i < levelTypes.size(); ++i) {
        LevelTypeSettings& entry = levelTypes[i];
        if (levelTypesLink.contains(entry.levelType)) {
            Engine::Log::ErrorF("[Levels]: Duplicate is found - {}", EnumName(entry.levelType));
            continue;
        }
        entry.Initialise();
        // The index is the position in levelTypes, counting skipped duplicates: entries of types
        // A, A, B map A to 0 and B to 2.
        levelTypesLink.emplace(entry.levelType, static_cast<int>(i));
    }
    for (ChestData& chest : chestData) chest.Initialise();
    Drop::Initialise(dropSettings);
}

LevelTypeSettings* GameSettings::GetLevelSettings(LevelType levelType) {
    const auto it = levelTypesLink.find(levelType);
    if (it == levelTypesLink.end()) {
        Engine::Log::ErrorF("[Levels]: Level with type '{}' is missing", EnumName(levelType));
        return nullptr;
    }
    // Points into levelTypes, so it must not be kept across another read of the settings, which
    // replaces that vector.
    return &levelTypes[static_cast<size_t>(it->second)];
}

// A linear search in file order, so with two chests of one type the later one is initialised but
// not found here.
ChestData* GameSettings::GetChestData(LevelChestType chestType) {
    for (ChestData& chest : chestData) {
        if (chest.type == chestType) return &chest;
    }
    Engine::Log::ErrorF("[Level]: Chest preset with type {} is missing!", EnumName(chestType));
    return nullptr;
}

void ReadJson(const Engine::JsonReader& reader, GameSettings& out) {
    out.levelsDatabasePath = reader.Required<std::string>("levelsDatabase");
    out.playerTemplate = TemplateRef::Read(reader, "playerTemplate", false);
    out.navMeshData = ReadNavMeshData(reader);
    out.backWallCollider = TemplateRef::Read(reader, "backWallCollider", true);
    out.exitPointTemplate = TemplateRef::Read(reader, "exitPointTemplate", true);
    out.chestData = reader.Required<std::vector<ChestData>>("chestData");
    out.pedestalPosition = reader.Optional<Engine::Vector3>("pedestalPosition", Engine::Vector3{0.0f});
    // When the object is absent, the drop settings already in `out` stay as they are; the same
    // holds for the revive price below.
    if (const std::optional<Engine::JsonReader> drops = reader.OptionalObject("dropSettings")) drops->Read(out.dropSettings);
    out.levelTypes = reader.Optional<std::vector<LevelTypeSettings>>("levelTypes", {});
    out.defaultWorldSprite = reader.Optional<std::string>("defaultWorldSprite", "");
    if (const std::optional<Engine::JsonReader> price = reader.OptionalObject("revivePrice")) price->Read(out.revivePrice);
}

}  // namespace Kelvarin::LevelSystem
