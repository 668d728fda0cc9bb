/*
 * Runs the sniper's aim as two chained timers, a yellow stage and then a red one, while OnUpdate
 * turns the boss and steers the laser. With 2 seconds of yellow and 1 of red, aiming is finished
 * after 3 seconds.
 */
#include "game/enemies/BossSniperAimState.h"

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"

namespace Kelvarin::Enemy {

namespace M = Engine::Math;
using Strandfire::BaseEnemyBehavior;

// One handle serves both stages, so this stops whichever timer is pending.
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
    delayedCase = timers.After(
        Target->YellowLaserAinimgDuration(), Engine::TimeBase::Game,
        [this] {
            isYellow = false;
            Target->MakeLaserRed();
            // Reuses the handle, so leaving during red cancels this timer too.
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
    // Once red starts, the boss holds its facing unless it may aim during that stage.
    if (isYellow || Target->CanAimDuringRedLaserStage()) Target->BlendRotationToTarget(M::Clamp(time.deltaTime * TurnRate, 0.0f, 1.0f));
    if (time.time - startAimingTime > LaserStartDelay) Target->AimLaser();
    // With the player dead, the state stays open even after both timers have run.
    if (isAimingFinished && !Target->IsPlayerDead()) InvokeOnFinished();
}

void BossSniperAimState::OnEnd() {
    Cancel();
    Target->DisableLaser();
    if (Engine::Animator* animator = Target->GetAnimator()) animator->SetBool(BaseEnemyBehavior::ANIMATOR_AIM_HASH, false);
}

}  // namespace Kelvarin::Enemy
