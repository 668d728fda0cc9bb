#pragma once
// A box collider: `Size` is the full edge length on each local axis, before scale.
#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    [[nodiscard]] Vector3 Size() const { return local.size; }
    // Negative components are made positive and zero ones tiny, both with a logged error.
    void SetSize(Vector3 value);
};

}  // namespace Engine
