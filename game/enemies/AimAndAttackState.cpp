/*
 * Drives one aimed attack from a pair of event subscriptions and a deadline. OnStart must run
 * before OnUpdate, since it sets the deadline and clears the flags left by the previous run. It
 * also reads CanReload once, and that answer decides which of the two events may set IsFinished.
 */
#include "game/enemies/AimAndAttackState.h"

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"

namespace Kelvarin::Enemy {

using Strandfire::BaseEnemyBehavior;

AimAndAttackState::AimAndAttackState(Strandfire::BaseEnemyBehavior& enemy) : StateBehavior(enemy) {
    attackFinished = Target->OnAttackFinished.Subscribe([this] {
        if (running && !waitsForReload) IsFinished = true;
    });
    reloadFinished = Target->OnReloadFinished.Subscribe([this] {
        if (running && waitsForReload) IsFinished = true;
    });
}

void AimAndAttackState::OnStart() {
    if (Engine::Animator* animator = Target->GetAnimator()) animator->SetBool(BaseEnemyBehavior::ANIMATOR_AIM_HASH, true);
    IsFinished = false;
    Target->CanMove = false;
    // Started at time 12.0 with an aimDuration of 0.5, the attack goes out on the first update
    // later than 12.5.
    nextAttackTime = Target->GetRuntime().GetTime().time + Target->Stats().aimDuration;
    waitsForReload = Target->CanReload();
    running = true;
    hasAttacked = false;
}

void AimAndAttackState::OnUpdate() {
    const Engine::TimeState& time = Target->GetRuntime().GetTime();
    // A frame of 0.02 s gives a factor of 0.2, and a locked aim keeps its heading.
    if (!Target->IsAimLocked()) Target->BlendRotationToTarget(time.deltaTime * TurnRate);
    if (time.time > nextAttackTime && !hasAttacked) {
        hasAttacked = true;
        Target->Attack();
    }
}

void AimAndAttackState::OnEnd() {
    if (Engine::Animator* animator = Target->GetAnimator()) animator->SetBool(BaseEnemyBehavior::ANIMATOR_AIM_HASH, false);
    Target->CanMove = true;
    running = false;
}

}  // namespace Kelvarin::Enemy
