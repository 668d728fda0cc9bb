#pragma once
// The pistol enemy's machine. Transitions, each tried every frame, first branch that holds wins:
//   Patrolling: if V or H: F -> Fleeing; A and S -> Attacking; else -> Following.
//   Following:  F -> Fleeing; A and S -> Attacking.
//   Fleeing:    not A -> Following.
//   Attacking:  only once the attack finished and the player lives: F -> Fleeing;
//               A and S -> Attacking (a new attack); else -> Following.
#include "game/enemies/AbstractStateMachine.h"

namespace Kelvarin::Strandfire {
class RangeEnemyBehaviour;
}

namespace Kelvarin::Enemy {

enum class RangeState { Patrolling = 0, Following = 1, Attacking = 2, Fleeing = 3 };

class RangeStateMachine final : public AbstractStateMachine<RangeState> {
public:
    Strandfire::RangeEnemyBehaviour* enemy = nullptr;

protected:
    void Awake() override;
};

}  // namespace Kelvarin::Enemy
