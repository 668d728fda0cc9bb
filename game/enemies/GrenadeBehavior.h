#pragma once
// One pooled grenade: thrown on a ballistic arc from the thrower to where the player stood,
// spinning, with a blast marker growing around it; it lands, rolls as a loose body for half a
// second and explodes, hurting the player and every living enemy of the room within the blast
// (its thrower included). A grenade in flight still explodes after its thrower died.
//
// Flight (launch angle theta, gravity g, distance d on a flat arc): v = sqrt(d / (sin 2theta / g)),
// vx = v cos theta, vy = v sin theta, flight time = d / vx. At the defaults (45 degrees, g = 150),
// ten units take 10 / (sqrt(1500) cos 45) ~ 0.37 s.
//
// The grenade template's root carries this behaviour, a Rigidbody and a solid SphereCollider
// (it bounces on the floor once it lands); `sphereRenderer` is the marker's MeshRenderer.
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/time/Ease.h"
#include "engine/time/TimerService.h"
#include "engine/time/TweenCase.h"
#include "game/core/NamedParticle.h"

#include <vector>

namespace Engine {
class MeshRenderer;
class Rigidbody;
}  // namespace Engine

namespace Kelvarin::Strandfire {

class GrenadeBehavior final : public Engine::Behaviour {
public:
    static inline NamedParticle ExplosionParticle{"Bomber Explosion"};
    static inline NamedParticle ExplosionDecalParticle{"Bomber Explosion Decal"};
    static constexpr float FuseAfterLanding = 0.5f;  // s
    static constexpr float LandingVelocityLimit = 100.0f;
    static constexpr float MarkerColorExtraSeconds = 0.5f;
    static constexpr float MarkerScaleExtraSeconds = 0.25f;
    static constexpr float DecalScale = 3.0f;

    // --- designer data
    float angle = 45.0f;     // launch angle, degrees
    float gravity = 150.0f;  // units/s^2 of the arc
    // Spin range: each axis uniform between the two vectors, degrees per second.
    Engine::Vector3 angularVelocityMin{-360.0f, -360.0f, -360.0f};
    Engine::Vector3 angularVelocityMax{360.0f, 360.0f, 360.0f};
    Engine::MeshRenderer* sphereRenderer = nullptr;
    float explosionRadius = 2.5f;
    Engine::Color startColor{1.0f, 0.55f, 0.2f, 0.15f};
    Engine::Color endColor{1.0f, 0.15f, 0.1f, 0.45f};
    Engine::Ease::Type easing = Engine::Ease::Type::QuadOut;

    // The flight time of a throw over `distance` units (the formula above).
    [[nodiscard]] static float FlightDuration(float distance, float angleDegrees, float gravityValue);

    // Overrides the template's tuning with the thrower's (a value <= 0 keeps the template's).
    void SetTuning(float angleDegrees, float gravityValue, float radius);
    void Throw(Engine::Vector3 startPosition, Engine::Vector3 targetPosition, float throwDamage);

    [[nodiscard]] float Duration() const { return duration; }
    [[nodiscard]] bool IsFlying() const { return flying; }
    [[nodiscard]] bool HasLanded() const { return landed; }
    [[nodiscard]] float Damage() const { return damage; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Step(float dt);
    void Land(float dt);
    void Explode();

    Engine::Rigidbody* rb = nullptr;
    Engine::Vector3 angularVelocity{0.0f};
    Engine::Vector3 direction{0.0f};
    Engine::Vector3 previous{0.0f};
    float vx = 0.0f;
    float vy = 0.0f;
    float duration = 0.0f;
    float elapsed = 0.0f;
    float damage = 0.0f;
    bool flying = false;
    bool landed = false;
    Engine::TimerHandle fuse;
    Engine::TweenCase colorCase;
    Engine::TweenCase scaleCase;
};

}  // namespace Kelvarin::Strandfire
