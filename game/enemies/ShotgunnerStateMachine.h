#pragma once
// The shotgunner's machine (it never flees):
//   Patrolling: if V or H: A and S -> Attacking; else -> Following.
//   Following:  A and S -> Attacking.
//   Attacking:  only once the volley finished and the player lives: A and S -> Attacking;
//               else -> Following.
#include "game/enemies/AbstractStateMachine.h"

namespace Kelvarin::Strandfire {
class ShotgunerEnemyBehavior;
}

namespace Kelvarin::Enemy {

enum class ShotgunnerState { Patrolling = 0, Following = 1, Attacking = 2 };

class ShotgunnerStateMachine final : public AbstractStateMachine<ShotgunnerState> {
public:
    Strandfire::ShotgunerEnemyBehavior* enemy = nullptr;

protected:
    void Awake() override;
};

}  // namespace Kelvarin::Enemy
