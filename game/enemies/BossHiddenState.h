#pragma once
// The bomber boss before its entrance: nothing happens here; the machine's transition watches
// the distance to the player.
#include "game/enemies/BossBomberBehaviour.h"
#include "game/enemies/StateBehavior.h"

namespace Kelvarin::Enemy {

using BossBomber = Strandfire::BossBomberBehaviour;

class BossHiddenState final : public StateBehavior<BossBomber> {
public:
    using StateBehavior::StateBehavior;
};

}  // namespace Kelvarin::Enemy
