#include "engine/navigation/NavMesh.h"

#include "engine/core/Log.h"
#include "tests/engine/navigation/NavTestRooms.h"

#include <gtest/gtest.h>

#include <limits>

namespace Engine {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(NavMeshSamplePosition, FindsTheNearestMeshPointWithinTheSearchDistance) {
    Runtime runtime;
    NavTest::Install(runtime, [](NavMeshBuildSources& s) { NavTest::AddFloor(s, 10.0f, 10.0f); });
    struct Case {
        Vector3 point;
        float maxDistance;
        bool found;
        Vector3 expected;
    };
    // The walkable area ends the agent radius (0.5, rounded up to voxels, plus the ledge voxel)
    // inside the 10 x 10 floor.
    const Case cases[] = {
        {{1.0f, 1.0f, 2.0f}, 2.0f, true, {1.0f, 0.0f, 2.0f}},  // straight down
        {{1.0f, 1.0f, 2.0f}, 0.5f, false, {}},                 // floor out of reach
        {{7.0f, 0.0f, 0.0f}, 3.0f, true, {4.3f, 0.0f, 0.0f}},  // beside the room: nearest edge
        {{7.0f, 0.0f, 0.0f}, 2.0f, false, {}},
        {{0.0f, 0.05f, 0.0f}, 0.2f, true, {0.0f, 0.0f, 0.0f}},  // on the mesh
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z << " within "
                                        << c.maxDistance);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.point, c.maxDistance, hit), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) continue;
        EXPECT_NEAR(hit.position.x, c.expected.x, 0.25f);
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.15f);
        EXPECT_NEAR(hit.position.z, c.expected.z, 0.25f);
        EXPECT_NEAR(hit.distance, Math::Distance(c.point, hit.position), 1e-4f);
    }
}

TEST(NavMeshSamplePosition, TallObstaclesAreHolesAndStepsAreFloor) {
    Runtime runtime;
    NavTest::Install(runtime, [](NavMeshBuildSources& s) {
        NavTest::AddFloor(s, 20.0f, 20.0f);
        NavTest::AddBlock(s, {-5.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});        // taller than a step
        NavTest::AddBlock(s, {5.0f, 0.0f, 0.0f}, {2.0f, 0.3f, 2.0f});         // a step
        NavTest::AddBlock(s, {0.0f, 0.0f, 6.0f}, {2.0f, 2.0f, 2.0f}, 45.0f);  // turned
    });
    NavMeshHit hit;
    // Inside the tall block nothing is walkable; the nearest point is past its side plus the
    // agent radius.
    ASSERT_TRUE(NavMesh::SamplePosition({-5.0f, 0.0f, 0.0f}, 5.0f, hit));
    EXPECT_GE(std::max(std::fabs(hit.position.x + 5.0f), std::fabs(hit.position.z)), 1.0f + 0.5f - 0.2f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    // The diamond footprint of the turned block reaches sqrt(2) from its centre along x.
    ASSERT_TRUE(NavMesh::SamplePosition({0.0f, 0.0f, 6.0f}, 5.0f, hit));
    EXPECT_GE(Math::Distance(Math::Flat(hit.position), {0.0f, 0.0f, 6.0f}), 1.0f + 0.5f - 0.2f);
    // The step's top is walkable at its own height (within two voxels: Recast rounds up).
    ASSERT_TRUE(NavMesh::SamplePosition({5.0f, 0.5f, 0.0f}, 0.5f, hit));
    EXPECT_NEAR(hit.position.y, 0.3f, 0.25f);
    EXPECT_GT(hit.position.y, 0.2f);
    EXPECT_NEAR(hit.position.x, 5.0f, 0.2f);
}

TEST(NavMeshSamplePosition, NoMeshOrBadInputGivesFalse) {
    Runtime runtime;
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 10.0f, hit));  // no navigation world yet
    NavTest::Install(runtime, [](NavMeshBuildSources& s) { NavTest::AddFloor(s, 10.0f, 10.0f); });
    LogCapture log;
    EXPECT_FALSE(NavMesh::SamplePosition({NaN, 0, 0}, 10.0f, hit));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, NaN, hit));
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, -1.0f, hit));
    EXPECT_FALSE(hit.hit);
    NavigationWorld::For(runtime).SetNavMeshData(nullptr);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 10.0f, hit));
}

TEST(NavMeshSamplePosition, OneDataObjectCanBeInstalledAgain) {
    Runtime runtime;
    NavMeshBuildSources s;
    NavTest::AddFloor(s, 10.0f, 10.0f);
    const auto data = NavTest::Build(s);
    NavigationWorld& world = NavigationWorld::For(runtime);
    NavMeshHit hit;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(world.SetNavMeshData(data));
        EXPECT_TRUE(NavMesh::SamplePosition({1.0f, 0.5f, 1.0f}, 1.0f, hit));
    }
}

}  // namespace
}  // namespace Engine
