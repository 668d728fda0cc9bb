#pragma once
// Collider: a shape on a GameObject that queries hit and triggers report. The shape follows the
// object's Transform (position, rotation and lossy scale) and uses the object's layer.
//
// How a collider takes part in the world:
//   - It is in the world while it is enabled and its object is active in the hierarchy
//     (registered in OnEnable, removed in OnDisable). Disabled colliders and inactive objects
//     are never hit by queries and never report triggers.
//   - Without a Rigidbody on its object it is static; with a kinematic Rigidbody it is kinematic;
//     with a dynamic Rigidbody its first solid collider is the simulated body (see Rigidbody.h).
//     Moving the Transform of a static or kinematic collider moves it in the world at the next
//     physics step (or query). Kinematic and static colliders push nothing.
//   - A collider whose object has a kinematic Rigidbody with SetContinuous(true) is swept (the
//     game's bullets): it is not kept in the broadphase; each step the world sweeps a sphere
//     (the collider's bounding sphere) from its last position to its new one and reports
//     triggers for what the path crosses, up to the first solid collider on the way, so a fast
//     bullet never passes through a thin wall. Queries never hit swept colliders.
//
// Trigger rule: a pair reports OnTriggerEnter / OnTriggerStay / OnTriggerExit when at least one
// of the two colliders is a trigger, their layers interact in the layer table, they belong to
// different objects, and their shapes overlap. No Rigidbody is needed on either side (unlike some
// engines): a trigger zone next to a wall reports it, and a bullet without a body still hits.
// After each physics step the world raises, in this order, every Exit, then every Enter, then
// every Stay of that step; within each group pairs are ordered by the colliders' Id() (creation
// order), and each event goes first to the lower-Id collider's object, then to the other's.
// Enter comes on the step that first sees the overlap (also for an object created inside a
// trigger); Stay from the following step on.
// Callbacks reach every Behaviour of the collider's own object that is enabled, active and not
// being destroyed.
//
// When a collider leaves the world (disabled, object deactivated or destroyed), its pairs end at
// once: OnTriggerExit is raised immediately,
// inside OnDisable, to both objects; the side that is being deactivated or destroyed has no
// active behaviours left, so in practice only the other side hears it. A pair that ends because
// the shapes part, the trigger flag is cleared or a layer changes reports Exit at the next step.
//
// Degenerate shapes (radius <= 0, negative or zero size, non-finite values) log an error and use
// a tiny positive size instead; a Transform with a non-finite position is not synced (logged once).
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/Bounds.h"

#include <cstdint>

namespace Engine {

class Rigidbody;
class PhysicsWorld;

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
public:
    ~Collider() override;

    // Shape centre in the object's local space.
    [[nodiscard]] Vector3 Center() const { return center; }
    void SetCenter(Vector3 value);
    // A trigger reports overlaps and stops nothing; switchable at run time.
    [[nodiscard]] bool IsTrigger() const { return trigger; }
    void SetTrigger(bool value);
    [[nodiscard]] ColliderShape Shape() const { return shape; }
    // World-space box around the shape as the Transform stands now (also while disabled).
    [[nodiscard]] Bounds WorldBounds() const;
    // The Rigidbody on this collider's object, if any (may be null).
    [[nodiscard]] Rigidbody* AttachedRigidbody() const;
    // Creation order, unique for the process; orders trigger events.
    [[nodiscard]] std::uint64_t Id() const { return id; }
    // In the physics world now (enabled and active).
    [[nodiscard]] bool IsInWorld() const { return worldSlot >= 0; }

    // Shape parameters in local units before the Transform's scale, for the world's use.
    struct LocalShape {
        Vector3 size{1.0f};   // box
        float radius = 0.5f;  // sphere, capsule
        float height = 2.0f;  // capsule, end to end
        int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
    };
    [[nodiscard]] const LocalShape& Local() const { return local; }

protected:
    explicit Collider(ColliderShape colliderShape);
    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call this after changing the local shape.
    void ShapeChanged();
    // Validates a radius or length: non-finite or <= 0 logs an error and gives MinimumSize.
    [[nodiscard]] float CheckedLength(float value, const char* what) const;

    static constexpr float MinimumSize = 1e-3f;
    LocalShape local;

private:
    friend class PhysicsWorld;

    ColliderShape shape;
    Vector3 center{0.0f};
    bool trigger = false;
    std::uint64_t id;
    int worldSlot = -1;        // record in the world while registered
    PhysicsWorld* world = nullptr;
};

}  // namespace Engine
