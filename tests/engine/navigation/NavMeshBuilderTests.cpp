/*
 * Checks what a caller can rely on: sound input gives tiles with the right count and bounds, and
 * bad input gives a reason instead of a crash. Input passes two gates. Shapes are checked as they
 * are added to the sources, where a refusal logs an error and returns false; the settings and the
 * geometry as a whole are checked by Build, which answers with null data and an error text. The
 * failure tests are tables whose lambdas set up one bad case on fresh sources.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include "engine/core/Log.h"
#include "tests/engine/navigation/NavTestRooms.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace Engine {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(NavMeshBuilder, FloorBecomesOneTileOrAGridOfTilesCoveringTheWalkableArea) {
    NavMeshBuildSources s;
    NavTest::AddFloor(s, 30.0f, 60.0f);
    for (int tileSize : {0, 64}) {
        NavMeshBuildSettings settings;
        settings.tileSizeVoxels = tileSize;
        NavMeshBuildResult r = NavMeshBuilder::Build(s, settings);
        // Has to be an ASSERT, since the checks after it dereference data.
        ASSERT_NE(r.data, nullptr) << r.error;
        EXPECT_GT(r.data->PolygonCount(), 0);
        // 30 x 60 at 0.2: 150 x 300 voxels; 64-voxel tiles give 3 x 5.
        EXPECT_EQ(r.data->tiles.size(), tileSize == 0 ? 1u : 15u);
        // The 30 lies along x and the 60 along z, both centred on the origin, so these corners sit
        // at -15 and +30. The same bounds must hold for either tile size, even though the last
        // tiles are not full.
        EXPECT_NEAR(r.data->boundsMin.x, -15.0f, 1e-3f);
        EXPECT_NEAR(r.data->boundsMax.z, 30.0f, 1e-3f);
    }
}

TEST(NavMeshBuilder, DegenerateShapesAreRefusedWithALoggedErrorAndLeaveTheSourcesUnchanged) {
    const Quaternion id = Math::Identity();
    const auto walk = NavMeshSourceRole::Walkable;
    struct Case {
        const char* what;
        std::function<bool(NavMeshBuildSources&)> add;
    };
    const Case cases[] = {
        {"box at NaN",
         [&](auto& s) {
             return s.AddBox({NaN, 0, 0}, {1, 1, 1}, id, walk);
         }},
        {"box of zero size",
         [&](auto& s) {
             return s.AddBox({0, 0, 0}, {1, 0, 1}, id, walk);
         }},
        {"box of negative size",
         [&](auto& s) {
             return s.AddBox({0, 0, 0}, {-1, 1, 1}, id, walk);
         }},
        {"box with NaN rotation",
         [&](auto& s) {
             return s.AddBox({0, 0, 0}, {1, 1, 1}, Quaternion(NaN, 0, 0, 0), walk);
         }},
        {"sphere of zero radius",
         [&](auto& s) {
             return s.AddSphere({0, 0, 0}, 0.0f, walk);
         }},
        {"sphere of NaN radius",
         [&](auto& s) {
             return s.AddSphere({0, 0, 0}, NaN, walk);
         }},
        {"capsule of negative height",
         [&](auto& s) {
             return s.AddCapsule({0, 0, 0}, 0.5f, -1.0f, id, walk);
         }},
        {"triangles not in threes",
         [&](auto& s) {
             return s.AddTriangles({{0, 0, 0}, {0, 0, 1}}, walk);
         }},
        {"only sliver triangles",
         [&](auto& s) {
             // The three points lie on one line, so the triangle has no area and nothing is left
             // to add.
             return s.AddTriangles({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, walk);
         }},
        {"triangle with NaN",
         [&](auto& s) {
             return s.AddTriangles({{0, 0, 0}, {0, 0, 1}, {NaN, 0, 0}}, walk);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshBuildSources s;
        NavTest::AddFloor(s, 4.0f, 4.0f);
        const int before = s.TriangleCount();
        // Capturing starts after the floor is added, so the one line counted below comes from the
        // refused shape.
        LogCapture log;
        EXPECT_FALSE(c.add(s));
        EXPECT_EQ(s.TriangleCount(), before);
        EXPECT_EQ(s.Volumes().size(), 1u);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    }
}

TEST(NavMeshBuilder, BuildsThatCannotWorkFailWithAReasonInsteadOfHangingOrCrashing) {
    struct Case {
        const char* what;
        std::function<void(NavMeshBuildSources&, NavMeshBuildSettings&)> setup;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"no geometry", [](auto&, auto&) {}, "no walkable geometry"},
        {"only tall obstacles",
         [](auto& s, auto&) {
             NavTest::AddBlock(s, {0, 0, 0}, {4, 3, 4});
         },
         "no walkable geometry"},
        {"floor far larger than any level",
         [](auto& s, auto&) {
             // At the 0.2 voxel size this would be 5e7 voxels along a side, so Build has to refuse
             // it from the bounds instead of trying to fill such a grid.
             s.AddBox({0, 0, 0}, {1e7f, 1, 1e7f}, Math::Identity(), NavMeshSourceRole::Walkable);
         },
         "too large"},
        {"floor narrower than the agent",
         [](auto& s, auto&) {
             // An agent radius of 0.5 taken off either side leaves nothing of a 0.6 wide floor.
             // There is walkable geometry here, so the reason differs from the first two rows.
             s.AddBox({0, -0.5f, 0}, {0.6f, 1, 0.6f}, Math::Identity(), NavMeshSourceRole::Walkable);
         },
         "no walkable area"},
        {"zero voxel size",
         [](auto& s, auto& st) {
             NavTest::AddFloor(s, 4, 4);
             st.voxelSize = 0.0f;
         },
         "voxel size"},
        {"NaN agent radius",
         [](auto& s, auto& st) {
             NavTest::AddFloor(s, 4, 4);
             st.agentRadius = NaN;
         },
         "agent"},
        {"tiny tiles",
         [](auto& s, auto& st) {
             NavTest::AddFloor(s, 4, 4);
             st.tileSizeVoxels = 3;
         },
         "tile size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshBuildSources s;
        NavMeshBuildSettings settings;
        c.setup(s, settings);
        const NavMeshBuildResult r = NavMeshBuilder::Build(s, settings);
        EXPECT_EQ(r.data, nullptr);
        EXPECT_NE(r.error.find(c.reasonPart), std::string::npos) << r.error;
    }
}

TEST(NavMeshBuilder, ACancelledBuildStopsWithoutData) {
    NavMeshBuildSources s;
    NavTest::AddFloor(s, 30.0f, 30.0f);
    // Set before Build starts, so the outcome does not depend on timing.
    const std::atomic<bool> cancel{true};
    const NavMeshBuildResult r = NavMeshBuilder::Build(s, {}, &cancel);
    EXPECT_EQ(r.data, nullptr);
    EXPECT_EQ(r.error, "cancelled");
}

}  // namespace
}  // namespace Engine
