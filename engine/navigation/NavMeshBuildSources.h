#pragma once
// The geometry one navigation mesh build reads: a plain snapshot of world-space triangles,
// grouped into volumes, taken on the main thread and then handed to the builder's worker.
//
// Walkable volumes give the floor (the upward faces within the slope limit are walkable).
// Obstacle volumes block: one taller than the agent's step height cuts a hole through every
// walkable surface it stands on or hangs within the agent's height above; a lower one is
// walkable and can be stepped onto.
//
// Triangles face up when their corners run clockwise seen from above (left-handed, y up).
// Shapes with a non-finite value or a size that is not positive are refused with a logged
// error and leave the sources unchanged.
#include "engine/math/Math.h"

#include <string_view>
#include <vector>

namespace Engine {

enum class NavMeshSourceRole { Walkable, Obstacle };

class NavMeshBuildSources final {
public:
    struct Volume {
        NavMeshSourceRole role = NavMeshSourceRole::Walkable;
        int firstTriangle = 0;
        int triangleCount = 0;
        Vector3 min{0.0f};
        Vector3 max{0.0f};
        int firstHullPoint = 0;  // footprint: convex hull of the corners seen from above (x, z)
        int hullPointCount = 0;
    };

    // A box of full size `size` centred on `center`, turned by `rotation`.
    bool AddBox(Vector3 center, Vector3 size, Quaternion rotation, NavMeshSourceRole role, std::string_view name = {});
    bool AddSphere(Vector3 center, float radius, NavMeshSourceRole role, std::string_view name = {});
    // A capsule whose axis runs along `rotation * up`; `height` includes both caps.
    bool AddCapsule(Vector3 center, float radius, float height, Quaternion rotation, NavMeshSourceRole role,
                    std::string_view name = {});
    // Free triangles, three corners each (`corners.size()` a multiple of 3), as one volume.
    bool AddTriangles(const std::vector<Vector3>& corners, NavMeshSourceRole role, std::string_view name = {});

    void Clear();
    [[nodiscard]] bool Empty() const { return volumes.empty(); }
    [[nodiscard]] int TriangleCount() const { return static_cast<int>(corners.size() / 3); }
    [[nodiscard]] const std::vector<Volume>& Volumes() const { return volumes; }
    // Three per triangle.
    [[nodiscard]] const std::vector<Vector3>& Corners() const { return corners; }
    [[nodiscard]] const std::vector<Vector2>& HullPoints() const { return hullPoints; }

private:
    bool Commit(size_t firstCorner, NavMeshSourceRole role, std::string_view what, std::string_view name);

    std::vector<Volume> volumes;
    std::vector<Vector3> corners;
    std::vector<Vector2> hullPoints;
    std::vector<Vector2> scratch;
};

}  // namespace Engine
