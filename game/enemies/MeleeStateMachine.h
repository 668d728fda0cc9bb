#pragma once
// The melee enemy's machine: Patrolling -> (V or H) -> Attacking, which it never leaves (the
// follow-and-swing state chases the player for good).
#include "game/enemies/AbstractStateMachine.h"

namespace Kelvarin::Strandfire {
class MeleeEnemyBehaviour;
}

namespace Kelvarin::Enemy {

enum class MeleeState { Patrolling = 0, Attacking = 1 };

class MeleeStateMachine final : public AbstractStateMachine<MeleeState> {
public:
    Strandfire::MeleeEnemyBehaviour* enemy = nullptr;

protected:
    void Awake() override;
};

}  // namespace Kelvarin::Enemy
