/*
 * Runs the surface from colliders to a mesh that queries and agents use. Colliders on the ground
 * and obstacle layers are collected as sources, a build turns them into data, and the data is
 * installed in the runtime's navigation world while the surface is enabled. An asynchronous build
 * needs frames to complete, so tests request it, attach callbacks and then pump the runtime.
 * Further requests made meanwhile share one following build. Most tests judge the result by
 * whether a spot has become a hole in the mesh.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <thread>

namespace Engine {
namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr int Ground = NavMeshSurface::GroundLayer;
constexpr int Obstacle = NavMeshSurface::ObstacleLayer;
// Builds finish on a worker in a few milliseconds; frames run back to back, so allow many.
constexpr int FrameCap = 100000;

// The position is the box's centre, not its foot. A null parent puts the object outside the level,
// and the reference returned lets a test alter the object afterwards.
GameObject& Box(Transform* parent, const char* name, int layer, Vector3 center, Vector3 size) {
    GameObject& go = GameObject::Create(name, parent);
    go.SetLayer(layer);
    go.GetTransform().SetPosition(center);
    go.AddComponent<BoxCollider>().SetSize(size);
    return go;
}

// A level root with a 20 x 20 ground box (top at y = 0) and its surface.
struct Level {
    // Members are initialised in the order declared, and both the surface and the floor need the
    // root, so it has to stay first. The objects belong to a runtime, which is why tests create
    // the Runtime before the Level.
    GameObject& root = GameObject::Create("Level");
    NavMeshSurface& surface = root.AddComponent<NavMeshSurface>();
    GameObject& floor = Box(&root.GetTransform(), "Floor", Ground, {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});

    // Takes the point where the block stands and lifts the centre by half the height: a block 2
    // high at y = 0 gets its centre at y = 1.
    GameObject& Block(Vector3 onFloor, Vector3 size, const char* name = "Block") {
        return Box(&root.GetTransform(), name, Obstacle, onFloor + Vector3(0.0f, size.y * 0.5f, 0.0f), size);
    }
};

// Completion is delivered by frames, so sleeping alone would never finish the operation. Yielding
// gives the worker a chance to run between frames. A false result means the frame cap ran out.
bool WaitFor(Runtime& runtime, const NavMeshBuildOperation& op) {
    for (int i = 0; i < FrameCap && !op.isDone; ++i) {
        runtime.Frame(Frame);
        std::this_thread::yield();
    }
    return op.isDone;
}

// True when no mesh lies within 0.3 of the point. That also holds when no mesh is installed at
// all, so a test for an obstacle should show elsewhere that a mesh exists.
bool InHole(Vector3 p) {
    NavMeshHit hit;
    return !NavMesh::SamplePosition(p, 0.3f, hit);
}

TEST(NavMeshSurface, CollectsSolidCollidersOfItsLayersBelowItsObject) {
    Runtime runtime;
    Level level;
    level.Block({3.0f, 0.0f, 3.0f}, {1.0f, 2.0f, 1.0f});
    // This box and the next three must be left out: a trigger, a box on another layer, an inactive
    // one and one outside the level's root.
    Box(&level.root.GetTransform(), "Trigger", Obstacle, {0, 1, 0}, {1, 1, 1})
        .GetComponent<BoxCollider>()
        ->SetTrigger(true);
    Box(&level.root.GetTransform(), "Player", 6, {0, 1, 0}, {1, 1, 1});
    Box(&level.root.GetTransform(), "Off", Obstacle, {0, 1, 0}, {1, 1, 1}).SetActive(false);
    Box(nullptr, "Elsewhere", Ground, {50, 0, 0}, {5, 1, 5});
    GameObject& ball = GameObject::Create("Ball", &level.root.GetTransform());
    ball.SetLayer(Obstacle);
    ball.GetTransform().SetPosition({-3.0f, 1.0f, 0.0f});
    ball.GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);  // radius 1 after the largest scale
    GameObject& pill = GameObject::Create("Pill", &level.root.GetTransform());
    pill.SetLayer(Obstacle);
    auto& capsule = pill.AddComponent<CapsuleCollider>();
    capsule.SetDirection(0);  // lying along x
    capsule.SetRadius(0.5f);
    // The height includes the round ends, so the pill measures 4 along x and twice its radius, 1,
    // along y.
    capsule.SetHeight(4.0f);

    NavMeshBuildSources s;
    level.surface.CollectSources(s);
    ASSERT_EQ(s.Volumes().size(), 4u);  // floor, block, ball, pill
    int walkable = 0;
    for (const auto& v : s.Volumes()) walkable += v.role == NavMeshSourceRole::Walkable ? 1 : 0;
    EXPECT_EQ(walkable, 1);
    // The indices follow the order in which the objects were created: floor, block, ball, pill.
    EXPECT_NEAR(s.Volumes()[0].max.x - s.Volumes()[0].min.x, 20.0f, 1e-3f);
    EXPECT_NEAR(s.Volumes()[2].max.y - s.Volumes()[2].min.y, 2.0f, 0.05f);  // the scaled ball
    EXPECT_NEAR(s.Volumes()[3].max.x - s.Volumes()[3].min.x, 4.0f, 0.05f);  // the pill lies along x
    EXPECT_NEAR(s.Volumes()[3].max.y - s.Volumes()[3].min.y, 1.0f, 0.05f);

    level.surface.SetCollectChildrenOnly(false);
    s.Clear();
    level.surface.CollectSources(s);
    EXPECT_EQ(s.Volumes().size(), 5u);  // and the ground elsewhere
}

TEST(NavMeshSurface, AsyncBuildAroundObstaclesRoutesAnAgentAroundThem) {
    Runtime runtime;
    Level level;
    // A wall across the room with a gap at x 6..10, and a pillar in the way behind it.
    level.Block({-2.0f, 0.0f, 0.0f}, {16.0f, 2.5f, 1.0f}, "Wall");
    level.Block({-6.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 2.0f}, "Pillar");
    auto op = level.surface.BuildNavMeshAsync();
    int callbacks = 0;
    op->completed.Add([&] { ++callbacks; });
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(level.surface.IsBuilding());
    ASSERT_TRUE(WaitFor(runtime, *op));
    EXPECT_TRUE(op->succeeded);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(level.surface.IsBuilding());
    ASSERT_NE(level.surface.GetNavMeshData(), nullptr);
    EXPECT_TRUE(InHole({-2.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(InHole({-6.0f, 0.0f, 5.0f}));
    EXPECT_FALSE(InHole({8.0f, 0.0f, 0.0f}));

    GameObject& walker = GameObject::Create("Walker");
    walker.GetTransform().SetPosition({-6.0f, 0.0f, -5.0f});
    NavMeshAgent& agent = walker.AddComponent<NavMeshAgent>();
    const Vector3 target(-6.0f, 0.0f, 8.0f);  // behind the pillar, seen from the gap
    ASSERT_TRUE(agent.SetDestination(target));
    bool touchedObstacle = false;
    // Allows 20 simulated seconds. Distances are taken on the flat, so the agent's height does not
    // count.
    for (int i = 0; i < 60 * 20 && Math::Distance(Math::Flat(walker.GetTransform().Position()), target) > 0.3f; ++i) {
        runtime.Frame(Frame);
        const Vector3 p = walker.GetTransform().Position();
        // Both obstacles are grown by 0.3, less than the agent radius of 0.5, to leave room for
        // voxel rounding. The wall ends at x = 6 and is 0.5 thick to either side; it needs no
        // lower x limit because it reaches the floor's edge at -10. The pillar's half width of 1
        // gives 1.3.
        if ((p.x < 6.0f + 0.3f && std::fabs(p.z) < 0.5f + 0.3f) ||
            (std::fabs(p.x + 6.0f) < 1.3f && std::fabs(p.z - 5.0f) < 1.3f)) {
            touchedObstacle = true;
        }
    }
    EXPECT_LT(Math::Distance(Math::Flat(walker.GetTransform().Position()), target), 0.3f);
    EXPECT_FALSE(touchedObstacle);
}

TEST(NavMeshSurface, RequestsDuringABuildAreQueuedIntoOneNextBuildAndEveryCallbackFires) {
    Runtime runtime;
    Level level;
    std::vector<std::string> fired;
    auto first = level.surface.BuildNavMeshAsync();
    first->completed.Add([&] { fired.push_back("first"); });
    auto second = level.surface.BuildNavMeshAsync();
    second->completed.Add([&] { fired.push_back("second"); });
    // Placed after the second request: the queued build snapshots when it starts, so it sees it.
    level.Block({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    auto third = level.surface.BuildNavMeshAsync();
    third->completed.Add([&] { fired.push_back("third"); });

    ASSERT_TRUE(WaitFor(runtime, *first));
    EXPECT_EQ(fired, std::vector<std::string>{"first"});
    EXPECT_FALSE(second->isDone);
    EXPECT_TRUE(level.surface.IsBuilding());
    EXPECT_FALSE(InHole({0.0f, 0.0f, 0.0f}));  // the first build ran without the block

    ASSERT_TRUE(WaitFor(runtime, *third));
    EXPECT_TRUE(second->isDone);
    EXPECT_TRUE(second->succeeded && third->succeeded);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second", "third"}));
    // Three requests cost two builds, because the second and third shared one.
    EXPECT_EQ(level.surface.CompletedBuildCount(), 2);
    EXPECT_TRUE(InHole({0.0f, 0.0f, 0.0f}));
    runtime.RunFrames(10);
    EXPECT_EQ(fired.size(), 3u);  // each exactly once
}

TEST(NavMeshSurface, ARequestFromACompletionCallbackQueuesBehindTheBuildItStarted) {
    Runtime runtime;
    Level level;
    std::shared_ptr<NavMeshBuildOperation> fromCallback;
    auto op = level.surface.BuildNavMeshAsync();
    // Runs inside WaitFor, while the first build is being completed, so the surface must accept a
    // new request at that moment.
    op->completed.Add([&] { fromCallback = level.surface.BuildNavMeshAsync(); });
    ASSERT_TRUE(WaitFor(runtime, *op));
    ASSERT_NE(fromCallback, nullptr);
    ASSERT_TRUE(WaitFor(runtime, *fromCallback));
    EXPECT_TRUE(fromCallback->succeeded);
    EXPECT_EQ(NavigationWorld::For(runtime).BuildsRunning(), 0);
}

TEST(NavMeshSurface, TheOldMeshServesUntilTheNewOneIsReady) {
    Runtime runtime;
    Level level;
    ASSERT_TRUE(level.surface.BuildNavMesh());
    const auto before = level.surface.GetNavMeshData();
    GameObject& walker = GameObject::Create("Walker");
    walker.GetTransform().SetPosition({-5.0f, 0.0f, 0.0f});
    NavMeshAgent& agent = walker.AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));

    level.Block({0.0f, 0.0f, 3.0f}, {2.0f, 2.0f, 2.0f});
    auto op = level.surface.BuildNavMeshAsync();
    // No frame has run since the request, so the new mesh cannot have been installed yet.
    EXPECT_FALSE(InHole({0.0f, 0.0f, 3.0f}));  // still the old mesh
    EXPECT_EQ(NavigationWorld::For(runtime).NavMeshDataInUse(), before);
    ASSERT_TRUE(WaitFor(runtime, *op));
    EXPECT_NE(NavigationWorld::For(runtime).NavMeshDataInUse(), before);
    EXPECT_TRUE(InHole({0.0f, 0.0f, 3.0f}));
    EXPECT_TRUE(agent.IsOnNavMesh());  // moved over to the new mesh
    // The new block covers z 2 to 4, clear of the straight way along z = 0, so the path stays
    // possible and must survive the swap.
    EXPECT_TRUE(agent.HasPath());
}

TEST(NavMeshSurface, AFailedBuildLogsCompletesAsFailedAndKeepsTheOldMesh) {
    Runtime runtime;
    Level level;
    ASSERT_TRUE(level.surface.BuildNavMesh());
    const auto before = level.surface.GetNavMeshData();
    level.floor.SetActive(false);  // nothing walkable left
    LogCapture log;
    auto op = level.surface.BuildNavMeshAsync();
    ASSERT_TRUE(WaitFor(runtime, *op));
    EXPECT_FALSE(op->succeeded);
    EXPECT_TRUE(log.ContainsSubstring("no walkable geometry"));
    EXPECT_EQ(level.surface.GetNavMeshData(), before);
    EXPECT_FALSE(InHole({0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(level.surface.BuildNavMesh());
}

TEST(NavMeshSurface, TheMeshIsInstalledWhileTheSurfaceIsEnabled) {
    Runtime runtime;
    Level level;
    level.surface.SetEnabled(false);  // set up disabled, as the level does
    // Building works while disabled, but the data is just kept; enabling installs it without
    // another build.
    ASSERT_TRUE(level.surface.BuildNavMesh());
    EXPECT_TRUE(InHole({0.0f, 0.0f, 0.0f}));
    level.surface.SetEnabled(true);
    EXPECT_FALSE(InHole({0.0f, 0.0f, 0.0f}));
    level.surface.SetEnabled(false);
    EXPECT_TRUE(InHole({0.0f, 0.0f, 0.0f}));
}

TEST(NavMeshSurface, DestroyingTheSurfaceCompletesItsQueuedRequestsAsFailed) {
    Runtime runtime;
    Level level;
    auto running = level.surface.BuildNavMeshAsync();
    auto queued = level.surface.BuildNavMeshAsync();
    int fired = 0;
    queued->completed.Add([&] { ++fired; });
    LogCapture log;
    // The queued request fails at once, without a frame. The running one cannot be stopped that
    // way: it ends in a later frame, reports failure and must not install its mesh.
    runtime.Destroy(level.root);
    EXPECT_TRUE(queued->isDone);
    EXPECT_FALSE(queued->succeeded);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(WaitFor(runtime, *running));
    EXPECT_FALSE(running->succeeded);
    EXPECT_FALSE(NavigationWorld::For(runtime).HasNavMesh());
}

TEST(NavMeshSurface, ARuntimeTornDownDuringABuildNeitherHangsNorCallsBack) {
    // Lives outside the block because the callbacks hold a reference to it and one of them fires
    // while the runtime is being destroyed.
    int fired = 0;
    {
        Runtime runtime;
        Level level;
        auto op = level.surface.BuildNavMeshAsync();
        op->completed.Add([&] { ++fired; });
        auto queued = level.surface.BuildNavMeshAsync();
        queued->completed.Add([&] { ++fired; });
    }
    EXPECT_EQ(fired, 1);  // the queued request, ended by the surface's destruction
}

TEST(NavMeshSurface, OnlyAgentTypeZeroExists) {
    Runtime runtime;
    Level level;
    LogCapture log;
    level.surface.SetAgentTypeId(2);
    EXPECT_EQ(level.surface.AgentTypeId(), 0);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace Engine
