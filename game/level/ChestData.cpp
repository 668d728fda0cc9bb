/*
 * Reads a chest kind from JSON and, in a separate later step, ties it to a pool.
 */
#include "game/level/ChestData.h"

#include "engine/core/Runtime.h"
#include "engine/pool/PoolManager.h"

namespace Kelvarin::LevelSystem {

void ChestData::Initialise() {
    Engine::PoolManager& pools = Engine::PoolManager::Current();
    // Pools are found by template name, so two kinds with the same template share one pool, and
    // repeating Initialise adds no second.
    if (pools.HasPool(Template.Name)) {
        pool = pools.GetPoolByName(Template.Name);
        return;
    }
    Engine::ObjectPool::Settings settings;
    settings.name = Template.Name;
    settings.templates.push_back({Template.MakeFactory(), 1});
    settings.initialSize = 1;
    settings.autoSizeIncrement = true;
    pool = &pools.AddPool(std::move(settings));
}

void ReadJson(const Engine::JsonReader& reader, ChestData& out) {
    out.Template = TemplateRef::Read(reader, "template", true);
    out.type = reader.Required<LevelChestType>("type");
}

}  // namespace Kelvarin::LevelSystem
