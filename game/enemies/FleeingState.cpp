/*
 * Keeps an enemy running between random points until the state ends. OnStart picks the first point
 * and sends the agent there; OnUpdate picks another whenever the current one is reached or the
 * player is near it. PickFleePoint works by trial, throwing random candidates and keeping the
 * first that passes.
 */
#include "game/enemies/FleeingState.h"

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshHit.h"

#include <cmath>

namespace Kelvarin::Enemy {

namespace M = Engine::Math;

Engine::Vector3 FleeingState::PickFleePoint() const {
    Engine::Random& rng = Target->GetRuntime().Rng();
    const Engine::Vector3 self = Position();
    const Engine::Vector3 player = Target->TargetPosition();
    const float reach = Target->Stats().attackDistance;
    for (int i = 0; i < MaxTries; ++i) {
        const float angle = rng.Range(0.0f, 2.0f * M::Pi);
        // The integer Range leaves out its upper end, so the +1 lets 99 be drawn.
        const float distance = static_cast<float>(rng.Range(MinDistance, MaxDistance + 1));
        const Engine::Vector3 candidate = self + Engine::Vector3(std::sin(angle), 0.0f, std::cos(angle)) * distance;
        Engine::NavMeshHit hit;
        if (!Engine::NavMesh::SamplePosition(candidate, MeshSampleDistance, hit)) continue;
        // The distance was drawn from the enemy and not from the player, so it must be checked
        // here. With a reach of 6, a point exactly 6 away is refused.
        if (M::SqrDistance(hit.position, player) > reach * reach) return hit.position;
    }
    // Standing still counts as arrival, so the next OnUpdate tries again.
    return self;
}

void FleeingState::OnStart() {
    if (Engine::NavMeshAgent* agent = Target->Agent()) agent->SetSpeed(Target->Stats().moveSpeed);
    fleePoint = PickFleePoint();
    Target->MoveToPoint(fleePoint);
}

void FleeingState::OnUpdate() {
    const float flee = Target->Stats().fleeDistance;
    if (M::SqrDistance(Position(), fleePoint) <= ArrivalDistance * ArrivalDistance ||
        M::SqrDistance(Target->TargetPosition(), fleePoint) <= flee * flee) {
        fleePoint = PickFleePoint();
        Target->MoveToPoint(fleePoint);
    }
    const Engine::NavMeshAgent* agent = Target->Agent();
    Engine::Animator* animator = Target->GetAnimator();
    if (agent != nullptr && animator != nullptr && Target->Stats().moveSpeed > 0.0f) {
        // Share of full speed: 1.75 of 3.5 gives 0.5.
        animator->SetFloat(Strandfire::BaseEnemyBehavior::ANIMATOR_SPEED_HASH,
                           M::Magnitude(agent->Velocity()) / Target->Stats().moveSpeed);
    }
}

void FleeingState::OnEnd() { Target->StopMoving(); }

}  // namespace Kelvarin::Enemy
