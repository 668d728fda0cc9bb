#pragma once
// Debug component: with isNeedClear set in its data, wipes the player's progress when it is
// created (every preference and the save file), before the save system loads.
#include "engine/core/Behaviour.h"

namespace Kelvarin {

class DataResetBehaviour final : public Engine::Behaviour {
public:
    bool isNeedClear = false;

protected:
    void Awake() override;
};

}  // namespace Kelvarin
