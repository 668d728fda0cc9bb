#pragma once
// The sniper boss's aim: yellow laser for YellowLaserAinimgDuration (turning to the player), red
// for RedLaserAimingDuration (turning only with CanAimDuringRedLaserStage); the bounce path is
// laid every frame from LaserStartDelay on; finishes when the red time is over.
#include "engine/time/TimerService.h"
#include "game/enemies/BossSniperBehavior.h"
#include "game/enemies/StateBehavior.h"

namespace Kelvarin::Enemy {

using BossSniper = Strandfire::BossSniperBehavior;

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

}  // namespace Kelvarin::Enemy
