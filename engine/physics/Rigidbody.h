#pragma once
// Rigidbody: makes the colliders of its object a body.
//   Dynamic (not kinematic): simulated. Its first enabled solid collider is the body's shape;
//     gravity, velocities and forces apply; after each step the pose is written to the Transform.
//     Setting the Transform teleports the body (velocities are kept). It collides with static
//     colliders and other dynamic bodies, never with kinematic ones (a dying enemy's own capsule
//     does not push its ragdoll parts). The object's other colliders follow its Transform.
//   Kinematic: moved only by its Transform; pushes nothing; velocities and forces are ignored.
//     With SetContinuous(true) its colliders are swept each step instead of kept in the
//     broadphase (fast bullets, see Collider.h).
// The Rigidbody takes part while enabled and its object is active; otherwise the colliders of
// the object are static.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,          // mass * distance / s^2, applied over the next step
    Acceleration,   // distance / s^2, over the next step, mass ignored
    Impulse,        // mass * distance / s, at once
    VelocityChange  // distance / s, at once, mass ignored
};

class Rigidbody final : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    [[nodiscard]] float Mass() const { return mass; }
    // Values <= 0 or not finite log an error and are ignored.
    void SetMass(float value);
    [[nodiscard]] bool IsKinematic() const { return kinematic; }
    void SetKinematic(bool value);
    [[nodiscard]] bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    // Linear and angular damping per second (0 = none).
    [[nodiscard]] float Drag() const { return drag; }
    void SetDrag(float value);
    [[nodiscard]] float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);
    // Kinematic: swept collision for fast movers. Dynamic: continuous collision against statics.
    [[nodiscard]] bool IsContinuous() const { return continuous; }
    void SetContinuous(bool value);

    // World units per second; radians per second. Read back after each step when dynamic.
    [[nodiscard]] Vector3 Velocity() const { return velocity; }
    void SetVelocity(Vector3 value);
    [[nodiscard]] Vector3 AngularVelocity() const { return angularVelocity; }
    void SetAngularVelocity(Vector3 value);

    // Forces and impulses act on dynamic bodies only (ignored while kinematic or inactive).
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A push away from `position`: along (centre of mass - position), with magnitude
    // force * (1 - distance / radius), nothing at or beyond `radius`. `upwardsModifier` moves
    // the explosion point down by that much for the direction (lifts the body). At the very
    // centre the push goes straight up.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // The body's centre in world space: its shape collider's centre, else the object's position.
    [[nodiscard]] Vector3 WorldCenterOfMass() const;
    // True while the world simulates this body (dynamic, enabled, with a solid collider).
    [[nodiscard]] bool IsSimulated() const { return simulated; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed();  // tells the world to rebuild this body's objects

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool kinematic = false;
    bool useGravity = true;
    bool continuous = false;
    bool registered = false;
    bool simulated = false;
    Vector3 velocity{0.0f};
    Vector3 angularVelocity{0.0f};
    // Accumulated until the next step, then handed to the simulation.
    Vector3 pendingForce{0.0f};
    Vector3 pendingTorque{0.0f};
    Vector3 pendingImpulse{0.0f};
    Vector3 pendingAngularImpulse{0.0f};
    bool velocityDirty = false;
};

}  // namespace Engine
