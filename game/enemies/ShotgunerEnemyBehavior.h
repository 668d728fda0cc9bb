#pragma once
// The shotgunner: a short-range volley of `bulletsCount` pellets, the first straight at the
// player and the others fanned out between a quarter and a half of `spreadAngle` to either side;
// the pellets fly `attackDistance` + 10 units. The reload event only shows its particle.
#include "game/core/NamedParticle.h"
#include "game/enemies/BaseEnemyBehavior.h"

#include <string>

namespace Kelvarin::Strandfire {

class ShotgunerEnemyBehavior final : public BaseEnemyBehavior {
public:
    static constexpr int ANIMATOR_SHOOT_HASH = Engine::AnimatorHash("Shoot");
    static constexpr float ExtraPelletDistance = 10.0f;

    // --- designer data
    Engine::Transform* shootPoint = nullptr;
    std::string shootParticle;
    std::string reloadParticle;

    void Initialise() override;
    void OnAnimatorCallback(EnemyCallbackType callback) override;
    void Attack() override;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void FireVolley();

    NamedParticle shootBurst;
    NamedParticle reloadBurst;
};

}  // namespace Kelvarin::Strandfire
