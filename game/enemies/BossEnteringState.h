#pragma once
// The bomber boss's entrance: finishes when the boss raises OnEntered (the end of its landing).
#include "engine/core/Event.h"
#include "game/enemies/BossBomberBehaviour.h"
#include "game/enemies/StateBehavior.h"

namespace Kelvarin::Enemy {

using BossBomber = Strandfire::BossBomberBehaviour;

class BossEnteringState final : public StateBehavior<BossBomber> {
public:
    using StateBehavior::StateBehavior;
    void OnStart() override;
    void OnEnd() override;

private:
    Engine::Subscription entered;
};

}  // namespace Kelvarin::Enemy
