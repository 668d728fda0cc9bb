/*
 * Holds a body's settings and the motion requested for it, while PhysicsWorld does the simulating.
 * Setting changes and enabling or disabling go through Changed(), which tells the world at once.
 * Velocities and forces do not: they are stored in fields, with velocityDirty marking a set
 * velocity and the pending sums collecting forces. Non-finite vectors are logged and dropped
 * before they can reach those fields.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

namespace Engine {

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    // Set before Changed(), so the world already sees the new state when it is notified.
    registered = true;
    Changed();
}

void Rigidbody::OnDisable() {
    registered = false;
    Changed();
}

void Rigidbody::Changed() {
    // Find() does not create a world; without one, only the fields change.
    if (PhysicsWorld* world = PhysicsWorld::Find(GetRuntime())) world->RigidbodyChanged(*this);
}

void Rigidbody::SetMass(float value) {
    if (!std::isfinite(value) || value <= 0.0f) {
        Log::ErrorF("[Physics]: rigidbody on '{}' got mass {}; keeps {}", GetGameObject().Name(), value, mass);
        return;
    }
    mass = value;
    Changed();
}

void Rigidbody::SetKinematic(bool value) {
    if (kinematic == value) return;
    kinematic = value;
    Changed();
}

void Rigidbody::SetUseGravity(bool value) {
    if (useGravity == value) return;
    useGravity = value;
    Changed();
}

void Rigidbody::SetDrag(float value) {
    // Negative, NaN and infinite values become zero drag without a log line, whereas SetMass keeps
    // the old value.
    drag = std::isfinite(value) && value > 0.0f ? value : 0.0f;
    Changed();
}

void Rigidbody::SetAngularDrag(float value) {
    angularDrag = std::isfinite(value) && value > 0.0f ? value : 0.0f;
    Changed();
}

void Rigidbody::SetContinuous(bool value) {
    if (continuous == value) return;
    continuous = value;
    Changed();
}

void Rigidbody::SetVelocity(Vector3 value) {
    if (!Math::IsFinite(value)) {
        Log::ErrorF("[Physics]: rigidbody on '{}' got a non-finite velocity; ignored", GetGameObject().Name());
        return;
    }
    velocity = value;
    velocityDirty = true;
}

void Rigidbody::SetAngularVelocity(Vector3 value) {
    if (!Math::IsFinite(value)) {
        Log::ErrorF("[Physics]: rigidbody on '{}' got a non-finite angular velocity; ignored", GetGameObject().Name());
        return;
    }
    angularVelocity = value;
    velocityDirty = true;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (kinematic || !IsActiveAndEnabled()) return;
    if (!Math::IsFinite(force)) {
        Log::ErrorF("[Physics]: rigidbody on '{}' got a non-finite force; ignored", GetGameObject().Name());
        return;
    }
    // Calls add up. The mass-free modes are multiplied by the mass at the time of the call, so a
    // later SetMass does not rescale them: with mass 2, an Acceleration of 3 adds 6 to
    // pendingForce.
    switch (mode) {
    case ForceMode::Force: pendingForce += force; break;
    case ForceMode::Acceleration: pendingForce += force * mass; break;
    case ForceMode::Impulse: pendingImpulse += force; break;
    case ForceMode::VelocityChange: pendingImpulse += force * mass; break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (kinematic || !IsActiveAndEnabled()) return;
    if (!Math::IsFinite(torque)) {
        Log::ErrorF("[Physics]: rigidbody on '{}' got a non-finite torque; ignored", GetGameObject().Name());
        return;
    }
    // Torques act through the body's inertia; the mass-free modes scale by mass as an
    // approximation (uniform density).
    switch (mode) {
    case ForceMode::Force: pendingTorque += torque; break;
    case ForceMode::Acceleration: pendingTorque += torque * mass; break;
    case ForceMode::Impulse: pendingAngularImpulse += torque; break;
    case ForceMode::VelocityChange: pendingAngularImpulse += torque * mass; break;
    }
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier, ForceMode mode) {
    if (kinematic || !IsActiveAndEnabled()) return;
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) || !Math::IsFinite(position)) {
        Log::ErrorF("[Physics]: explosion on '{}' got non-finite values; ignored", GetGameObject().Name());
        return;
    }
    if (radius <= 0.0f) return;
    const Vector3 centre = WorldCenterOfMass();
    const float distance = Math::Distance(centre, position);
    if (distance >= radius) return;
    // Lowering the source by upwardsModifier tilts the push upwards; the falloff still uses the
    // distance to the real position.
    Vector3 direction = centre - (position - Vector3(0.0f, upwardsModifier, 0.0f));
    direction = Math::Normalized(direction);
    // A unit vector gives 1 here, so only a failed normalisation, with the source on the centre,
    // falls back to straight up.
    if (glm::dot(direction, direction) < 0.5f) direction = Math::Up;
    // Linear falloff: force 100, radius 10 and distance 4 give 60, reaching zero at the radius.
    AddForce(direction * (force * (1.0f - distance / radius)), mode);
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    // The first enabled non-trigger collider in component order decides; several are not averaged,
    // and colliders on child objects are not searched.
    for (const auto& c : GetGameObject().Components()) {
        const auto* collider = dynamic_cast<const Collider*>(c.get());
        if (collider != nullptr && collider->IsEnabled() && !collider->IsTrigger()) {
            return GetTransform().TransformPoint(collider->Center());
        }
    }
    return GetTransform().Position();
}

}  // namespace Engine
