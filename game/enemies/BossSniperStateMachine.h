#pragma once
// The sniper boss's machine: a loop of on-finish transitions,
//   ChangingPosition -> Aiming -> Shooting -> ChangingPosition.
#include "game/enemies/AbstractStateMachine.h"

namespace Kelvarin::Strandfire {
class BossSniperBehavior;
}

namespace Kelvarin::Enemy {

enum class BossSniperStates { ChangingPosition = 0, Aiming = 1, Shooting = 2 };

class BossSniperStateMachine final : public AbstractStateMachine<BossSniperStates> {
public:
    Strandfire::BossSniperBehavior* enemy = nullptr;

protected:
    void Awake() override;
};

}  // namespace Kelvarin::Enemy
