#pragma once
// Queries on the navigation mesh of the current Runtime.
#include "engine/navigation/NavMeshHit.h"

#include <vector>

namespace Engine {

class NavMesh final {
public:
    NavMesh() = delete;

    // The point of the mesh nearest to `point` within `maxDistance` (a sphere). False, with
    // `hit.hit` false, when there is no mesh, nothing is that close, or the input is not finite
    // (logged).
    static bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit);
    // The walking path from `from` to `to` as its corners: the first is `from` on the mesh, the
    // last `to` on the mesh, or the reachable point nearest to it when `to` lies in a part the
    // mesh does not connect (a partial path, still true). Both ends are snapped to the mesh
    // within the crowd's search extents. False, with `corners` empty, when there is no mesh,
    // either end is off the mesh, or the input is not finite (logged). `corners` is cleared and
    // refilled, so a caller that keeps it allocates only when a path is longer than any before.
    static bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners);
};

}  // namespace Engine
