#pragma once
// The cowboy's machine: the rifleman's table (RiflemanStateMachine.h), its attack being both shots.
#include "game/enemies/RiflemanStateMachine.h"

namespace Kelvarin::Strandfire {
class CowboyEnemyBehavior;
}

namespace Kelvarin::Enemy {

enum class CowboyState { Patrolling = 0, Following = 1, Attacking = 2, Fleeing = 3 };

class CowboyStateMachine final : public RiflemanStateMachine<CowboyState> {
public:
    Strandfire::CowboyEnemyBehavior* enemy = nullptr;

protected:
    void Awake() override;
};

}  // namespace Kelvarin::Enemy
