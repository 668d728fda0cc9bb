#pragma once
// Aims, then attacks once: the enemy holds still and turns towards the player, and after
// `aimDuration` it attacks. The state is finished at the attack's end event, or at the reload
// event for an enemy that reloads (CanReload).
#include "engine/core/Event.h"
#include "game/enemies/BaseEnemyBehavior.h"
#include "game/enemies/StateBehavior.h"

namespace Kelvarin::Enemy {

class AimAndAttackState final : public StateBehavior<Strandfire::BaseEnemyBehavior> {
public:
    static constexpr float TurnRate = 10.0f;  // of the way per second

    using StateBehavior::StateBehavior;
    void OnStart() override;
    void OnUpdate() override;
    void OnEnd() override;

    bool IsFinished = false;
    [[nodiscard]] bool HasAttacked() const { return hasAttacked; }

private:
    float nextAttackTime = 0.0f;
    bool hasAttacked = false;
    Engine::Subscription finishSubscription;
};

}  // namespace Kelvarin::Enemy
