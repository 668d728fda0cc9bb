// The sandbox room the benchmark runs: bullets find enemies and walls through the sweep, sight
// rays find the player.
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsRoom.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(PhysicsRoom, BulletsHitAndRecycleAndEnemiesSeeThePlayer) {
    Runtime rt;
    PhysicsRoomOptions options;
    options.enemies = 20;
    options.bullets = 60;
    PhysicsRoom room(rt, options);
    int seen = 0;
    for (int i = 0; i < 200; ++i) {
        room.Move(0.02f);
        rt.Frame(0.02f);
        seen += room.RunQueries(20, 2);
    }
    const auto stats = PhysicsWorld::For(rt).GetStats();
    EXPECT_EQ(stats.steps, 200u);
    EXPECT_GT(room.BulletHits(), 50u);
    EXPECT_GT(room.BulletsRecycled(), room.BulletHits());  // hits plus bullets that left the room
    EXPECT_GT(seen, 0);
    EXPECT_LE(stats.sweptColliders, 60);
    EXPECT_GT(stats.triggerPairs, 0);
}
