/*
 * Runs the aim as two chained timers, where the callback of the yellow stage arms the red one.
 * Since delayedCase holds whichever timer is pending, one Cancel stops the sequence at either
 * stage. Meanwhile OnUpdate turns the sniper and places the laser.
 */
#include "game/enemies/SniperAimState.h"

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"

namespace Kelvarin::Enemy {

using Strandfire::BaseEnemyBehavior;

void SniperAimState::Cancel() {
    enemy->GetRuntime().Timers().Cancel(delayedCase);
    delayedCase = {};
}

void SniperAimState::OnStart() {
    Engine::TimerService& timers = enemy->GetRuntime().Timers();
    Cancel();
    isYellow = true;
    enemy->EnableLaser();
    delayedCase = timers.After(
        enemy->Stats().yellowAimingDuration, Engine::TimeBase::Game,
        [this] {
            isYellow = false;
            enemy->MakeLaserRed();
            delayedCase = enemy->GetRuntime().Timers().After(
                enemy->Stats().redAimingDuration, Engine::TimeBase::Game,
                [this] {
                    // The handle is cleared before the notification, which may end this state and
                    // so run Cancel through OnEnd.
                    delayedCase = {};
                    InvokeOnFinished();
                },
                enemy);
        },
        enemy);
    startAimingTime = enemy->GetRuntime().GetTime().time;
    if (Engine::Animator* animator = enemy->GetAnimator()) animator->SetBool(BaseEnemyBehavior::ANIMATOR_AIM_HASH, true);
}

void SniperAimState::OnUpdate() {
    const Engine::TimeState& time = enemy->GetRuntime().GetTime();
    // The step is a fraction of the remaining turn: a frame of 0.02 s gives 0.02 * 5 = 0.1.
    if (isYellow || !enemy->Stats().isRedStatic) enemy->BlendRotationToTarget(time.deltaTime * TurnRate);
    if (time.time - startAimingTime > LaserStartDelay) enemy->AimLaser();
}

void SniperAimState::OnEnd() {
    Cancel();
    enemy->DisableLaser();
    if (Engine::Animator* animator = enemy->GetAnimator()) animator->SetBool(BaseEnemyBehavior::ANIMATOR_AIM_HASH, false);
}

}  // namespace Kelvarin::Enemy
