#pragma once
// Result of a navigation mesh query.
#include "engine/math/Math.h"

#include <limits>

namespace Engine {

struct NavMeshHit {
    Vector3 position{0.0f};                                   // the point on the mesh
    float distance = std::numeric_limits<float>::infinity();  // from the query point
    bool hit = false;
};

}  // namespace Engine
