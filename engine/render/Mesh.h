#pragma once
// Geometry built by code: flat-shaded triangles (each face has its own vertices, so normals
// are per face), shared by every renderer that draws it. Meshes are immutable once built;
// the renderer uploads each one to the GPU the first time it is drawn.
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

class Mesh final {
public:
    Mesh(std::string meshName, std::vector<MeshVertex> meshVertices, std::vector<std::uint32_t> meshIndices);

    [[nodiscard]] const std::string& Name() const { return name; }
    [[nodiscard]] const std::vector<MeshVertex>& Vertices() const { return vertices; }
    [[nodiscard]] const std::vector<std::uint32_t>& Indices() const { return indices; }
    // Unique per mesh for the process; the renderer groups instances by it.
    [[nodiscard]] std::uint32_t Id() const { return id; }
    [[nodiscard]] Vector3 BoundsMin() const { return boundsMin; }
    [[nodiscard]] Vector3 BoundsMax() const { return boundsMax; }

private:
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::uint32_t id;
    Vector3 boundsMin{0.0f};
    Vector3 boundsMax{0.0f};
};

using MeshHandle = std::shared_ptr<const Mesh>;

// Collects triangles and quads with flat normals (left-handed: a face wound clockwise seen
// from outside faces the viewer).
class MeshBuilder final {
public:
    void Triangle(Vector3 a, Vector3 b, Vector3 c);
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d);  // a-b-c-d around the face
    [[nodiscard]] MeshHandle Build(std::string name);
    [[nodiscard]] bool Empty() const { return vertices.empty(); }

private:
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// The procedural primitives, low-poly on purpose (the look is flat-shaded, and a software GL
// pays for every vertex). Unit sized and centred on the origin unless said otherwise, so a
// transform's scale gives the size: box 1x1x1; sphere, cylinder, cone, capsule of diameter 1
// and height 1 (capsule height 2, as the physics capsule); quad 1x1 in the x-y plane facing -z;
// ring and dashed ring flat on the ground (x-z plane), outer radius 0.5.
namespace Primitives {

[[nodiscard]] MeshHandle Box();
[[nodiscard]] MeshHandle Sphere(int segments = 10, int rings = 6);
[[nodiscard]] MeshHandle Cylinder(int segments = 10);
[[nodiscard]] MeshHandle Cone(int segments = 10);
[[nodiscard]] MeshHandle Capsule(int segments = 10, int capRings = 3);
[[nodiscard]] MeshHandle Quad();
// Flat ground plane 1x1 in x-z facing up.
[[nodiscard]] MeshHandle Plane();
// `innerRatio` is the inner radius over the outer radius (0..1).
[[nodiscard]] MeshHandle Ring(float innerRatio = 0.8f, int segments = 28);
// `dashes` segments with gaps of the same angular size between them.
[[nodiscard]] MeshHandle DashedRing(int dashes = 16, float innerRatio = 0.85f, int segmentsPerDash = 2);

// The shared instance of a primitive by name: "box", "cube", "sphere", "cylinder", "cone",
// "capsule", "quad", "plane", "ring", "dashed ring" (case-insensitive). Unknown names log an
// error once and give the box, so a typo in data still shows something.
[[nodiscard]] MeshHandle ByName(std::string_view name);

// What stands in for `mesh` when its shadow is drawn: the round primitives ("sphere", "capsule",
// "cylinder", "cone") with fewer segments, since a shadow's outline needs far fewer than a lit
// surface and a software GL pays for every vertex; any other mesh is its own. The same instance
// for every call with the same primitive.
[[nodiscard]] MeshHandle ShadowProxy(const MeshHandle& mesh);

}  // namespace Primitives
}  // namespace Engine
