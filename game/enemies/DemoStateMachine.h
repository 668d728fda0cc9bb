#pragma once
// The Demo's machine:
//   Patrolling: if V or H: light the fuse, then A -> Attacking; else -> Following.
//   Following:  A and S and the player lives -> Attacking.
//   Attacking:  no way out (the Demo explodes).
#include "game/enemies/AbstractStateMachine.h"

namespace Kelvarin::Strandfire {
class DemoEnemyBehavior;
}

namespace Kelvarin::Enemy {

enum class DemoState { Patrolling = 0, Following = 1, Attacking = 2 };

class DemoStateMachine final : public AbstractStateMachine<DemoState> {
public:
    Strandfire::DemoEnemyBehavior* enemy = nullptr;

protected:
    void Awake() override;
};

}  // namespace Kelvarin::Enemy
