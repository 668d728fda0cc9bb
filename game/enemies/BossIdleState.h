#pragma once
// The bomber boss stands (the player is out of its sight). Set once on start; the machine
// restarts it every frame it stays chosen.
#include "game/enemies/BossBomberBehaviour.h"
#include "game/enemies/StateBehavior.h"

namespace Kelvarin::Enemy {

using BossBomber = Strandfire::BossBomberBehaviour;

class BossIdleState final : public StateBehavior<BossBomber> {
public:
    using StateBehavior::StateBehavior;
    void OnStart() override { Target->Idle(); }
};

}  // namespace Kelvarin::Enemy
