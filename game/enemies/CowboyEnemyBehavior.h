#pragma once
// The cowboy: two revolvers, one shot from each hand per attack (the RightHit and LeftHit events),
// each bullet aimed at where the player stands, level with the gun.
#include "game/core/NamedParticle.h"
#include "game/enemies/BaseEnemyBehavior.h"

#include <string>

namespace Kelvarin::Strandfire {

class CowboyEnemyBehavior final : public BaseEnemyBehavior {
public:
    static constexpr int ANIMATOR_SHOOT_HASH = Engine::AnimatorHash("Shoot");
    static constexpr float BulletSelfDestroyDistance = 200.0f;

    // --- designer data
    Engine::Transform* leftShootPoint = nullptr;
    Engine::Transform* rightShootPoint = nullptr;
    std::string leftGunFireParticle;
    std::string rightGunFireParticle;

    void Initialise() override;
    void OnAnimatorCallback(EnemyCallbackType callback) override;
    void Attack() override;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void Fire(Engine::Transform& shootPoint, NamedParticle& particle);

    NamedParticle leftGunFire;
    NamedParticle rightGunFire;
};

}  // namespace Kelvarin::Strandfire
