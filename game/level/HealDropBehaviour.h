#pragma once
// A heal pickup: like any item, but pickable only while the character's health is not full (the
// level hooks answer that; without an answer it is pickable).
#include "game/level/ItemDropBehaviour.h"

namespace Kelvarin::LevelSystem {

class HealDropBehaviour final : public ItemDropBehaviour {
public:
    [[nodiscard]] bool IsPickable() const override;
};

}  // namespace Kelvarin::LevelSystem
