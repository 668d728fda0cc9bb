#pragma once
// Queries on the navigation mesh of the current Runtime.
#include "engine/navigation/NavMeshHit.h"

namespace Engine {

class NavMesh final {
public:
    NavMesh() = delete;

    // The point of the mesh nearest to `point` within `maxDistance` (a sphere). False, with
    // `hit.hit` false, when there is no mesh, nothing is that close, or the input is not finite
    // (logged).
    static bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit);
};

}  // namespace Engine
