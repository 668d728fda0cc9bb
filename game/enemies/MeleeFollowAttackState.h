#pragma once
// The melee enemy's only fighting state: it chases the player (re-planning when the player moved
// more than 0.1) and swings whenever the player is in attack range and no swing is running. It
// keeps chasing while it swings.
#include "engine/core/Event.h"
#include "game/enemies/MeleeEnemyBehaviour.h"
#include "game/enemies/StateBehavior.h"

namespace Kelvarin::Enemy {

class MeleeFollowAttackState final : public StateBehavior<Strandfire::MeleeEnemyBehaviour> {
public:
    static constexpr int ANIMATOR_SPEED_HASH = Engine::AnimatorHash("Movement Speed");
    static constexpr float ReplanDistance = 0.1f;

    explicit MeleeFollowAttackState(Strandfire::MeleeEnemyBehaviour& enemy);
    void OnStart() override;
    void OnUpdate() override;
    void OnEnd() override;

    [[nodiscard]] bool IsAttacking() const { return isAttacking; }

private:
    Engine::Vector3 cachedTargetPos{0.0f};
    bool isSlowed = false;
    bool isAttacking = false;
    bool waitsForSwing = false;  // subscribed, in the sense of the swing it started
    Engine::Subscription attackFinished;
};

}  // namespace Kelvarin::Enemy
