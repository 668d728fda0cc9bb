#pragma once
// One pooled enemy projectile: flies straight along its forward at `speed`, hurts the player
// character it touches and stops at obstacles; other enemies are not hit. It self-destroys
// (returns to its pool by deactivating) after `selfDestroyDistance` units (-1: never).
//
// The bullet template's root carries this behaviour, a trigger SphereCollider and a kinematic,
// continuous Rigidbody (swept each physics step, so a fast bullet never passes through a wall),
// and optionally a TrailRenderer.
#include "engine/core/Behaviour.h"
#include "game/core/NamedParticle.h"

#include <vector>

namespace Engine {
class TrailRenderer;
}

namespace Kelvarin::Strandfire {

class EnemyBulletBehavior : public Engine::Behaviour {
public:
    static inline NamedParticle PlayerHitParticle{"Shotgun Hit"};
    static inline NamedParticle WallHitParticle{"Shotgun Wall Hit"};
    static constexpr float NeverSelfDestroy = -1.0f;

    // Designer data (optional).
    Engine::TrailRenderer* trailRenderer = nullptr;

    // --- virtual slots, after the engine's own
    virtual void Initialise(float bulletDamage, float bulletSpeed, float selfDestroyAfter);

    [[nodiscard]] float Damage() const { return damage; }
    [[nodiscard]] float Speed() const { return speed; }
    [[nodiscard]] float SelfDestroyDistance() const { return selfDestroyDistance; }
    [[nodiscard]] float DistanceTraveled() const { return distanceTraveled; }
    // Returns the bullet to its pool.
    void SelfDestroy();

    // The bullets in flight right now (what a dodging player watches).
    [[nodiscard]] static const std::vector<EnemyBulletBehavior*>& InFlight() { return inFlight; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    float damage = 0.0f;
    float speed = 0.0f;
    float selfDestroyDistance = NeverSelfDestroy;
    float distanceTraveled = 0.0f;
    int playerLayer = -1;
    int obstacleLayer = -1;

private:
    static inline std::vector<EnemyBulletBehavior*> inFlight;
    float trailTime = 0.0f;
    bool trailPending = false;
};

}  // namespace Kelvarin::Strandfire
