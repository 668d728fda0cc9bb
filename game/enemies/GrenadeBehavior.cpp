/*
 * Moves a grenade along a calculated arc, then hands it to the physics engine and sets off a
 * delayed blast. Throw() works out the speeds, the flight time and the marker tweens up front;
 * Update() then runs Step() until that time is used up, and Land() once. Land() starts the fuse
 * that calls Explode(), which deactivates the object before dealing damage. `flying` and `fuse`
 * show whether a throw is still pending, and OnDisable() clears both so that the object can be
 * thrown again.
 */
#include "game/enemies/GrenadeBehavior.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/IEnemyTarget.h"
#include "game/level/ActiveRoom.h"
#include "game/level/ILevelEnemy.h"

#include <cmath>

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;

// Needs an angle strictly between 0 and 90 degrees and a positive gravity. Six units at 45 degrees
// and gravity 150 give v = sqrt(900) = 30, a horizontal speed of about 21.2 and a flight of about
// 0.28 s. A zero distance gives zero speed, and the last test then returns 0 instead of dividing
// by it.
float GrenadeBehavior::FlightDuration(float distance, float angleDegrees, float gravityValue) {
    const float theta = angleDegrees * M::Deg2Rad;
    const float v = std::sqrt(distance / (std::sin(2.0f * theta) / gravityValue));
    const float horizontal = v * std::cos(theta);
    return horizontal > 0.0f ? distance / horizontal : 0.0f;
}

void GrenadeBehavior::Awake() {
    rb = GetGameObject().GetComponent<Engine::Rigidbody>();
    if (sphereRenderer != nullptr) sphereRenderer->GetGameObject().SetActive(false);
}

// Must come before Throw(), which reads all three values when it plans the arc and the marker.
void GrenadeBehavior::SetTuning(float angleDegrees, float gravityValue, float radius) {
    if (angleDegrees > 0.0f) angle = angleDegrees;
    if (gravityValue > 0.0f) gravity = gravityValue;
    if (radius > 0.0f) explosionRadius = radius;
}

void GrenadeBehavior::Throw(Engine::Vector3 startPosition, Engine::Vector3 targetPosition, float throwDamage) {
    Engine::Runtime& runtime = GetRuntime();
    GetGameObject().SetActive(true);
    damage = throwDamage;
    Engine::Random& rng = runtime.Rng();
    angularVelocity = {rng.Range(angularVelocityMin.x, angularVelocityMax.x),
                       rng.Range(angularVelocityMin.y, angularVelocityMax.y),
                       rng.Range(angularVelocityMin.z, angularVelocityMax.z)};
    GetTransform().SetPosition(startPosition);
    if (rb != nullptr) {
        // Step() writes the position itself during the flight, so the body must not be moved by
        // gravity or collisions until Land() releases it.
        rb->SetKinematic(true);
        rb->SetUseGravity(false);
    }
    const float distance = M::Distance(startPosition, targetPosition);
    // Points straight at the target, height difference included. Step() adds the rise and fall on
    // top, so the flight covers `distance` along this line.
    direction = M::Normalized(targetPosition - startPosition);
    const float theta = angle * M::Deg2Rad;
    // A throw at its own start position gets zero speed and zero duration, so the next Update()
    // with a positive time step lands it at once.
    const float v = distance > 0.0f ? std::sqrt(distance / (std::sin(2.0f * theta) / gravity)) : 0.0f;
    vx = v * std::cos(theta);
    vy = v * std::sin(theta);
    duration = vx > 0.0f ? distance / vx : 0.0f;
    elapsed = 0.0f;
    previous = startPosition;
    flying = true;
    landed = false;
    // A fuse left from an earlier throw of this object would otherwise explode it during the new
    // flight.
    runtime.Timers().Cancel(fuse);

    if (sphereRenderer != nullptr) {
        Engine::Transform& marker = sphereRenderer->GetTransform();
        sphereRenderer->GetGameObject().SetActive(true);
        sphereRenderer->SetColor("_BaseColor", startColor);
        marker.SetLocalScale(Engine::Vector3{0.0f});
        colorCase.Kill();
        scaleCase.Kill();
        Engine::MeshRenderer* look = sphereRenderer;
        // The colour change ends 0.5 s after the planned landing, the same delay as the fuse; the
        // growth ends 0.25 s sooner. The final scale is twice the radius, so a radius of 2.5 grows
        // to 5.
        colorCase = runtime.Tweens()
                        .ColorTo(startColor, endColor, duration + MarkerColorExtraSeconds,
                                 [look](const Engine::Color& c) { look->SetColor("_BaseColor", c); }, this)
                        .SetEase(easing);
        scaleCase = runtime.Tweens().Scale(marker, explosionRadius * 2.0f, duration + MarkerScaleExtraSeconds).SetEase(easing);
    }
}

void GrenadeBehavior::Update() {
    if (!flying) return;
    const float dt = GetRuntime().GetTime().deltaTime;
    // Land() divides by the time step, so a frame in which no game time passes must not get that
    // far.
    if (dt <= 0.0f) return;
    if (elapsed < duration) {
        Step(dt);
    } else {
        Land(dt);
    }
}

void GrenadeBehavior::Step(float dt) {
    Engine::Transform& t = GetTransform();
    // Kept for Land(), which derives the release velocity from the last move.
    previous = t.Position();
    // The vertical speed uses the time before this frame is added. With vy = 21.2 and gravity 150,
    // it is down to 6.2 after 0.1 s and negative soon after.
    t.SetPosition(previous + M::Up * ((vy - gravity * elapsed) * dt) + direction * (vx * dt));
    t.SetEulerAngles(t.EulerAngles() + angularVelocity * dt);
    elapsed += dt;
}

void GrenadeBehavior::Land(float dt) {
    flying = false;
    landed = true;
    if (rb != nullptr) {
        rb->SetKinematic(false);
        rb->SetUseGravity(true);
        // Carries the motion of the last step over to the loose body, so it rolls on instead of
        // stopping dead. The clamp works on each axis separately: 130 units/s along x becomes 100,
        // while the other axes keep their values.
        const Engine::Vector3 v = (GetTransform().Position() - previous) / dt;
        rb->SetVelocity({M::Clamp(v.x, -LandingVelocityLimit, LandingVelocityLimit),
                         M::Clamp(v.y, -LandingVelocityLimit, LandingVelocityLimit),
                         M::Clamp(v.z, -LandingVelocityLimit, LandingVelocityLimit)});
        rb->SetAngularVelocity(angularVelocity * M::Deg2Rad);
    }
    fuse = GetRuntime().Timers().After(FuseAfterLanding, Engine::TimeBase::Game, [this] { Explode(); }, this);
}

void GrenadeBehavior::Explode() {
    // The timer has fired, so the handle is dropped before SetActive(false) and OnDisable() has
    // nothing left to cancel.
    fuse = {};
    Engine::Runtime& runtime = GetRuntime();
    const Engine::Vector3 at = GetTransform().Position();
    ExplosionParticle.Play(runtime, at);
    ExplosionDecalParticle.Play(runtime, at, DecalScale, M::AngleAxis(-90.0f, M::Right));
    Engine::AudioSystem::Get(runtime).Play("explode", 1.0f);
    GetGameObject().SetActive(false);
    // Comparing squares avoids a root: a radius of 2.5 gives 6.25, and a target 2.4 away (5.76) is
    // hit. Damage does not fall off with distance.
    const float radiusSqr = explosionRadius * explosionRadius;
    if (CharacterBehaviour* character = CharacterBehaviour::Instance()) {
        if (!CharacterBehaviour::IsDead && M::SqrDistance(character->GetTransform().Position(), at) <= radiusSqr) {
            character->TakeDamage(damage);
        }
    }
    for (LevelSystem::ILevelEnemy* enemy : LevelSystem::ActiveRoom::GetAliveEnemies()) {
        auto* victim = dynamic_cast<IEnemyTarget*>(enemy);
        if (victim == nullptr) continue;
        const Engine::Vector3 position = victim->TargetTransform().Position();
        if (M::SqrDistance(position, at) > radiusSqr) continue;
        // The hit direction is flattened and points away from the blast centre.
        victim->TakeDamage(damage, at, M::Normalized(M::Flat(position - at)));
    }
}

void GrenadeBehavior::OnDisable() {
    colorCase.Kill();
    scaleCase.Kill();
    if (sphereRenderer != nullptr) sphereRenderer->GetGameObject().SetActive(false);
    // A grenade pulled back into its pool in mid-flight does not go off later.
    if (flying || fuse.IsValid()) {
        GetRuntime().Timers().Cancel(fuse);
        fuse = {};
        flying = false;
    }
}

}  // namespace Kelvarin::Strandfire
