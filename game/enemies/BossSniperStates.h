#pragma once
// The sniper boss's three states, run in a loop by BossSniperStateMachine:
//   ChangingPosition: walks to the next of its positions (point 1 first, wrapping to 0) and
//     finishes there (or where the agent comes to rest short of it) while the player is alive.
//   Aiming: yellow laser for YellowLaserAinimgDuration (turning to the player), red for
//     RedLaserAimingDuration (turning only with CanAimDuringRedLaserStage); the bounce path is
//     laid every frame from LaserStartDelay on; finishes when the red time is over.
//   Shooting: the shot clip; finishes on the boss's OnAttackFinished.
#include "engine/core/Event.h"
#include "engine/time/TimerService.h"
#include "game/enemies/BossSniperBehavior.h"
#include "game/enemies/StateBehavior.h"

namespace Kelvarin::Enemy {

using BossSniper = Strandfire::BossSniperBehavior;

class BossSniperChangingPositionState final : public StateBehavior<BossSniper> {
public:
    static constexpr float ArriveDistance = 1.0f;
    static constexpr float StallSpeed = 0.05f;   // units/s: the agent has come to rest
    static constexpr float StallSeconds = 1.0f;  // at rest this long short of the point: arrived

    using StateBehavior::StateBehavior;
    void OnStart() override;
    void OnUpdate() override;
    void OnEnd() override;

    [[nodiscard]] int PositionId() const { return positionId; }
    [[nodiscard]] Engine::Vector3 NextPosition() const { return nextPosition; }

private:
    int positionId = 0;
    Engine::Vector3 nextPosition{0.0f};
    bool hasPosition = false;
    float stalledSeconds = 0.0f;
};

class BossSniperAimState final : public StateBehavior<BossSniper> {
public:
    static constexpr float TurnRate = 5.0f;          // of the way per second
    static constexpr float LaserStartDelay = 0.25f;  // s before the laser is laid

    using StateBehavior::StateBehavior;
    void OnStart() override;
    void OnUpdate() override;
    void OnEnd() override;

    [[nodiscard]] bool IsYellow() const { return isYellow; }
    [[nodiscard]] bool IsAimingFinished() const { return isAimingFinished; }

private:
    void Cancel();

    bool isYellow = true;
    Engine::TimerHandle delayedCase;
    float startAimingTime = 0.0f;
    bool isAimingFinished = false;
};

class BossSniperAttackState final : public StateBehavior<BossSniper> {
public:
    using StateBehavior::StateBehavior;
    void OnStart() override;
    void OnEnd() override;

private:
    Engine::Subscription attackFinished;
};

}  // namespace Kelvarin::Enemy
