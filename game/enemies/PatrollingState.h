#pragma once
// Walks the enemy's patrol points in a loop at patrolling speed, idling `patrollingIdleDuration`
// at each point. An enemy that starts within reach of its first point, or has a single point,
// stands still instead.
#include "engine/time/TimerService.h"
#include "game/enemies/BaseEnemyBehavior.h"
#include "game/enemies/StateBehavior.h"

namespace Kelvarin::Enemy {

class PatrollingState final : public StateBehavior<Strandfire::BaseEnemyBehavior> {
public:
    static constexpr float PointReach = 1.0f;

    using StateBehavior::StateBehavior;
    void OnStart() override;
    void OnUpdate() override;
    void OnEnd() override;

    [[nodiscard]] bool IsStationary() const { return isStationary; }
    [[nodiscard]] int PointId() const { return pointId; }

private:
    void CancelIdle();

    bool isStationary = false;
    int pointId = 0;
    bool idling = false;
    Engine::TimerHandle idleCase;
};

}  // namespace Kelvarin::Enemy
