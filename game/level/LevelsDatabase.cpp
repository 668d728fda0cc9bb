/*
 * Finds worlds and levels by index in the campaign and endless lists. World indices wrap around
 * while level indices do not: a campaign lookup that misses falls through to a random draw, an
 * endless one gives null. The pointers handed out lead into the worlds this database owns, so they
 * must not be kept beyond it or past a change to a world's level vector.
 */
#include "game/level/LevelsDatabase.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace Kelvarin::LevelSystem {
namespace {

WorldData* Wrapped(const LevelsDatabase::WorldList& list, int index) {
    // A negative index has to stop here, since the cast to size_t would turn it into a huge number
    // and the modulo would then pick an unrelated world. With 3 worlds, index 4 gives 4 % 3 = 1,
    // the second world.
    if (list.empty() || index < 0) return nullptr;
    const size_t count = list.size();
    const size_t i = static_cast<size_t>(index);
    return list[i < count ? i : i % count].get();
}

bool InRange(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

Engine::Random& DefaultRng() {
    if (Engine::Runtime* runtime = Engine::Runtime::TryCurrent()) return runtime->Rng();
    // Built on the first call made without a runtime, then kept, so later draws continue its
    // sequence instead of restarting it.
    static Engine::Random fallback;
    return fallback;
}

}  // namespace

std::vector<Engine::ContentError> LevelsDatabase::Initialise() {
    std::vector<Engine::ContentError> errors;
    for (const WorldList* list : {&worlds, &wuJinWorlds}) {
        for (const auto& world : *list) {
            std::vector<Engine::ContentError> found = world->Initialise();
            errors.insert(errors.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
        }
    }
    return errors;
}

WorldData* LevelsDatabase::GetWorld(int worldIndex) const { return Wrapped(worlds, worldIndex); }

WorldData* LevelsDatabase::GetWuJinWorld(int worldIndex) const { return Wrapped(wuJinWorlds, worldIndex); }

LevelData* LevelsDatabase::GetLevel(int worldIndex, int levelIndex) const {
    return GetLevel(worldIndex, levelIndex, DefaultRng());
}

LevelData* LevelsDatabase::GetLevel(int worldIndex, int levelIndex, Engine::Random& rng) const {
    WorldData* world = GetWorld(worldIndex);
    if (world != nullptr && InRange(levelIndex, world->levels.size())) return &world->levels[static_cast<size_t>(levelIndex)];
    return GetRandomLevel(rng);
}

LevelData* LevelsDatabase::GetWuJinLevel(int worldIndex, int levelIndex) const {
    WorldData* world = GetWuJinWorld(worldIndex);
    if (world != nullptr && InRange(levelIndex, world->levels.size())) return &world->levels[static_cast<size_t>(levelIndex)];
    return nullptr;
}

LevelData* LevelsDatabase::GetRandomLevel() const { return GetRandomLevel(DefaultRng()); }

LevelData* LevelsDatabase::GetRandomLevel(Engine::Random& rng) const {
    // The draw below repeats until it lands on a level; without any level it would never end.
    bool anyLevel = false;
    for (const auto& world : worlds) anyLevel = anyLevel || !world->levels.empty();
    if (!anyLevel) {
        Engine::Log::Error("[Levels]: The levels database holds no campaign level");
        return nullptr;
    }
    while (true) {
        WorldData& world = *worlds[static_cast<size_t>(rng.Range(0, static_cast<int>(worlds.size())))];
        // An empty world is drawn again. Worlds are equally likely, not levels: a level in a world
        // of 2 comes up twice as often as one in a world of 4.
        if (world.levels.empty()) continue;
        return &world.levels[static_cast<size_t>(rng.Range(0, static_cast<int>(world.levels.size())))];
    }
}

bool LevelsDatabase::DoesNextLevelExist(int worldIndex, int levelIndex) const {
    const WorldData* world = GetWorld(worldIndex);
    // With 5 levels, index 3 asks for 4 and is true, while index 4 asks for 5 and is false.
    return world != nullptr && InRange(levelIndex + 1, world->levels.size());
}

}  // namespace Kelvarin::LevelSystem
