/*
 * Implements the walk, aim and shoot steps of the sniper boss. Each state works through Target and
 * reports its end with InvokeOnFinished, while OnEnd undoes what the state started: movement,
 * timers, laser, aim flag or subscription. The laser path laid while aiming stays in the boss for
 * the shot that follows.
 */
#include "game/enemies/BossSniperStates.h"

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Kelvarin::Enemy {

namespace M = Engine::Math;
using Strandfire::BaseEnemyBehavior;

// --- changing position

void BossSniperChangingPositionState::OnStart() {
    const std::vector<Engine::Vector3>& positions = Target->Positions();
    // With no positions, nextPosition is the boss's own spot, so the first update already counts
    // as arrived.
    hasPosition = !positions.empty();
    if (!hasPosition) {
        // Nowhere to go: it aims from where it stands.
        nextPosition = Position();
        return;
    }
    stalledSeconds = 0.0f;
    // Advances before use: with 3 positions the ids run 1, 2, 0, 1; with a single one the id stays
    // 0.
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
        // Any movement restarts the count, so the rest has to be unbroken.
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

// --- aiming

void BossSniperAimState::Cancel() {
    Target->GetRuntime().Timers().Cancel(delayedCase);
    delayedCase = {};
}

void BossSniperAimState::OnStart() {
    Engine::TimerService& timers = Target->GetRuntime().Timers();
    Cancel();
    isAimingFinished = false;
    isYellow = true;
    Target->MakeLaserYellow();
    // The red timer is started from the yellow one's callback and reuses delayedCase, so Cancel
    // stops whichever is pending. With 2 s yellow and 0.5 s red, aiming is finished about 2.5 s
    // after the start.
    delayedCase = timers.After(
        Target->YellowLaserAinimgDuration(), Engine::TimeBase::Game,
        [this] {
            isYellow = false;
            Target->MakeLaserRed();
            delayedCase = Target->GetRuntime().Timers().After(
                Target->RedLaserAimingDuration(), Engine::TimeBase::Game,
                [this] {
                    delayedCase = {};
                    isAimingFinished = true;
                },
                Target);
        },
        Target);
    startAimingTime = Target->GetRuntime().GetTime().time;
    if (Engine::Animator* animator = Target->GetAnimator()) animator->SetBool(BaseEnemyBehavior::ANIMATOR_AIM_HASH, true);
}

void BossSniperAimState::OnUpdate() {
    const Engine::TimeState& time = Target->GetRuntime().GetTime();
    // A 0.02 s frame turns 0.1 of the way; a 0.3 s frame would give 1.5 and is clamped to 1, so
    // the turn cannot overshoot.
    if (isYellow || Target->CanAimDuringRedLaserStage()) Target->BlendRotationToTarget(M::Clamp(time.deltaTime * TurnRate, 0.0f, 1.0f));
    if (time.time - startAimingTime > LaserStartDelay) Target->AimLaser();
    // While the player is dead the state goes on aiming instead of moving to the shot.
    if (isAimingFinished && !Target->IsPlayerDead()) InvokeOnFinished();
}

void BossSniperAimState::OnEnd() {
    // A timer left running would recolour the laser or mark the aim finished after the state has
    // ended.
    Cancel();
    Target->DisableLaser();
    if (Engine::Animator* animator = Target->GetAnimator()) animator->SetBool(BaseEnemyBehavior::ANIMATOR_AIM_HASH, false);
}

// --- shooting

void BossSniperAttackState::OnStart() {
    // Subscribes first, so a finish raised during Attack would still be heard.
    attackFinished = Target->OnAttackFinished.Subscribe([this] { InvokeOnFinished(); });
    Target->Attack();
}

void BossSniperAttackState::OnEnd() { attackFinished.Reset(); }

}  // namespace Kelvarin::Enemy
