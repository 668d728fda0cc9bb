#pragma once
// One attack: starts it (the enemy's Attack) and keeps the enemy facing the player until the
// attack's end event.
#include "engine/core/Event.h"
#include "game/enemies/BaseEnemyBehavior.h"
#include "game/enemies/StateBehavior.h"

namespace Kelvarin::Enemy {

class AttackingState final : public StateBehavior<Strandfire::BaseEnemyBehavior> {
public:
    using StateBehavior::StateBehavior;
    void OnStart() override;
    void OnUpdate() override { Target->LookAtTarget(); }
    void OnEnd() override { attackFinished.Reset(); }

    bool IsFinished = false;

private:
    Engine::Subscription attackFinished;
};

}  // namespace Kelvarin::Enemy
