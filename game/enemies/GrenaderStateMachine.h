#pragma once
// The grenadier's machine (no sight needed: grenades fly over cover):
//   Patrolling: if V or H: F -> Fleeing; A -> Attacking; else -> Following.
//   Following:  F -> Fleeing; A and the player lives -> Attacking.
//   Fleeing:    not A -> Following.
//   Attacking:  only once the throw finished and the player lives: F -> Fleeing; A -> Attacking;
//               else -> Following.
#include "game/enemies/AbstractStateMachine.h"

namespace Kelvarin::Strandfire {
class GrenaderEnemyBehavior;
}

namespace Kelvarin::Enemy {

enum class GrenaderState { Patrolling = 0, Following = 1, Attacking = 2, Fleeing = 3 };

class GrenaderStateMachine final : public AbstractStateMachine<GrenaderState> {
public:
    Strandfire::GrenaderEnemyBehavior* enemy = nullptr;

protected:
    void Awake() override;
};

}  // namespace Kelvarin::Enemy
