#pragma once
// The rifleman's machine (see RiflemanStateMachine.h for its table).
#include "game/enemies/RiflemanStateMachine.h"

namespace Kelvarin::Strandfire {
class RifleEnemyBehavior;
}

namespace Kelvarin::Enemy {

enum class RifleState { Patrolling = 0, Following = 1, Attacking = 2, Fleeing = 3 };

class RifleStateMachine final : public RiflemanStateMachine<RifleState> {
public:
    Strandfire::RifleEnemyBehavior* enemy = nullptr;

protected:
    void Awake() override;
};

}  // namespace Kelvarin::Enemy
