/*
 * Wraps one privately owned pool around a designer template.
 */
#include "game/level/CustomDropItem.h"

namespace Kelvarin::LevelSystem {

void CustomDropItem::Initialise() {
    // Calling this again replaces the pool, and the old one is destroyed.
    pool = std::make_unique<Engine::ObjectPool>(std::string(EnumName(data.dropableItemType)),
                                                data.Template.MakeFactory(), 1, true);
}

void CustomDropItem::Unload() {
    // The pool itself stays, so pickups can be dropped again afterwards.
    if (pool) pool->ReturnToPoolEverything();
}

Engine::GameObject* CustomDropItem::GetDropObject(const DropData&) {
    return pool ? pool->GetPooledObject(false) : nullptr;
}

}  // namespace Kelvarin::LevelSystem
