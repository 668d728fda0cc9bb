#pragma once
// The pickup kind of currency drops: a piece from the pool of the drop's currency (the wallet's
// currencies, each with its model's pool).
#include "game/level/IDropItem.h"

namespace Kelvarin::LevelSystem {

class CurrencyDropItem final : public IDropItem {
public:
    [[nodiscard]] DropableItemType DropItemType() const override { return DropableItemType::Currency; }
    void Initialise() override {}
    void Unload() override {}
    // Null when the wallet has no currency of the drop's type (or it has no pool yet).
    [[nodiscard]] Engine::GameObject* GetDropObject(const DropData& dropData) override;
};

}  // namespace Kelvarin::LevelSystem
