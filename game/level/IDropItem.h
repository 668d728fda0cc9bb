#pragma once
// A kind of pickup the drop service can make: it hands out pickup objects for drops of its type.
#include "game/level/DropData.h"
#include "game/level/LevelEnums.h"

namespace Engine {
class GameObject;
}

namespace Kelvarin::LevelSystem {

class IDropItem {
public:
    virtual ~IDropItem() = default;
    [[nodiscard]] virtual DropableItemType DropItemType() const = 0;
    // When registered with the drop service.
    virtual void Initialise() = 0;
    // Takes every pickup of this kind back.
    virtual void Unload() = 0;
    // An inactive pickup object for `dropData` (the caller places and activates it); null when
    // this kind has nothing for it.
    [[nodiscard]] virtual Engine::GameObject* GetDropObject(const DropData& dropData) = 0;
};

}  // namespace Kelvarin::LevelSystem
