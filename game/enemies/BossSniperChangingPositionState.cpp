#include "game/enemies/BossSniperChangingPositionState.h"

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Kelvarin::Enemy {

namespace M = Engine::Math;
using Strandfire::BaseEnemyBehavior;

void BossSniperChangingPositionState::OnStart() {
    const std::vector<Engine::Vector3>& positions = Target->Positions();
    hasPosition = !positions.empty();
    if (!hasPosition) {
        // Nowhere to go: it aims from where it stands.
        nextPosition = Position();
        return;
    }
    stalledSeconds = 0.0f;
    positionId = (positionId + 1) % static_cast<int>(positions.size());
    nextPosition = positions[static_cast<size_t>(positionId)];
    (void)Target->MoveToPoint(nextPosition);
}

void BossSniperChangingPositionState::OnUpdate() {
    bool arrived = M::Magnitude(M::Flat(Position() - nextPosition)) <= ArriveDistance;
    Engine::NavMeshAgent* agent = Target->Agent();
    if (agent != nullptr) {
        // A point the mesh cannot quite reach (beside a pillar): as close as it gets counts.
        const bool resting = agent->IsActiveAndEnabled() && agent->HasPath() && !agent->PathPending() &&
                             M::SqrMagnitude(agent->Velocity()) < StallSpeed * StallSpeed;
        stalledSeconds = resting ? stalledSeconds + Target->GetRuntime().GetTime().deltaTime : 0.0f;
        arrived = arrived || stalledSeconds >= StallSeconds;
        const float speed = Target->Stats().moveSpeed;
        if (Engine::Animator* animator = Target->GetAnimator(); animator != nullptr && speed > 0.0f) {
            animator->SetFloat(BaseEnemyBehavior::ANIMATOR_SPEED_HASH, M::Magnitude(agent->Velocity()) / speed);
        }
        // The mesh may have come after the state started: ask again once the agent can walk.
        if (hasPosition && !arrived && !agent->HasPath() && agent->IsActiveAndEnabled()) (void)Target->MoveToPoint(nextPosition);
    }
    if (arrived && !Target->IsPlayerDead()) InvokeOnFinished();
}

void BossSniperChangingPositionState::OnEnd() { Target->StopMoving(); }

}  // namespace Kelvarin::Enemy
