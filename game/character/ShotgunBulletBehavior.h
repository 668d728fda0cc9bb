#pragma once
// The shotgun's pellet: straight, put out by its first hit; an enemy it hits is stunned for a
// moment. It pops in through its separate look (`graphicsTransform`) so the collider keeps its
// size. "Shotgun Hit" on an enemy, "Shotgun Wall Hit" on a wall.
#include "engine/render/TrailRenderer.h"
#include "game/character/PlayerBulletBehavior.h"
#include "game/core/NamedParticle.h"

namespace Kelvarin::Strandfire {

class ShotgunBulletBehavior final : public PlayerBulletBehavior {
public:
    // Designer data: the pellet's look (the bullet itself without one). Kept by plain pointer:
    // the pool renews the object's handles on every shot.
    Engine::Transform* graphicsTransform = nullptr;

    static constexpr float StunSeconds = 0.1f;

    void Initialise(float damage, float speed, IEnemyTarget* currentTarget, float autoDisableTime,
                    bool autoDisableOnHit) override;
    void OnEnemyHitted(IEnemyTarget* enemy) override;
    void OnObstacleHitted() override;

protected:
    void Awake() override;
    [[nodiscard]] Engine::Transform& GraphicsTransform() override;

private:
    void ClearTrail();

    Engine::TrailRenderer* trailRenderer = nullptr;
    NamedParticle hitParticle{"Shotgun Hit"};
    NamedParticle wallHitParticle{"Shotgun Wall Hit"};
};

}  // namespace Kelvarin::Strandfire
