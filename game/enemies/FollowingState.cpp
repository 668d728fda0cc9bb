/*
 * Chases the player by walking to a remembered position and renewing it only when needed. OnStart
 * stores the player's position and orders the first move, OnUpdate compares against it and feeds
 * the animator, and OnEnd stops the agent so that the move does not run on into the next state.
 */
#include "game/enemies/FollowingState.h"

#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Kelvarin::Enemy {

namespace M = Engine::Math;

void FollowingState::ApplySpeed() {
    if (Engine::NavMeshAgent* agent = Target->Agent()) {
        agent->SetSpeed(Target->IsWalking ? Target->Stats().patrollingSpeed : Target->Stats().moveSpeed);
    }
}

void FollowingState::OnStart() {
    cachedTargetPos = Target->TargetPosition();
    isSlowed = Target->IsWalking;
    ApplySpeed();
    Target->MoveToPoint(cachedTargetPos);
}

void FollowingState::OnUpdate() {
    const Engine::Vector3 player = Target->TargetPosition();
    const Engine::NavMeshAgent* walker = Target->Agent();
    // An agent that is switched off has no path either, but does not count as lost.
    const bool lost = walker != nullptr && walker->IsActiveAndEnabled() && !walker->HasPath();
    // Small player moves are ignored, which saves a new path on every update.
    if (lost || M::SqrDistance(player, cachedTargetPos) > ReplanDistance * ReplanDistance) {
        cachedTargetPos = player;
        Target->MoveToPoint(cachedTargetPos);
    }
    if (Target->IsWalking != isSlowed) ApplySpeed();
    const Engine::NavMeshAgent* agent = Target->Agent();
    Engine::Animator* animator = Target->GetAnimator();
    if (agent != nullptr && animator != nullptr && agent->Speed() > 0.0f) {
        const float factor = isSlowed ? Target->Stats().patrollingMutliplier : 1.0f;
        animator->SetFloat(Strandfire::BaseEnemyBehavior::ANIMATOR_SPEED_HASH,
                           M::Magnitude(agent->Velocity()) / agent->Speed() * factor);
    }
}

void FollowingState::OnEnd() { Target->StopMoving(); }

}  // namespace Kelvarin::Enemy
