#include "engine/navigation/NavMesh.h"

#include "engine/core/Log.h"
#include "tests/engine/navigation/NavTestRooms.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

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
    // The edge rows worked out: the radius of 0.5 rounds up to three voxels of 0.2, so the mesh
    // ends about 4.3 from the centre. From x = 7 that is 2.7 away, within reach of 3 but not of 2.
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
        // The distance includes height: the first row lies straight above the mesh and gives about
        // 1.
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
    // The larger of the x and z offsets measures how far a point is from an unturned square. Half
    // the block's width plus the agent radius, less one voxel for rounding, gives 1.3.
    EXPECT_GE(std::max(std::fabs(hit.position.x + 5.0f), std::fabs(hit.position.z)), 1.0f + 0.5f - 0.2f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    // The diamond footprint of the turned block reaches sqrt(2) from its centre along x.
    ASSERT_TRUE(NavMesh::SamplePosition({0.0f, 0.0f, 6.0f}, 5.0f, hit));
    // Uses the straight distance instead, since the sides no longer follow the axes. A side is
    // nowhere nearer the centre than 1, so the same 1.3 holds at any angle.
    EXPECT_GE(Math::Distance(Math::Flat(hit.position), {0.0f, 0.0f, 6.0f}), 1.0f + 0.5f - 0.2f);
    // The step's top is walkable at its own height (within two voxels: Recast rounds up).
    ASSERT_TRUE(NavMesh::SamplePosition({5.0f, 0.5f, 0.0f}, 0.5f, hit));
    EXPECT_NEAR(hit.position.y, 0.3f, 0.25f);
    // Rules out the ordinary floor at y = 0, which the wide tolerance above comes close to
    // accepting.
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
    // Counted before the negative distance is tried, so the test leaves open whether that one
    // logs.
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
    // Installing must neither use up nor alter the data; otherwise a later round would fail.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(world.SetNavMeshData(data));
        EXPECT_TRUE(NavMesh::SamplePosition({1.0f, 0.5f, 1.0f}, 1.0f, hit));
    }
}

// Sums the legs between neighbouring corners. Starting at 1 makes an empty or single-corner path
// give 0.
float PathLength(const std::vector<Vector3>& corners) {
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) length += Math::Distance(corners[i - 1], corners[i]);
    return length;
}

TEST(NavMeshCalculatePath, GoesRoundTheWallCornerByCornerAndStraightOnOpenFloor) {
    Runtime runtime;
    NavTest::Install(runtime, NavTest::AddWallRoom);
    struct Case {
        const char* name;
        Vector3 from, to;
        bool aroundWall;
    };
    const Case cases[] = {
        {"same side", {-6.0f, 0.0f, -6.0f}, {4.0f, 0.0f, -3.0f}, false},
        {"behind the wall", {-5.0f, 0.0f, -5.0f}, {-5.0f, 0.0f, 5.0f}, true},
        {"from above the floor", {-5.0f, 1.5f, 5.0f}, {-5.0f, 0.0f, -5.0f}, true},
    };
    std::vector<Vector3> corners{{99.0f, 99.0f, 99.0f}};  // stale content goes
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(NavMesh::CalculatePath(c.from, c.to, corners));
        ASSERT_GE(corners.size(), 2u);
        // Compared on the flat because a start may hang above the floor, as in the last row, while
        // the corners lie on it.
        EXPECT_NEAR(Math::Distance(Math::Flat(corners.front()), Math::Flat(c.from)), 0.0f, 0.2f);
        EXPECT_NEAR(Math::Distance(Math::Flat(corners.back()), Math::Flat(c.to)), 0.0f, 0.2f);
        for (const Vector3& p : corners) EXPECT_NEAR(p.y, 0.0f, 0.2f);
        if (!c.aroundWall) {
            EXPECT_EQ(corners.size(), 2u);
            continue;
        }
        // The way round is the gap beyond x = 6: some corner is there, no leg crosses the wall.
        bool throughGap = false;
        for (const Vector3& p : corners) throughGap = throughGap || p.x > 6.0f;
        EXPECT_TRUE(throughGap);
        for (size_t i = 1; i < corners.size(); ++i) {
            const Vector3 a = corners[i - 1];
            const Vector3 b = corners[i];
            if ((a.z < 0.0f) == (b.z < 0.0f)) continue;
            // The ends lie on opposite sides of z = 0, so the divisor is not zero. For a leg from
            // (7, -1) to (8, 3) in x and z, t is -1 / -4 = 0.25 and the crossing is at x = 7.25,
            // beyond the wall.
            const float t = a.z / (a.z - b.z);
            EXPECT_GT(a.x + (b.x - a.x) * t, 6.0f) << "leg " << i << " crosses z = 0 inside the wall";
        }
        // The rows behind the wall are about 10 apart, but going from x = -5 to beyond 6 and back
        // takes more than 22.
        EXPECT_GT(PathLength(corners), Math::Distance(c.from, c.to) + 10.0f);
    }
}

TEST(NavMeshCalculatePath, UnconnectedGoalGivesAPartialPathToTheNearestReachablePoint) {
    Runtime runtime;
    // Two floors with a 3 unit gap between them (x in -1..1 is open air).
    NavTest::Install(runtime, [](NavMeshBuildSources& s) {
        s.AddBox({-6.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, Math::Identity(), NavMeshSourceRole::Walkable, "Left");
        s.AddBox({6.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, Math::Identity(), NavMeshSourceRole::Walkable, "Right");
    });
    std::vector<Vector3> corners;
    // A partial path still counts as success, so a caller who must arrive has to compare the last
    // corner with the goal.
    ASSERT_TRUE(NavMesh::CalculatePath({-6.0f, 0.0f, 2.0f}, {6.0f, 0.0f, 2.0f}, corners));
    ASSERT_FALSE(corners.empty());
    // It stops at the left floor's inner edge (x = -1 less the agent radius), level with the goal.
    EXPECT_LT(corners.back().x, -1.0f);
    EXPECT_GT(corners.back().x, -2.5f);
    EXPECT_NEAR(corners.back().z, 2.0f, 0.3f);
}

TEST(NavMeshCalculatePath, NoMeshOffMeshEndsOrBadInputGiveFalseAndNoCorners) {
    Runtime runtime;
    std::vector<Vector3> corners{{1.0f, 2.0f, 3.0f}};
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, corners));  // no navigation world yet
    EXPECT_TRUE(corners.empty());
    NavTest::Install(runtime, [](NavMeshBuildSources& s) { NavTest::AddFloor(s, 10.0f, 10.0f); });
    struct Case {
        const char* name;
        Vector3 from, to;
        size_t errors;
    };
    // The last column holds the expected log lines: an end off the mesh is an ordinary result and
    // stays silent, a non-finite one is an error.
    const Case cases[] = {
        {"start far off the mesh", {30.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f}, 0},
        {"goal far off the mesh", {1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 40.0f}, 0},
        {"goal far below", {1.0f, 0.0f, 1.0f}, {1.0f, -20.0f, 1.0f}, 0},
        {"non-finite start", {NaN, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f}, 1},
        {"non-finite goal", {1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, NaN}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Refilled for each row, as the row before left it empty and would hide a missing clear.
        corners.assign(3, Vector3{5.0f});
        EXPECT_FALSE(NavMesh::CalculatePath(c.from, c.to, corners));
        EXPECT_TRUE(corners.empty());
        EXPECT_EQ(log.Lines().size(), c.errors);
    }
    NavigationWorld::For(runtime).SetNavMeshData(nullptr);
    EXPECT_FALSE(NavMesh::CalculatePath({1, 0, 1}, {2, 0, 2}, corners));
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// The outline maps draw: only edges with no polygon beyond them, so the floor's rim and the hole
// round an obstacle, never the seams between the mesh's own polygons.
TEST(NavMeshOutline, BoundaryEdgesRunAlongTheRimAndRoundObstaclesOnly) {
    Runtime runtime;
    std::vector<std::pair<Vector3, Vector3>> edges;
    NavigationWorld::For(runtime).AppendBoundaryEdges(edges);
    EXPECT_TRUE(edges.empty()) << "no mesh, no outline";

    NavigationWorld& world = NavTest::Install(runtime, [](NavMeshBuildSources& s) {
        NavTest::AddFloor(s, 10.0f, 10.0f);
        NavTest::AddBlock(s, {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    });
    world.AppendBoundaryEdges(edges);
    ASSERT_FALSE(edges.empty());
    float rim = 0.0f, hole = 0.0f;
    for (const auto& [a, b] : edges) {
        for (Vector3 p : {a, b, (a + b) * 0.5f}) {
            // The rim stands about 0.7 inside the floor's edge (5), the hole about 0.7 outside
            // the block's (1): nothing of the outline lies between, where the seams run.
            const float ring = std::max(std::fabs(p.x), std::fabs(p.z));
            EXPECT_TRUE(ring > 3.8f || ring < 2.2f) << p.x << "," << p.z;
        }
        const float length = Math::Distance(a, b);
        (std::max(std::fabs(a.x), std::fabs(a.z)) > 3.0f ? rim : hole) += length;
    }
    EXPECT_GT(rim, 4.0f * 7.5f);
    EXPECT_GT(hole, 4.0f * 2.0f);
}

}  // namespace
}  // namespace Engine
