#pragma once
// One attack: starts it (the enemy's Attack) and keeps the enemy facing the player until the
// attack's end event. The state listens to that event for its whole life and heeds it only while
// it runs, so a new attack subscribes nothing (no allocation per attack).
#include "engine/core/Event.h"
#include "game/enemies/BaseEnemyBehavior.h"
#include "game/enemies/StateBehavior.h"

namespace Kelvarin::Enemy {

class AttackingState final : public StateBehavior<Strandfire::BaseEnemyBehavior> {
public:
    explicit AttackingState(Strandfire::BaseEnemyBehavior& enemy);
    void OnStart() override;
    void OnUpdate() override { Target->LookAtTarget(); }
    void OnEnd() override { running = false; }

    bool IsFinished = false;

private:
    bool running = false;
    Engine::Subscription attackFinished;
};

}  // namespace Kelvarin::Enemy
