/*
 * Moves the enemy between its patrol points and feeds its walking pace to the animator. OnStart
 * chooses between standing still and heading for point 0. OnUpdate then detects arrival, advances
 * pointId and arms a timer whose callback sends the enemy on. The flag idling and the handle
 * idleCase go together: arrival sets both, and the callback or CancelIdle clears both.
 */
#include "game/enemies/PatrollingState.h"

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Kelvarin::Enemy {

namespace M = Engine::Math;

void PatrollingState::CancelIdle() {
    Target->GetRuntime().Timers().Cancel(idleCase);
    idleCase = {};
    idling = false;
}

void PatrollingState::OnStart() {
    CancelIdle();
    const std::vector<Engine::Vector3>& points = Target->PatrollingPoints();
    // The empty test has to come first, because points[0] does not exist in an empty list.
    if (points.empty() || M::SqrDistance(Position(), points[0]) <= PointReach * PointReach) {
        isStationary = true;
        return;
    }
    if (Engine::NavMeshAgent* agent = Target->Agent()) agent->SetSpeed(Target->Stats().patrollingSpeed);
    pointId = 0;
    Target->MoveToPoint(points[0]);
    isStationary = false;
}

void PatrollingState::OnUpdate() {
    if (isStationary) return;
    const std::vector<Engine::Vector3>& points = Target->PatrollingPoints();
    if (points.empty()) return;
    const Engine::Vector3 point = points[static_cast<size_t>(pointId)];
    Engine::NavMeshAgent* walker = Target->Agent();
    // A patrol that started before the room's mesh was ready sets off once the agent is on it.
    if (!idling && walker != nullptr && !walker->HasPath() && walker->IsActiveAndEnabled()) Target->MoveToPoint(point);
    if (!idling && M::SqrDistance(Position(), point) <= PointReach * PointReach) {
        if (points.size() == 1) {
            isStationary = true;
            Target->StopMoving();
            return;
        }
        // The index advances before the pause, so the callback already finds the next target in
        // it. With 3 points, index 2 becomes (2 + 1) % 3 = 0 and the loop closes.
        pointId = (pointId + 1) % static_cast<int>(points.size());
        // While this is set, OnUpdate neither tests for arrival nor sends the enemy off, so no
        // second timer is armed during a pause.
        idling = true;
        idleCase = Target->GetRuntime().Timers().After(
            Target->Stats().patrollingIdleDuration, Engine::TimeBase::Game,
            [this] {
                idleCase = {};
                idling = false;
                const std::vector<Engine::Vector3>& path = Target->PatrollingPoints();
                // The list is read again when the timer fires and may be shorter by then, hence
                // the range check.
                if (static_cast<size_t>(pointId) < path.size()) Target->MoveToPoint(path[static_cast<size_t>(pointId)]);
            },
            Target);
    }
    const Engine::NavMeshAgent* agent = Target->Agent();
    Engine::Animator* animator = Target->GetAnimator();
    // A positive speed is required for the division below. Moving at 1.5 with a speed of 3 gives
    // 0.5 before the multiplier.
    if (agent != nullptr && animator != nullptr && agent->Speed() > 0.0f) {
        animator->SetFloat(Strandfire::BaseEnemyBehavior::ANIMATOR_SPEED_HASH,
                           M::Magnitude(agent->Velocity()) / agent->Speed() * Target->Stats().patrollingMutliplier);
    }
}

void PatrollingState::OnEnd() {
    Target->StopMoving();
    // A pause left pending would send the enemy walking after another state has taken over.
    CancelIdle();
}

}  // namespace Kelvarin::Enemy
