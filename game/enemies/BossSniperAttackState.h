#pragma once
// The sniper boss's shot: the clip's trigger on start; finishes on the boss's OnAttackFinished.
#include "engine/core/Event.h"
#include "game/enemies/BossSniperBehavior.h"
#include "game/enemies/StateBehavior.h"

namespace Kelvarin::Enemy {

using BossSniper = Strandfire::BossSniperBehavior;

class BossSniperAttackState final : public StateBehavior<BossSniper> {
public:
    using StateBehavior::StateBehavior;
    void OnStart() override;
    void OnEnd() override;

private:
    Engine::Subscription attackFinished;
};

}  // namespace Kelvarin::Enemy
