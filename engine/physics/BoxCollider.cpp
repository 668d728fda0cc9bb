/*
 * Screens a new box size, refusing non-finite input and repairing zero or negative axes, before
 * storing it and signalling the change.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <cmath>

namespace Engine {

void BoxCollider::SetSize(Vector3 value) {
    // Must come first: NaN fails every <= test below and would be stored unrepaired.
    if (!Math::IsFinite(value)) {
        Log::ErrorF("[Physics]: box collider on '{}' got a non-finite size; ignored", GetGameObject().Name());
        return;
    }
    if (value.x <= 0.0f || value.y <= 0.0f || value.z <= 0.0f) {
        Log::ErrorF("[Physics]: box collider on '{}' got size ({}, {}, {}); using its absolute value", GetGameObject().Name(),
                    value.x, value.y, value.z);
        // Works per axis: -3 flips to 3, while 0 is raised to MinimumSize.
        value = glm::max(glm::abs(value), Vector3(MinimumSize));
    }
    local.size = value;
    ShapeChanged();
}

}  // namespace Engine
