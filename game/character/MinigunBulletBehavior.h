#pragma once
// The minigun's bullet: straight and fast, put out by its first hit. An enemy hit shows "Minigun
// Hit", a wall "Minigun Wall Hit"; the trail is cleared either way (and on every new shot).
#include "engine/render/TrailRenderer.h"
#include "game/character/PlayerBulletBehavior.h"
#include "game/core/NamedParticle.h"

namespace Kelvarin::Strandfire {

class MinigunBulletBehavior : public PlayerBulletBehavior {
public:
    MinigunBulletBehavior() : MinigunBulletBehavior("Minigun Wall Hit") {}

    void Initialise(float damage, float speed, IEnemyTarget* currentTarget, float autoDisableTime,
                    bool autoDisableOnHit) override;
    void OnEnemyHitted(IEnemyTarget* enemy) override;
    void OnObstacleHitted() override;

protected:
    // A variant with its own wall burst.
    explicit MinigunBulletBehavior(std::string_view wallHitName) : wallHitParticle(wallHitName) {}
    void Awake() override;
    void ClearTrail();

private:
    Engine::TrailRenderer* trailRenderer = nullptr;
    NamedParticle hitParticle{"Minigun Hit"};
    NamedParticle wallHitParticle;
};

}  // namespace Kelvarin::Strandfire
