#pragma once
// Aims, then attacks once: the enemy holds still and turns towards the player, and after
// `aimDuration` it attacks. The state is finished at the attack's end event, or at the reload
// event for an enemy that reloads (CanReload). Both events are listened to for the state's whole
// life and heeded only while it runs (no allocation per attack).
#include "engine/core/Event.h"
#include "game/enemies/BaseEnemyBehavior.h"
#include "game/enemies/StateBehavior.h"

namespace Kelvarin::Enemy {

class AimAndAttackState final : public StateBehavior<Strandfire::BaseEnemyBehavior> {
public:
    static constexpr float TurnRate = 10.0f;  // of the way per second

    explicit AimAndAttackState(Strandfire::BaseEnemyBehavior& enemy);
    void OnStart() override;
    void OnUpdate() override;
    void OnEnd() override;

    bool IsFinished = false;
    [[nodiscard]] bool HasAttacked() const { return hasAttacked; }

private:
    float nextAttackTime = 0.0f;
    bool hasAttacked = false;
    bool running = false;
    bool waitsForReload = false;
    Engine::Subscription attackFinished;
    Engine::Subscription reloadFinished;
};

}  // namespace Kelvarin::Enemy
