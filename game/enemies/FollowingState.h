#pragma once
// Runs after the player: re-plans when the player moved more than half a unit, at running speed,
// or at patrolling speed while the enemy walks (a melee enemy slowed after a swing).
#include "game/enemies/BaseEnemyBehavior.h"
#include "game/enemies/StateBehavior.h"

namespace Kelvarin::Enemy {

class FollowingState final : public StateBehavior<Strandfire::BaseEnemyBehavior> {
public:
    static constexpr float ReplanDistance = 0.5f;

    using StateBehavior::StateBehavior;
    void OnStart() override;
    void OnUpdate() override;
    void OnEnd() override;

private:
    void ApplySpeed();

    Engine::Vector3 cachedTargetPos{0.0f};
    bool isSlowed = false;
};

}  // namespace Kelvarin::Enemy
