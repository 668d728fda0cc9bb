/*
 * Chases the player and starts swings from the same update, so movement goes on during an attack.
 * OnUpdate() refreshes the path, feeds the animator and calls Attack() when the player is in
 * range. `isAttacking` blocks further swings until the enemy's OnAttackFinished event, heard
 * through the constructor's subscription, clears it.
 */
#include "game/enemies/MeleeFollowAttackState.h"

#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Kelvarin::Enemy {

namespace M = Engine::Math;

// Listens for the whole life of the state; a swing's end counts only for the swing it started.
MeleeFollowAttackState::MeleeFollowAttackState(Strandfire::MeleeEnemyBehaviour& enemy) : StateBehavior(enemy) {
    attackFinished = Target->OnAttackFinished.Subscribe([this] {
        if (!waitsForSwing) return;
        waitsForSwing = false;
        isAttacking = false;
    });
}

void MeleeFollowAttackState::OnStart() {
    cachedTargetPos = Target->TargetPosition();
    isSlowed = Target->IsWalking;
    if (Engine::NavMeshAgent* agent = Target->Agent()) {
        agent->SetSpeed(isSlowed ? Target->Stats().patrollingSpeed : Target->Stats().moveSpeed);
    }
    Target->MoveToPoint(cachedTargetPos);
    isAttacking = false;
}

void MeleeFollowAttackState::OnUpdate() {
    const Engine::Vector3 player = Target->TargetPosition();
    // The cached point changes only on a re-plan, so small moves add up: 0.08 (0.0064 against
    // 0.01) is ignored, but a second 0.08 the same way makes 0.16 (0.0256) and triggers a new
    // path.
    if (M::SqrDistance(player, cachedTargetPos) > ReplanDistance * ReplanDistance) {
        cachedTargetPos = player;
        Target->MoveToPoint(cachedTargetPos);
    }
    Engine::NavMeshAgent* agent = Target->Agent();
    if (agent != nullptr) {
        if (isSlowed && !Target->IsWalking) agent->SetSpeed(Target->Stats().moveSpeed);
        if (!isSlowed && Target->IsWalking) agent->SetSpeed(Target->Stats().patrollingSpeed);
        // The speed is a divisor below, so an agent with zero speed is left out.
        if (Engine::Animator* animator = Target->GetAnimator(); animator != nullptr && agent->Speed() > 0.0f) {
            const float factor = isSlowed ? Target->Stats().patrollingMutliplier : 1.0f;
            animator->SetFloat(ANIMATOR_SPEED_HASH, M::Magnitude(agent->Velocity()) / agent->Speed() * factor);
        }
    }
    if (Target->IsTargetInAttackRange() && !isAttacking && !Target->IsPlayerDead()) {
        isAttacking = true;
        Target->Attack();
        // If the state was re-entered during an old swing, Attack() does nothing, and the end of
        // that old swing releases `isAttacking`.
        waitsForSwing = true;
    }
}

void MeleeFollowAttackState::OnEnd() {
    // A swing that ends after the state was left is then ignored; OnStart() resets `isAttacking`.
    waitsForSwing = false;
    Target->StopMoving();
}

}  // namespace Kelvarin::Enemy
