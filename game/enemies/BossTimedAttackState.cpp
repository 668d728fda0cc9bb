/*
 * Calls Perform on entry and then sets an end time on the game clock, which each update compares
 * with the current time.
 */
#include "game/enemies/BossTimedAttackState.h"

#include "engine/core/Runtime.h"

namespace Kelvarin::Enemy {

void BossTimedAttackState::OnStart() {
    Perform();
    endTime = Target->GetRuntime().GetTime().time + Target->HitCooldown();
}

void BossTimedAttackState::OnUpdate() {
    if (Target->GetRuntime().GetTime().time >= endTime && !Target->IsPlayerDead()) InvokeOnFinished();
}

}  // namespace Kelvarin::Enemy
