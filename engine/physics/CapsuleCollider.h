#pragma once
// A capsule collider along one local axis. Height is end to end (caps included); a height below
// twice the radius gives a sphere. World size: the height scales with the axis's scale, the
// radius with the larger of the other two.
#include "engine/physics/Collider.h"

namespace Engine {

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    [[nodiscard]] float Radius() const { return local.radius; }
    [[nodiscard]] float Height() const { return local.height; }
    // 0 = x, 1 = y (default), 2 = z.
    [[nodiscard]] int Direction() const { return local.direction; }
    void SetRadius(float value);
    // A negative or non-finite height logs an error; 0 is allowed (a sphere).
    void SetHeight(float value);
    // Values outside 0..2 log an error and are ignored.
    void SetDirection(int axis);
};

}  // namespace Engine
