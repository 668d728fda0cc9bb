/*
 * Sets running before calling Attack, so an end event raised inside that call still finishes the
 * state.
 */
#include "game/enemies/AttackingState.h"

namespace Kelvarin::Enemy {

AttackingState::AttackingState(Strandfire::BaseEnemyBehavior& enemy) : StateBehavior(enemy) {
    attackFinished = Target->OnAttackFinished.Subscribe([this] {
        if (running) IsFinished = true;
    });
}

void AttackingState::OnStart() {
    IsFinished = false;
    running = true;
    Target->Attack();
}

}  // namespace Kelvarin::Enemy
