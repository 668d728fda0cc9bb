#pragma once
// The bomber boss's states. Hidden does nothing (the machine's transition watches the distance);
// Entering lasts until the boss has landed; Idle and Chasing set the agent once on start (the
// machine restarts them every frame they stay chosen); Hitting and Shooting start a kick or a
// volley and finish once the boss's cool-down has run out while the player is alive.
#include "game/enemies/BossBomberBehaviour.h"
#include "game/enemies/StateBehavior.h"

namespace Kelvarin::Enemy {

using BossBomber = Strandfire::BossBomberBehaviour;

class BossHiddenState final : public StateBehavior<BossBomber> {
public:
    using StateBehavior::StateBehavior;
};

class BossEnteringState final : public StateBehavior<BossBomber> {
public:
    using StateBehavior::StateBehavior;
    void OnStart() override;
    void OnEnd() override;

private:
    Engine::Subscription entered;
};

class BossIdleState final : public StateBehavior<BossBomber> {
public:
    using StateBehavior::StateBehavior;
    void OnStart() override { Target->Idle(); }
};

class BossChasingState final : public StateBehavior<BossBomber> {
public:
    using StateBehavior::StateBehavior;
    void OnStart() override { Target->ChasePlayer(); }
};

// A kick (Hitting) or a bomb volley (Shooting), then the cool-down.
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

class KikkingState final : public BossTimedAttackState {
public:
    using BossTimedAttackState::BossTimedAttackState;

protected:
    void Perform() override { Target->PerformKick(); }
};

class ShootingState final : public BossTimedAttackState {
public:
    using BossTimedAttackState::BossTimedAttackState;

protected:
    void Perform() override { Target->PerformHit(); }
};

}  // namespace Kelvarin::Enemy
