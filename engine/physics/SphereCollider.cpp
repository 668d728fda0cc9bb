/*
 * Stores the radius that CheckedLength returns, then reports the shape change.
 */
#include "engine/physics/SphereCollider.h"

namespace Engine {

void SphereCollider::SetRadius(float value) {
    local.radius = CheckedLength(value, "radius");
    ShapeChanged();
}

}  // namespace Engine
