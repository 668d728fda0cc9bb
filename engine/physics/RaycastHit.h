#pragma once
// What a query hit, and whether trigger colliders count for a query.
#include "engine/math/Math.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

// UseGlobal follows PhysicsWorld::QueriesHitTriggers() (true unless changed: the game's rays hit
// enemy capsules, which are triggers).
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;  // valid until the collider's object is destroyed
    Vector3 point{0.0f};           // world space
    Vector3 normal{0.0f};          // unit, on the collider's surface, facing the ray
    float distance = 0.0f;         // from the origin along the unit direction

    [[nodiscard]] Transform& GetTransform() const;
    [[nodiscard]] Rigidbody* GetRigidbody() const;
};

}  // namespace Engine
