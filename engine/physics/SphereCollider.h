#pragma once
// A sphere collider. The world radius is Radius() times the largest absolute scale component.
#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    [[nodiscard]] float Radius() const { return local.radius; }
    // A radius <= 0 (or not finite) logs an error and becomes tiny.
    void SetRadius(float value);
};

}  // namespace Engine
