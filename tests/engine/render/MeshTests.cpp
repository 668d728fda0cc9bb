#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// Culling keeps the faces wound clockwise as seen from outside; a face wound the other way
// vanishes on screen. Every primitive is convex (rings are flat and face up), so each face's
// normal must point away from the centre and agree with its winding.
TEST(Primitives, EveryFaceIsWoundOutwardsAndTheShapeHasUnitSize) {
    struct Case {
        const char* name;
        Vector3 min;
        Vector3 max;
    };
    const Case cases[] = {
        {"box", Vector3{-0.5f}, Vector3{0.5f}},
        {"sphere", Vector3{-0.5f}, Vector3{0.5f}},
        {"cylinder", Vector3{-0.5f}, Vector3{0.5f}},
        {"cone", Vector3{-0.5f}, Vector3{0.5f}},
        {"capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {"quad", {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
        {"plane", {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
        {"ring", {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
        {"dashed ring", {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshHandle mesh = Primitives::ByName(c.name);
        ASSERT_TRUE(mesh);
        ASSERT_FALSE(mesh->Indices().empty());
        ASSERT_EQ(mesh->Indices().size() % 3, 0u);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh->BoundsMin()[axis], c.min[axis], 0.03f);
            EXPECT_NEAR(mesh->BoundsMax()[axis], c.max[axis], 0.03f);
        }
        const auto& v = mesh->Vertices();
        const auto& idx = mesh->Indices();
        int wrong = 0;
        for (size_t i = 0; i < idx.size(); i += 3) {
            const Vector3 a = v[idx[i]].position, b = v[idx[i + 1]].position, cc = v[idx[i + 2]].position;
            const Vector3 winding = glm::cross(b - a, cc - a);
            const Vector3 normal = v[idx[i]].normal;
            if (glm::dot(winding, normal) <= 0.0f) ++wrong;
            const Vector3 centroid = (a + b + cc) / 3.0f;
            const bool flat = c.min.y == c.max.y || c.min.z == c.max.z;
            if (!flat && glm::dot(normal, centroid) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
    // The quad faces the default camera (which looks along +z); the plane and rings face up.
    EXPECT_LT(Primitives::Quad()->Vertices()[0].normal.z, -0.99f);
    EXPECT_GT(Primitives::Plane()->Vertices()[0].normal.y, 0.99f);
    EXPECT_GT(Primitives::Ring()->Vertices()[0].normal.y, 0.99f);
}

TEST(Primitives, NamesAreSharedCaseInsensitiveAndUnknownNamesGiveABoxWithOneError) {
    EXPECT_EQ(Primitives::ByName("Sphere"), Primitives::ByName("sphere"));
    EXPECT_EQ(Primitives::ByName("cube"), Primitives::ByName("box")) << "cube and box are the same mesh";
    LogCapture log;
    const MeshHandle a = Primitives::ByName("teapot");
    const MeshHandle b = Primitives::ByName("teapot");
    EXPECT_EQ(a, Primitives::ByName("box"));
    EXPECT_EQ(b, a);
    EXPECT_EQ(log.Count("[Render]: unknown primitive mesh 'teapot', drawing a box"), 1);
}

TEST(Primitives, DashedRingLeavesGapsBetweenDashes) {
    const MeshHandle solid = Primitives::Ring(0.85f, 32);
    const MeshHandle dashed = Primitives::DashedRing(16, 0.85f, 2);
    // 16 dashes of 2 quads cover half the ring: half the triangles of a 64-quad ring.
    EXPECT_EQ(dashed->Indices().size(), 16u * 2u * 6u);
    EXPECT_EQ(solid->Indices().size(), 32u * 6u);
}

}  // namespace
}  // namespace Engine
