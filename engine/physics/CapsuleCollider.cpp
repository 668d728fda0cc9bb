/*
 * Setters that check the capsule's radius, height and axis before they reach the shared local
 * shape. Accepted and corrected values are followed by ShapeChanged, which tells the world; a
 * rejected axis returns before it.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <cmath>

namespace Engine {

void CapsuleCollider::SetRadius(float value) {
    local.radius = CheckedLength(value, "radius");
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    // Zero may pass because Build never lets the half height drop below the radius.
    if (!std::isfinite(value) || value < 0.0f) {
        Log::ErrorF("[Physics]: capsule collider on '{}' got height {}; using 0", GetGameObject().Name(), value);
        value = 0.0f;
    }
    local.height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::ErrorF("[Physics]: capsule collider on '{}' got direction {}; keeps {}", GetGameObject().Name(), axis,
                    local.direction);
        return;
    }
    local.direction = axis;
    ShapeChanged();
}

}  // namespace Engine
