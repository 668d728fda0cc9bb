#pragma once
// The rifleman's machine, every transition tried every frame, first branch that holds wins:
//   Patrolling: if V or H: F -> Fleeing; A -> Attacking; else -> Following.
//   Following:  F -> Fleeing; A and S -> Attacking.
//   Fleeing:    not A -> Following.
//   Attacking:  only once the shot finished and the player lives: F -> Fleeing; A -> Attacking;
//               else -> Following.
#include "game/enemies/AbstractStateMachine.h"

namespace Kelvarin::Strandfire {
class RifleEnemyBehavior;
}

namespace Kelvarin::Enemy {

enum class RifleState { Patrolling = 0, Following = 1, Attacking = 2, Fleeing = 3 };

class RifleStateMachine final : public AbstractStateMachine<RifleState> {
public:
    Strandfire::RifleEnemyBehavior* enemy = nullptr;

protected:
    void Awake() override;
};

}  // namespace Kelvarin::Enemy
