#pragma once
// The pistol enemy: aims, fires one bullet along its facing on the shot's Hit event, and keeps
// its distance (flees a player who comes too close). With `canReload` the attack lasts until the
// reload event instead of the shot's end.
#include "game/core/NamedParticle.h"
#include "game/enemies/BaseEnemyBehavior.h"

#include <string>

namespace Kelvarin::Strandfire {

class RangeEnemyBehaviour final : public BaseEnemyBehavior {
public:
    static constexpr int ANIMATOR_SHOOT_HASH = Engine::AnimatorHash("Shoot");
    static constexpr float BulletSelfDestroyDistance = 200.0f;

    // --- designer data
    Engine::Transform* shootPointTransform = nullptr;
    std::string gunFireParticle;

    void Initialise() override;
    void TakeDamage(float damage, Engine::Vector3 projectilePosition, Engine::Vector3 projectileDirection) override;
    void OnAnimatorCallback(EnemyCallbackType callback) override;
    void Attack() override;
    [[nodiscard]] bool CanReload() const override { return stats.canReload; }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void Fire();

    NamedParticle gunFire;
};

}  // namespace Kelvarin::Strandfire
