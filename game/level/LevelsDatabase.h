#pragma once
// The levels database: campaign worlds in play order and the worlds of the endless mode.
//
// On disk (data/Levels/LevelsDatabase.json) it lists world files, each a WorldData:
//   {"worlds": ["Levels/World_01.json", "Levels/World_02.json"], "wuJinWorlds": ["Levels/World_WuJin.json"]}
// LevelContent loads it; lookups here never fail while the database holds a level.
#include "engine/content/ContentError.h"
#include "game/level/WorldData.h"

#include <memory>
#include <vector>

namespace Engine {
class Random;
}

namespace Kelvarin::LevelSystem {

class LevelsDatabase final {
public:
    using WorldList = std::vector<std::unique_ptr<WorldData>>;

    LevelsDatabase() = default;
    LevelsDatabase(WorldList campaignWorlds, WorldList endlessWorlds)
        : worlds(std::move(campaignWorlds)), wuJinWorlds(std::move(endlessWorlds)) {}
    LevelsDatabase(const LevelsDatabase&) = delete;
    LevelsDatabase& operator=(const LevelsDatabase&) = delete;

    // Initialises every campaign world, then every endless world; returns their content errors
    // (duplicate item hashes).
    std::vector<Engine::ContentError> Initialise();

    // The world at `worldIndex`; an index past the end wraps (modulo the count). Null only when
    // there are no worlds of that kind. Indices are never negative.
    [[nodiscard]] WorldData* GetWorld(int worldIndex) const;
    [[nodiscard]] WorldData* GetWuJinWorld(int worldIndex) const;

    // That level, or a random level of a random campaign world when the level index is out of
    // range. Null only when no campaign world holds a level (logged).
    [[nodiscard]] LevelData* GetLevel(int worldIndex, int levelIndex) const;
    [[nodiscard]] LevelData* GetLevel(int worldIndex, int levelIndex, Engine::Random& rng) const;
    // That endless level; null when the level index is out of range (no random fall-back).
    [[nodiscard]] LevelData* GetWuJinLevel(int worldIndex, int levelIndex) const;
    // Uses the current runtime's random numbers (a process-wide generator without a runtime).
    [[nodiscard]] LevelData* GetRandomLevel() const;
    [[nodiscard]] LevelData* GetRandomLevel(Engine::Random& rng) const;
    // The campaign world holds a level after this one. False at a world's last level even when
    // another world follows.
    [[nodiscard]] bool DoesNextLevelExist(int worldIndex, int levelIndex) const;

    [[nodiscard]] int GetWorldsAmount() const { return static_cast<int>(worlds.size()); }
    [[nodiscard]] const WorldList& Worlds() const { return worlds; }
    [[nodiscard]] const WorldList& WuJinWorlds() const { return wuJinWorlds; }

private:
    WorldList worlds;
    WorldList wuJinWorlds;
};

}  // namespace Kelvarin::LevelSystem
