#pragma once
// A bomber boss attack that lasts the boss's HitCooldown: it starts the attack, then finishes on
// the first frame the cool-down has run out while the player is alive.
#include "game/enemies/BossBomberBehaviour.h"
#include "game/enemies/StateBehavior.h"

namespace Kelvarin::Enemy {

using BossBomber = Strandfire::BossBomberBehaviour;

class BossTimedAttackState : public StateBehavior<BossBomber> {
public:
    using StateBehavior::StateBehavior;
    void OnStart() override;
    void OnUpdate() override;

protected:
    virtual void Perform() = 0;

private:
    float endTime = 0.0f;
};

}  // namespace Kelvarin::Enemy
