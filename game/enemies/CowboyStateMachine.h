#pragma once
// The cowboy's machine (the rifleman's table):
//   Patrolling: if V or H: F -> Fleeing; A -> Attacking; else -> Following.
//   Following:  F -> Fleeing; A and S -> Attacking.
//   Fleeing:    not A -> Following.
//   Attacking:  only once both shots finished and the player lives: F -> Fleeing; A -> Attacking;
//               else -> Following.
#include "game/enemies/AbstractStateMachine.h"

namespace Kelvarin::Strandfire {
class CowboyEnemyBehavior;
}

namespace Kelvarin::Enemy {

enum class CowboyState { Patrolling = 0, Following = 1, Attacking = 2, Fleeing = 3 };

class CowboyStateMachine final : public AbstractStateMachine<CowboyState> {
public:
    Strandfire::CowboyEnemyBehavior* enemy = nullptr;

protected:
    void Awake() override;
};

}  // namespace Kelvarin::Enemy
