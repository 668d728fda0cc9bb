#pragma once
// Small rooms the navigation tests build their meshes from.
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationWorld.h"

#include <gtest/gtest.h>

namespace Engine::NavTest {

// A floor whose top is at y = 0, centred on the origin.
inline void AddFloor(NavMeshBuildSources& s, float width, float depth) {
    s.AddBox({0.0f, -0.5f, 0.0f}, {width, 1.0f, depth}, Math::Identity(), NavMeshSourceRole::Walkable, "Floor");
}

// An obstacle standing on the floor.
inline void AddBlock(NavMeshBuildSources& s, Vector3 centerOnFloor, Vector3 size, float yawDegrees = 0.0f) {
    s.AddBox(centerOnFloor + Vector3(0.0f, size.y * 0.5f, 0.0f), size, Math::Euler(0.0f, yawDegrees, 0.0f),
             NavMeshSourceRole::Obstacle, "Block");
}

// A 20 x 20 room split along z = 0 by a wall from x = -10 to x = 6; the way round is the gap at
// x in 6..10.
inline void AddWallRoom(NavMeshBuildSources& s) {
    AddFloor(s, 20.0f, 20.0f);
    AddBlock(s, {-2.0f, 0.0f, 0.0f}, {16.0f, 2.5f, 1.0f});
}

inline std::shared_ptr<const NavMeshData> Build(const NavMeshBuildSources& s,
                                                const NavMeshBuildSettings& settings = {}) {
    NavMeshBuildResult r = NavMeshBuilder::Build(s, settings);
    EXPECT_NE(r.data, nullptr) << r.error;
    return r.data;
}

// Installs a mesh built from `fill` into the runtime's navigation world.
template <typename Fill>
NavigationWorld& Install(Runtime& runtime, Fill fill, const NavMeshBuildSettings& settings = {}) {
    NavMeshBuildSources s;
    fill(s);
    NavigationWorld& world = NavigationWorld::For(runtime);
    EXPECT_TRUE(world.SetNavMeshData(Build(s, settings)));
    return world;
}

}  // namespace Engine::NavTest
