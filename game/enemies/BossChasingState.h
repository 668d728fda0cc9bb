#pragma once
// The bomber boss runs at the player. The machine restarts it every frame it stays chosen, so
// the destination follows the player.
#include "game/enemies/BossBomberBehaviour.h"
#include "game/enemies/StateBehavior.h"

namespace Kelvarin::Enemy {

using BossBomber = Strandfire::BossBomberBehaviour;

class BossChasingState final : public StateBehavior<BossBomber> {
public:
    using StateBehavior::StateBehavior;
    void OnStart() override { Target->ChasePlayer(); }
};

}  // namespace Kelvarin::Enemy
