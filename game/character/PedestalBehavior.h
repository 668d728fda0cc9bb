#pragma once
// The menu pedestal: stands the character on its top between levels.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/level/ILevelPedestal.h"

namespace Kelvarin::Strandfire {

class PedestalBehavior final : public Engine::Component, public LevelSystem::ILevelPedestal {
public:
    // Designer data: where the character stands (this object when unset).
    Engine::Ref<Engine::Transform> playerPosition;

    void PlaceCharacter(Engine::GameObject& playerObject) override;
};

}  // namespace Kelvarin::Strandfire
