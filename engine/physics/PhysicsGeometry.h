#pragma once
// Exact shape tests behind the physics world's queries and triggers (internal to the module).
// Shapes are in world space; rays take a unit direction.
#include "engine/math/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"

namespace Engine {

class Transform;

namespace PhysicsGeometry {

struct WorldShape {
    ColliderShape type = ColliderShape::Sphere;
    Vector3 center{0.0f};
    Quaternion rotation = Math::Identity();
    Vector3 halfExtents{0.0f};  // box
    float radius = 0.0f;        // sphere, capsule
    Vector3 segmentA{0.0f};     // capsule core, end to end without the caps
    Vector3 segmentB{0.0f};
    Bounds bounds;
};

// The collider's shape under `transform` as it stands now. False (and `out` untouched) when the
// transform holds non-finite values.
[[nodiscard]] bool Build(ColliderShape type, const Collider::LocalShape& local, Vector3 localCenter,
                         const Transform& transform, WorldShape& out);

// Radius of a sphere around the shape's centre that contains it.
[[nodiscard]] float BoundingRadius(const WorldShape& shape);

struct RayHit {
    float distance = 0.0f;
    Vector3 normal{0.0f};
};

// Where a ray enters the shape grown by `inflate` (0 for a plain ray, a sphere's radius for a
// sphere cast), within maxDistance. A ray that starts inside: no hit, unless `hitFromInside`, then
// a hit at distance 0 with the normal pointing back along the ray. A grown box has rounded edges
// and corners (the exact sphere-against-box sweep).
[[nodiscard]] bool RayCast(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance, float inflate,
                           bool hitFromInside, RayHit& hit);

// Distance from a point to the shape's surface (0 inside).
[[nodiscard]] float DistanceToPoint(const WorldShape& shape, Vector3 point);
// Whether two shapes touch or overlap.
[[nodiscard]] bool Overlap(const WorldShape& a, const WorldShape& b);

// Closest points of two segments; returns the squared distance.
[[nodiscard]] float SegmentSegmentSqr(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2);
[[nodiscard]] float PointSegmentSqr(Vector3 p, Vector3 a, Vector3 b);

}  // namespace PhysicsGeometry
}  // namespace Engine
