/*
 * Creates an item's object pool when its world loads and drops it when the world unloads.
 */
#include "game/level/LevelItem.h"

namespace Kelvarin::LevelSystem {

void LevelItem::OnWorldLoaded() {
    pool = std::make_unique<Engine::ObjectPool>(Template.Name, Template.MakeFactory(), 0, true);
}

void LevelItem::OnWorldUnloaded() {
    // Unloading without a loaded pool, or twice, does nothing.
    if (!pool) return;
    pool->Clear();
    pool.reset();
}

void ReadJson(const Engine::JsonReader& reader, LevelItem& out) {
    out.Template = TemplateRef::Read(reader, "template", true);
    out.hash = reader.Required<int>("hash");
    out.type = reader.Required<LevelItemType>("type");
}

}  // namespace Kelvarin::LevelSystem
