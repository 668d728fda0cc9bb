#pragma once
// The bomber boss's bomb volley (its Shooting state).
#include "game/enemies/BossTimedAttackState.h"

namespace Kelvarin::Enemy {

class ShootingState final : public BossTimedAttackState {
public:
    using BossTimedAttackState::BossTimedAttackState;

protected:
    void Perform() override { Target->PerformHit(); }
};

}  // namespace Kelvarin::Enemy
