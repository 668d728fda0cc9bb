#pragma once
// The sniper's machine (Aiming's way out is the aim state's finish; every other one is tried
// every frame):
//   Patrolling: if V or H: F -> Fleeing; A -> Aiming; else -> Following.
//   Following:  F -> Fleeing; A and S -> Aiming.
//   Fleeing:    not A -> Following.
//   Aiming:     when the aim finishes -> Attacking.
//   Attacking:  only once the shot finished and the player lives: F -> Fleeing; A -> Aiming;
//               else -> Following.
#include "game/enemies/AbstractStateMachine.h"

namespace Kelvarin::Strandfire {
class SniperEnemyBehavior;
}

namespace Kelvarin::Enemy {

enum class SniperState { Patrolling = 0, Following = 1, Attacking = 2, Aiming = 3, Fleeing = 4 };

class SniperStateMachine final : public AbstractStateMachine<SniperState> {
public:
    Strandfire::SniperEnemyBehavior* enemy = nullptr;

protected:
    void Awake() override;
};

}  // namespace Kelvarin::Enemy
