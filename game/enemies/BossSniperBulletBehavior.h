#pragma once
// The sniper boss's bullet: it follows the laser's bounce path point by point (walls do not stop
// it; it turns at each bounce) and vanishes at the path's end, hurting a player it touches there. Only the player character stops
// it. Given no path (the aim ended before the laser was laid), it flies straight along its
// forward like any enemy bullet, stopping at obstacles.
#include "game/core/NamedParticle.h"
#include "game/enemies/EnemyBulletBehavior.h"

#include <vector>

namespace Engine {
class Collider;
class SphereCollider;
}  // namespace Engine

namespace Kelvarin::Strandfire {

class BossSniperBulletBehavior final : public EnemyBulletBehavior {
public:
    static inline NamedParticle BounceParticle{"Minigun Wall Hit"};

    void InitialiseBullet(float bulletDamage, float bulletSpeed, float selfDestroyAfter,
                          const std::vector<Engine::Vector3>& path);

    [[nodiscard]] const std::vector<Engine::Vector3>& HitPoints() const { return hitPoints; }
    [[nodiscard]] size_t NextHitPointId() const { return nextHitPointId; }

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void HitPlayerAt(Engine::Vector3 point);

    Engine::SphereCollider* sphere = nullptr;
    std::vector<Engine::Collider*> overlaps;  // reused
    std::vector<Engine::Vector3> hitPoints;
    size_t nextHitPointId = 0;
};

}  // namespace Kelvarin::Strandfire
