#pragma once
// The sniper's warning before its shot: the laser shows yellow for `yellowAimingDuration` while
// the sniper turns towards the player, then red for `redAimingDuration` (turning on only without
// `isRedStatic`), then the state finishes and the aim-and-attack that follows fires.
#include "engine/time/TimerService.h"
#include "game/enemies/SniperEnemyBehavior.h"
#include "game/enemies/StateBehavior.h"

namespace Kelvarin::Enemy {

class SniperAimState final : public StateBehavior<Strandfire::SniperEnemyBehavior> {
public:
    static constexpr float TurnRate = 5.0f;           // of the way per second
    static constexpr float LaserStartDelay = 0.25f;   // s before the laser is placed

    explicit SniperAimState(Strandfire::SniperEnemyBehavior& sniper) : StateBehavior(sniper), enemy(&sniper) {}
    void OnStart() override;
    void OnUpdate() override;
    void OnEnd() override;

    [[nodiscard]] bool IsYellow() const { return isYellow; }

private:
    void Cancel();

    Strandfire::SniperEnemyBehavior* enemy;
    bool isYellow = true;
    Engine::TimerHandle delayedCase;
    float startAimingTime = 0.0f;
};

}  // namespace Kelvarin::Enemy
