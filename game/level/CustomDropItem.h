#pragma once
// A pickup kind made from a designer template (heal, weapon card): one pool of it, named after
// the drop type, made when registered.
#include "engine/pool/ObjectPool.h"
#include "game/level/DropableItemSettings.h"
#include "game/level/IDropItem.h"

#include <memory>

namespace Kelvarin::LevelSystem {

class CustomDropItem final : public IDropItem {
public:
    explicit CustomDropItem(CustomDropItemData itemData) : data(std::move(itemData)) {}

    [[nodiscard]] DropableItemType DropItemType() const override { return data.dropableItemType; }
    // The pool: named after the type, the template, one object made at once, growing, not known
    // to the pool manager. Needs a current runtime.
    void Initialise() override;
    // Deactivates every object of the pool.
    void Unload() override;
    // Null before Initialise.
    [[nodiscard]] Engine::GameObject* GetDropObject(const DropData& dropData) override;

    [[nodiscard]] const CustomDropItemData& Data() const { return data; }
    [[nodiscard]] Engine::ObjectPool* Pool() const { return pool.get(); }

private:
    CustomDropItemData data;
    std::unique_ptr<Engine::ObjectPool> pool;
};

}  // namespace Kelvarin::LevelSystem
