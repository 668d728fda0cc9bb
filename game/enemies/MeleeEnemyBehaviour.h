#pragma once
// The bat enemy: chases the player and swings when in reach; the swing's Hit event hurts a
// player within `hitRadius`. Each swing slows it down for a moment (it walks, at
// slowDownSpeedMult of its speed), so a kiting player can break away.
#include "game/core/NamedParticle.h"
#include "game/enemies/BaseEnemyBehavior.h"

namespace Kelvarin::Strandfire {

class MeleeEnemyBehaviour final : public BaseEnemyBehavior {
public:
    static inline NamedParticle MeleeHitParticle{"Enemy Melee Hit"};
    static constexpr int ANIMATOR_ATTACK_HASH = Engine::AnimatorHash("Attack");

    // --- designer data
    Engine::Transform* hitParticlePosition = nullptr;

    void TakeDamage(float damage, Engine::Vector3 projectilePosition, Engine::Vector3 projectileDirection) override;
    void OnAnimatorCallback(EnemyCallbackType callback) override;
    void Attack() override;
    void ApplySlowDown();
    void DisableSlowDown();

    [[nodiscard]] bool IsHitting() const { return isHitting; }
    [[nodiscard]] bool IsSlowRunning() const { return isSlowRunning; }

protected:
    void FixedUpdate() override;

private:
    float slowRunningTimer = 0.0f;
    bool isHitting = false;
    bool isSlowRunning = false;
};

}  // namespace Kelvarin::Strandfire
