#pragma once
// A scenery item a world's rooms may place, found by its hash. Its pool exists only while the
// world is loaded.
#include "engine/content/JsonReader.h"
#include "engine/pool/ObjectPool.h"
#include "game/level/LevelEnums.h"
#include "game/level/TemplateRef.h"

#include <memory>

namespace Kelvarin::LevelSystem {

class LevelItem final {
public:
    TemplateRef Template;  // the scenery object
    int hash = 0;          // what ItemEntityData.Hash refers to
    LevelItemType type = LevelItemType::Obstacle;

    LevelItem() = default;
    LevelItem(TemplateRef itemTemplate, int itemHash, LevelItemType itemType)
        : Template(std::move(itemTemplate)), hash(itemHash), type(itemType) {}
    LevelItem(LevelItem&&) noexcept = default;
    LevelItem& operator=(LevelItem&&) noexcept = default;
    LevelItem(const LevelItem&) = delete;
    LevelItem& operator=(const LevelItem&) = delete;

    // A new pool named after the template: initial size 0, growing on demand, not registered with
    // the pool manager.
    void OnWorldLoaded();
    // Destroys the pool's objects and forgets the pool.
    void OnWorldUnloaded();

    // Null while the world is not loaded.
    [[nodiscard]] Engine::ObjectPool* Pool() const { return pool.get(); }

private:
    std::unique_ptr<Engine::ObjectPool> pool;
};

// {"template": "Obstacle_Box", "hash": 101, "type": "Obstacle"}
void ReadJson(const Engine::JsonReader& reader, LevelItem& out);

}  // namespace Kelvarin::LevelSystem
