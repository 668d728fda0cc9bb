/*
 * Implements the entrance and the timed attacks as states that end themselves through
 * InvokeOnFinished.
 */
#include "game/enemies/BossBomberStates.h"

#include "engine/core/Runtime.h"

namespace Kelvarin::Enemy {

void BossEnteringState::OnStart() {
    entered = Target->OnEntered.Subscribe([this] { InvokeOnFinished(); });
}

void BossEnteringState::OnEnd() { entered.Reset(); }

void BossTimedAttackState::OnStart() {
    Perform();
    // The cool-down counts from the start of the attack, so it includes the clip's own length.
    endTime = Target->GetRuntime().GetTime().time + Target->HitCooldown();
}

void BossTimedAttackState::OnUpdate() {
    if (Target->GetRuntime().GetTime().time >= endTime && !Target->IsPlayerDead()) InvokeOnFinished();
}

}  // namespace Kelvarin::Enemy
