/*
 * Builds flat-shaded meshes in code and hands them out as shared, immutable handles. The shape
 * functions feed corner points to a MeshBuilder, directly or through Lathe and FlatRing, and Build
 * moves the collected arrays into a Mesh, which takes an id and computes its bounds. ByName and
 * ShadowProxy sit on top: each keeps a mutex-guarded static map, so repeated requests for a
 * primitive give the same instance and therefore the same id. Calling a shape function directly
 * builds a new mesh every time.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <set>
#include <unordered_map>

namespace Engine {
namespace {
// Atomic, so meshes built on different threads still get distinct ids.
std::atomic<std::uint32_t> nextMeshId{1};
}

Mesh::Mesh(std::string meshName, std::vector<MeshVertex> meshVertices, std::vector<std::uint32_t> meshIndices)
    : name(std::move(meshName)), vertices(std::move(meshVertices)), indices(std::move(meshIndices)), id(nextMeshId++) {
    if (!vertices.empty()) {
        // Start from a real vertex, not from zero: a mesh lying wholly away from the origin would
        // otherwise have the origin inside its bounds. A mesh without vertices keeps the zero
        // bounds set in the class.
        boundsMin = boundsMax = vertices.front().position;
        for (const auto& v : vertices) {
            boundsMin = glm::min(boundsMin, v.position);
            boundsMax = glm::max(boundsMax, v.position);
        }
    }
}

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c) {
    // Clockwise as seen from outside in left-handed space: (b - a) x (c - a) points outwards.
    Vector3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // A triangle with no area has a cross product of length near 0; dividing by it would put NaN
    // into the normals, so such a face gets the up vector.
    n = len > 1e-12f ? n / len : Math::Up;
    // Taken before the pushes, so it is the index of this triangle's first vertex: the second
    // triangle of a builder gets indices 3, 4, 5.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({a, n});
    vertices.push_back({b, n});
    vertices.push_back({c, n});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

// Split along the a-c diagonal. Each half computes its own normal, so the four corners must lie in
// one plane to shade as a single face. Adds six vertices, not four.
void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

MeshHandle MeshBuilder::Build(std::string name) {
    auto mesh = std::make_shared<const Mesh>(std::move(name), std::move(vertices), std::move(indices));
    // A moved-from vector has no guaranteed content; clearing both lets the builder start another
    // mesh with indices from 0.
    vertices.clear();
    indices.clear();
    return mesh;
}

namespace Primitives {
namespace {

// Angle 0 points along +z and grows towards +x. The winding in Lathe and FlatRing relies on this
// direction; reversing it would turn their faces inside out.
Vector3 OnCircle(float angle, float radius, float y) { return {std::sin(angle) * radius, y, std::cos(angle) * radius}; }

// A surface of revolution about y from a profile of (radius, y) points, bottom to top.
// Ends with radius 0 close themselves; other ends get flat caps.
MeshHandle Lathe(std::string name, const std::vector<Vector2>& profile, int segments) {
    MeshBuilder b;
    const float step = 2.0f * Math::Pi / static_cast<float>(segments);
    for (int s = 0; s < segments; ++s) {
        const float a0 = step * static_cast<float>(s);
        const float a1 = step * static_cast<float>(s + 1);
        for (size_t i = 0; i + 1 < profile.size(); ++i) {
            const Vector2 p0 = profile[i];
            const Vector2 p1 = profile[i + 1];
            const Vector3 v00 = OnCircle(a0, p0.x, p0.y), v01 = OnCircle(a1, p0.x, p0.y);
            const Vector3 v10 = OnCircle(a0, p1.x, p1.y), v11 = OnCircle(a1, p1.x, p1.y);
            // At a pole both lower corners coincide, so a quad would include a triangle without
            // area; one triangle closes the band. The next branch does the same for the upper end.
            if (p0.x <= 0.0f) {
                b.Triangle(v00, v11, v10);
            } else if (p1.x <= 0.0f) {
                b.Triangle(v00, v01, v10);
            } else {
                b.Quad(v00, v01, v11, v10);
            }
        }
        const Vector2 bottom = profile.front();
        const Vector2 top = profile.back();
        // The bottom cap runs from a1 to a0 and the top cap from a0 to a1, so that one faces down
        // and the other up.
        if (bottom.x > 0.0f) b.Triangle({0, bottom.y, 0}, OnCircle(a1, bottom.x, bottom.y), OnCircle(a0, bottom.x, bottom.y));
        if (top.x > 0.0f) b.Triangle({0, top.y, 0}, OnCircle(a0, top.x, top.y), OnCircle(a1, top.x, top.y));
    }
    return b.Build(std::move(name));
}

MeshHandle FlatRing(std::string name, float inner, int pieces, int segmentsPerPiece, bool dashed) {
    MeshBuilder b;
    const float outer = 0.5f;
    const float innerRadius = outer * Math::Clamp01(inner);
    // A dashed ring alternates dash and gap, so 16 dashes make 32 slots of 11.25 degrees, and the
    // odd slots are skipped below.
    const int slots = dashed ? pieces * 2 : pieces;
    const float slotAngle = 2.0f * Math::Pi / static_cast<float>(slots);
    for (int p = 0; p < slots; ++p) {
        if (dashed && (p % 2) == 1) continue;
        for (int s = 0; s < segmentsPerPiece; ++s) {
            const float a0 = slotAngle * (static_cast<float>(p) + static_cast<float>(s) / static_cast<float>(segmentsPerPiece));
            const float a1 = slotAngle * (static_cast<float>(p) + static_cast<float>(s + 1) / static_cast<float>(segmentsPerPiece));
            b.Quad(OnCircle(a0, innerRadius, 0), OnCircle(a0, outer, 0), OnCircle(a1, outer, 0), OnCircle(a1, innerRadius, 0));
        }
    }
    return b.Build(std::move(name));
}

}  // namespace

MeshHandle Box() {
    MeshBuilder b;
    const float h = 0.5f;
    // Each face listed clockwise as seen from outside.
    b.Quad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // -z
    b.Quad({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // +z
    b.Quad({-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // -x
    b.Quad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // +x
    b.Quad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // +y
    b.Quad({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // -y
    return b.Build("box");
}

MeshHandle Sphere(int segments, int rings) {
    std::vector<Vector2> profile;
    for (int r = 0; r <= rings; ++r) {
        const float t = Math::Pi * static_cast<float>(r) / static_cast<float>(rings);
        // The pole radii are set to exactly 0 because sin(Pi) in floats can miss it, and Lathe
        // compares with 0 to choose between closing the end and capping it.
        profile.push_back({r == 0 || r == rings ? 0.0f : 0.5f * std::sin(t), -0.5f * std::cos(t)});
    }
    return Lathe("sphere", profile, segments);
}

MeshHandle Cylinder(int segments) { return Lathe("cylinder", {{0.5f, -0.5f}, {0.5f, 0.5f}}, segments); }

MeshHandle Cone(int segments) { return Lathe("cone", {{0.5f, -0.5f}, {0.0f, 0.5f}}, segments); }

MeshHandle Capsule(int segments, int capRings) {
    std::vector<Vector2> profile;
    for (int r = 0; r <= capRings; ++r) {
        const float t = 0.5f * Math::Pi * static_cast<float>(r) / static_cast<float>(capRings);
        profile.push_back({r == 0 ? 0.0f : 0.5f * std::sin(t), -0.5f - 0.5f * std::cos(t)});
    }
    // The lower half ended at radius 0.5, y -0.5 and this one starts at radius 0.5, y 0.5; the
    // band Lathe draws between those two points is the straight side.
    for (int r = 0; r <= capRings; ++r) {
        const float t = 0.5f * Math::Pi * static_cast<float>(r) / static_cast<float>(capRings);
        profile.push_back({r == capRings ? 0.0f : 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
    }
    return Lathe("capsule", profile, segments);
}

MeshHandle Quad() {
    MeshBuilder b;
    b.Quad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
    return b.Build("quad");
}

MeshHandle Plane() {
    MeshBuilder b;
    b.Quad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
    return b.Build("plane");
}

MeshHandle Ring(float innerRatio, int segments) { return FlatRing("ring", innerRatio, segments, 1, false); }

MeshHandle DashedRing(int dashes, float innerRatio, int segmentsPerDash) {
    return FlatRing("dashed ring", innerRatio, dashes, segmentsPerDash, true);
}

MeshHandle ByName(std::string_view name) {
    static std::mutex mutex;
    static std::unordered_map<std::string, MeshHandle> shared;
    static std::set<std::string> reported;
    std::string key(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (key == "cube") key = "box";
    if (key == "dashedring") key = "dashed ring";
    // Held through lookup, building and insertion, so two threads asking for the same new name
    // cannot build it twice. It guards the reported set too.
    std::lock_guard lock(mutex);
    if (auto it = shared.find(key); it != shared.end()) return it->second;
    MeshHandle mesh;
    if (key == "box") mesh = Box();
    else if (key == "sphere") mesh = Sphere();
    else if (key == "cylinder") mesh = Cylinder();
    else if (key == "cone") mesh = Cone();
    else if (key == "capsule") mesh = Capsule();
    else if (key == "quad") mesh = Quad();
    else if (key == "plane") mesh = Plane();
    else if (key == "ring") mesh = Ring();
    else if (key == "dashed ring") mesh = DashedRing();
    if (!mesh) {
        // The unknown name is not stored in the shared map, so later calls come back here, but the
        // insert succeeds only once per lower-cased name. The fallback is stored as "box", so a
        // later request for the box gets this same instance.
        if (reported.insert(key).second) Log::ErrorF("[Render]: unknown primitive mesh '{}', drawing a box", name);
        if (auto it = shared.find("box"); it != shared.end()) return it->second;
        mesh = Box();
        shared["box"] = mesh;
        return mesh;
    }
    shared[key] = mesh;
    return mesh;
}

MeshHandle ShadowProxy(const MeshHandle& mesh) {
    if (!mesh) return mesh;
    const std::string& name = mesh->Name();
    if (name != "sphere" && name != "capsule" && name != "cylinder" && name != "cone") return mesh;
    static std::mutex mutex;
    static std::unordered_map<std::string, MeshHandle> proxies;
    std::lock_guard lock(mutex);
    if (auto it = proxies.find(name); it != proxies.end()) return it->second;
    MeshHandle proxy;
    // Sphere(6, 4) has 36 triangles against 100 for the default Sphere(10, 6).
    if (name == "sphere") proxy = Sphere(6, 4);
    else if (name == "capsule") proxy = Capsule(6, 2);
    else if (name == "cylinder") proxy = Cylinder(6);
    else proxy = Cone(6);
    proxies[name] = proxy;
    return proxy;
}

}  // namespace Primitives
}  // namespace Engine
