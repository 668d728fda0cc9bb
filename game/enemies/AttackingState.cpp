#include "game/enemies/AttackingState.h"

namespace Kelvarin::Enemy {

void AttackingState::OnStart() {
    IsFinished = false;
    attackFinished = Target->OnAttackFinished.Subscribe([this] { IsFinished = true; });
    Target->Attack();
}

}  // namespace Kelvarin::Enemy
