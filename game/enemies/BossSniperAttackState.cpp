/*
 * Subscribes to the boss's finish event before triggering the shot, and drops that subscription on
 * exit.
 */
#include "game/enemies/BossSniperAttackState.h"

namespace Kelvarin::Enemy {

void BossSniperAttackState::OnStart() {
    attackFinished = Target->OnAttackFinished.Subscribe([this] { InvokeOnFinished(); });
    Target->Attack();
}

void BossSniperAttackState::OnEnd() { attackFinished.Reset(); }

}  // namespace Kelvarin::Enemy
