/*
 * Turns boxes, spheres, capsules and loose triangles into one shared list of world-space
 * triangles, grouped into volumes. Each Add method checks its input, remembers where the corner
 * list ended, appends its triangles and calls Commit, which computes the bounds and the footprint
 * hull and records the volume. Solids are first wound outwards, because the builder reads
 * walkability from the face normal. A refused shape leaves the volumes, corners and hull points as
 * they were.
 */
#include "engine/navigation/NavMeshBuildSources.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Engine {
namespace {

// Round shapes are rasterised at 0.2 voxels; this many sides keep them within a voxel of the
// true surface for the sizes the game uses, at a few hundred triangles each.
constexpr int RoundSegments = 12;
// Must stay even: PushCapsule treats step RoundRings / 2 as the equator. With 6 the rings lie at
// -60, -30, 0, 30 and 60 degrees, and the poles are single points.
constexpr int RoundRings = 6;  // latitude steps from pole to pole (even)

bool Finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

std::string_view Describe(std::string_view name) { return name.empty() ? std::string_view("(unnamed)") : name; }

// Twice the signed area of the triangle o, a, b: positive when the path turns counter-clockwise in
// (x, y), zero when the points lie on one line.
float Cross2(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Monotone chain; appends the hull of `points` to `out` and returns how many it appended.
int AppendConvexHull(std::vector<Vector2>& points, std::vector<Vector2>& out) {
    // The chain needs its points in x, then y order. Sorting also puts duplicates side by side,
    // which std::unique relies on. The caller's vector is reordered and shortened.
    std::sort(points.begin(), points.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    const size_t start = out.size();
    // A point or a segment has no area and is passed on as it is. Three or more points on one line
    // also end up as two, so callers must expect counts below 3.
    if (points.size() < 3) {
        out.insert(out.end(), points.begin(), points.end());
        return static_cast<int>(points.size());
    }
    std::vector<Vector2> hull(points.size() * 2);
    size_t k = 0;
    // Lower chain, left to right. A point is popped when the next one makes no left turn, which
    // also drops points along a straight edge. For the unit square this leaves (0,0), (1,0),
    // (1,1).
    for (const Vector2& p : points) {
        while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    // Upper chain, right to left, starting before the last point because that one is already in.
    // `t` keeps the pops from eating into the lower chain. The unit square gains (0,1) and then
    // (0,0) again.
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        const Vector2& p = points[i - 1];
        while (k >= t && Cross2(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    // The upper chain ends on the starting point, so the last entry is a duplicate.
    hull.resize(k - 1);
    out.insert(out.end(), hull.begin(), hull.end());
    return static_cast<int>(out.size() - start);
}

// Turns every triangle of a convex solid so that it faces away from `centre`.
void FaceOutwards(std::vector<Vector3>& corners, size_t first, Vector3 centre) {
    for (size_t i = first; i + 2 < corners.size(); i += 3) {
        const Vector3 n = glm::cross(corners[i + 1] - corners[i], corners[i + 2] - corners[i]);
        const Vector3 mid = (corners[i] + corners[i + 1] + corners[i + 2]) / 3.0f;
        // Swapping two corners reverses the winding and so the normal. The test holds only for a
        // convex solid with `centre` inside it; on a concave one some faces would be turned the
        // wrong way.
        if (glm::dot(n, mid - centre) < 0.0f) std::swap(corners[i + 1], corners[i + 2]);
    }
}

void PushQuad(std::vector<Vector3>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

// A capsule along local y (a sphere when `halfCylinder` is 0).
void PushCapsule(std::vector<Vector3>& out, Vector3 centre, float radius, float halfCylinder, Quaternion rotation) {
    struct Ring {
        float y;
        float r;
    };
    // One slot more than the largest ring count: five latitude rings, plus one when there is a
    // cylinder.
    std::array<Ring, RoundRings + 1> rings{};
    int ringCount = 0;
    for (int k = 1; k < RoundRings; ++k) {
        const float phi = (-90.0f + static_cast<float>(k) * 180.0f / RoundRings) * Math::Deg2Rad;
        // The lower cap moves down and the upper cap, equator included, moves up; the extra ring
        // closes the cylinder below. Radius 0.5 and halfCylinder 0.5 give ring heights of about
        // -0.93, -0.75, -0.5, 0.5, 0.75 and 0.93.
        const float offset = k < RoundRings / 2 ? -halfCylinder : halfCylinder;
        if (k == RoundRings / 2 && halfCylinder > 0.0f) {
            rings[static_cast<size_t>(ringCount++)] = {-halfCylinder, radius};  // bottom of the cylinder
        }
        rings[static_cast<size_t>(ringCount++)] = {offset + radius * std::sin(phi), radius * std::cos(phi)};
    }
    auto point = [&](const Ring& ring, int segment) {
        // The modulo makes segment 12 the very same point as segment 0, so the surface closes
        // without a rounding gap.
        const float a = static_cast<float>(segment % RoundSegments) * (2.0f * Math::Pi / RoundSegments);
        return centre + rotation * Vector3(ring.r * std::cos(a), ring.y, ring.r * std::sin(a));
    };
    const Vector3 bottom = centre + rotation * Vector3(0.0f, -halfCylinder - radius, 0.0f);
    const Vector3 top = centre + rotation * Vector3(0.0f, halfCylinder + radius, 0.0f);
    // Each side is a fan triangle at either pole with quads between the rings: 10 triangles for a
    // sphere, 12 with a cylinder, so 120 or 144 in all. Winding is left to FaceOutwards.
    for (int s = 0; s < RoundSegments; ++s) {
        out.insert(out.end(), {bottom, point(rings[0], s), point(rings[0], s + 1)});
        for (int r = 0; r + 1 < ringCount; ++r) {
            PushQuad(out, point(rings[static_cast<size_t>(r)], s), point(rings[static_cast<size_t>(r + 1)], s),
                     point(rings[static_cast<size_t>(r + 1)], s + 1), point(rings[static_cast<size_t>(r)], s + 1));
        }
        const Ring& last = rings[static_cast<size_t>(ringCount - 1)];
        out.insert(out.end(), {top, point(last, s + 1), point(last, s)});
    }
}

}  // namespace

bool NavMeshBuildSources::AddBox(Vector3 center, Vector3 size, Quaternion rotation, NavMeshSourceRole role,
                                 std::string_view name) {
    if (!Math::IsFinite(center) || !Math::IsFinite(size) || !Finite(rotation)) {
        Log::ErrorF("[NavMesh]: box '{}' has a non-finite position, size or rotation; skipped", Describe(name));
        return false;
    }
    if (size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f) {
        Log::ErrorF("[NavMesh]: box '{}' has size ({}, {}, {}); every side must be positive; skipped", Describe(name),
                    size.x, size.y, size.z);
        return false;
    }
    const size_t first = corners.size();
    // Rotating by a quaternion that is not of unit length would also distort the box.
    const Quaternion q = glm::normalize(rotation);
    const Vector3 h = size * 0.5f;
    std::array<Vector3, 8> c{};
    // The bits of the index pick the side on x, y and z: corner 5 (binary 101) is +x, -y, +z. The
    // quads below rely on this numbering.
    for (int i = 0; i < 8; ++i) {
        const Vector3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        c[static_cast<size_t>(i)] = center + q * local;
    }
    PushQuad(corners, c[0], c[1], c[3], c[2]);  // -z
    PushQuad(corners, c[4], c[5], c[7], c[6]);  // +z
    PushQuad(corners, c[0], c[2], c[6], c[4]);  // -x
    PushQuad(corners, c[1], c[3], c[7], c[5]);  // +x
    PushQuad(corners, c[0], c[1], c[5], c[4]);  // -y
    PushQuad(corners, c[2], c[3], c[7], c[6]);  // +y
    FaceOutwards(corners, first, center);
    return Commit(first, role, "box", name);
}

bool NavMeshBuildSources::AddSphere(Vector3 center, float radius, NavMeshSourceRole role, std::string_view name) {
    if (!Math::IsFinite(center) || !std::isfinite(radius)) {
        Log::ErrorF("[NavMesh]: sphere '{}' has a non-finite position or radius; skipped", Describe(name));
        return false;
    }
    if (radius <= 0.0f) {
        Log::ErrorF("[NavMesh]: sphere '{}' has radius {}; it must be positive; skipped", Describe(name), radius);
        return false;
    }
    const size_t first = corners.size();
    PushCapsule(corners, center, radius, 0.0f, Math::Identity());
    FaceOutwards(corners, first, center);
    return Commit(first, role, "sphere", name);
}

bool NavMeshBuildSources::AddCapsule(Vector3 center, float radius, float height, Quaternion rotation,
                                     NavMeshSourceRole role, std::string_view name) {
    if (!Math::IsFinite(center) || !std::isfinite(radius) || !std::isfinite(height) || !Finite(rotation)) {
        Log::ErrorF("[NavMesh]: capsule '{}' has a non-finite position, size or rotation; skipped", Describe(name));
        return false;
    }
    if (radius <= 0.0f || height <= 0.0f) {
        Log::ErrorF("[NavMesh]: capsule '{}' has radius {} and height {}; both must be positive; skipped",
                    Describe(name), radius, height);
        return false;
    }
    // `height` counts both caps, so the half cylinder is height / 2 - radius: height 2 with radius
    // 0.5 gives 0.5.
    const size_t first = corners.size();
    // A capsule shorter than its diameter is a sphere.
    PushCapsule(corners, center, radius, std::max(0.0f, height * 0.5f - radius), glm::normalize(rotation));
    FaceOutwards(corners, first, center);
    return Commit(first, role, "capsule", name);
}

bool NavMeshBuildSources::AddTriangles(const std::vector<Vector3>& triangleCorners, NavMeshSourceRole role,
                                       std::string_view name) {
    if (triangleCorners.size() % 3 != 0) {
        Log::ErrorF("[NavMesh]: triangles '{}' have {} corners, not a multiple of 3; skipped", Describe(name),
                    triangleCorners.size());
        return false;
    }
    const size_t first = corners.size();
    for (size_t i = 0; i < triangleCorners.size(); i += 3) {
        const Vector3 a = triangleCorners[i], b = triangleCorners[i + 1], c = triangleCorners[i + 2];
        // Slivers add nothing to the voxels; drop them here rather than feed Recast zero areas.
        if (Math::IsFinite(a) && Math::IsFinite(b) && Math::IsFinite(c) &&
            Math::SqrMagnitude(glm::cross(b - a, c - a)) <= 1e-12f) {
            // Non-finite triangles are not dropped here but kept, so that Commit refuses the whole
            // set with an error. The limit applies to the squared cross product, which means an
            // area of about 5e-7.
            continue;
        }
        corners.insert(corners.end(), {a, b, c});
    }
    // An empty input list also ends here, as its size is a multiple of 3.
    if (corners.size() == first) {
        Log::ErrorF("[NavMesh]: triangles '{}' have no triangle with an area; skipped", Describe(name));
        return false;
    }
    return Commit(first, role, "triangles", name);
}

// Makes one volume of all corners from `firstCorner` to the end of the list, so nothing else may
// be appended between taking that index and this call.
bool NavMeshBuildSources::Commit(size_t firstCorner, NavMeshSourceRole role, std::string_view what,
                                 std::string_view name) {
    Volume v;
    v.role = role;
    v.firstTriangle = static_cast<int>(firstCorner / 3);
    v.triangleCount = static_cast<int>((corners.size() - firstCorner) / 3);
    v.min = Vector3(std::numeric_limits<float>::max());
    v.max = Vector3(-std::numeric_limits<float>::max());
    scratch.clear();
    for (size_t i = firstCorner; i < corners.size(); ++i) {
        const Vector3 p = corners[i];
        if (!Math::IsFinite(p)) {
            // Finite input can still overflow to infinity once sizes and offsets are added up.
            // Cutting the corners back is a full undo, because hull points and volumes are
            // appended only after this loop.
            corners.resize(firstCorner);
            Log::ErrorF("[NavMesh]: {} '{}' has a non-finite corner; skipped", what, Describe(name));
            return false;
        }
        v.min = glm::min(v.min, p);
        v.max = glm::max(v.max, p);
        // World z is stored in the y of the 2D point; readers of HullPoints must map it back.
        scratch.emplace_back(p.x, p.z);
    }
    v.firstHullPoint = static_cast<int>(hullPoints.size());
    v.hullPointCount = AppendConvexHull(scratch, hullPoints);
    volumes.push_back(v);
    return true;
}

// `scratch` can be left alone, since Commit empties it before use.
void NavMeshBuildSources::Clear() {
    volumes.clear();
    corners.clear();
    hullPoints.clear();
}

}  // namespace Engine
