#pragma once
// The bomber boss's machine (d: distance to the player; V: the boss's vision range):
//   Hidden:   every frame, d < EnterDistance: Enter() -> Entering.
//   Idle, Chasing (every frame) and Entering, Hitting, Shooting (when they finish) try, in order:
//     d > V -> Idle; d < kickDistance -> Hitting; attackDistanceMin < d <= attackDistanceMax ->
//     Shooting; else -> Chasing.
// Idle and Chasing therefore restart every frame they stay chosen (the chase follows the player).
#include "game/enemies/AbstractStateMachine.h"

namespace Kelvarin::Strandfire {
class BossBomberBehaviour;
}

namespace Kelvarin::Enemy {

enum class BossState { Hidden = 0, Entering = 1, Idle = 2, Chasing = 3, Shooting = 4, Hitting = 5 };

class BossStateMachine final : public AbstractStateMachine<BossState> {
public:
    Strandfire::BossBomberBehaviour* enemy = nullptr;

protected:
    void Awake() override;
};

}  // namespace Kelvarin::Enemy
