#pragma once
// The bomber boss's kick (its Hitting state).
#include "game/enemies/BossTimedAttackState.h"

namespace Kelvarin::Enemy {

class KikkingState final : public BossTimedAttackState {
public:
    using BossTimedAttackState::BossTimedAttackState;

protected:
    void Perform() override { Target->PerformKick(); }
};

}  // namespace Kelvarin::Enemy
