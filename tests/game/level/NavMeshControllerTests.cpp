/*
 * Checks when NavMeshController builds the navigation mesh and whom it tells about it. NavRoom
 * lays out a small room and initialises the controller with it; a test then subscribes agents,
 * asks for a rebuild and runs frames until the mesh is ready. The controller is static, so its
 * state is wiped with ResetAll before and after each room. The cases cover waiting agents,
 * overlapping requests, a forced finish, resets, destroyed owners and a missing surface.
 */
#include "game/level/NavMeshController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/LayerTable.h"
#include "game/level/NavMeshCallback.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Kelvarin::LevelSystem {
namespace {

using Engine::Vector3;

// A plain object with no owner in the scene. When order is set, the agent also writes its name
// there, so its turn can be compared with events and callbacks.
struct CountingAgent final : INavMeshAgent {
    std::vector<std::string>* order = nullptr;
    std::string name;
    int updates = 0;
    void OnNavMeshUpdated() override {
        ++updates;
        if (order != nullptr) order->push_back(name);
    }
};

// An agent that lives on a GameObject and is destroyed with it, for the case where the owner
// disappears before the mesh is ready.
class AgentComponent final : public Engine::Component, public INavMeshAgent {
public:
    int updates = 0;
    void OnNavMeshUpdated() override { ++updates; }
};

// A level root with a 14 x 30 floor and a pillar standing on it.
class NavRoom {
public:
    // The layer table is reset before the boxes are made because Box looks layers up by name. The
    // root and the runtime are members, so both exist by the time this body runs.
    explicit NavRoom(Engine::NavMeshBuildSettings settings = {}) {
        NavMeshController::ResetAll();
        Engine::LayerTable::ResetActive();
        // Centred at y -0.5 with height 1, the floor has its top at y 0. It covers x -7 to 7 and z
        // -1 to 29.
        Box("Floor", "Ground", {0.0f, -0.5f, 14.0f}, {14.0f, 1.0f, 30.0f});
        // The pillar covers x 2 to 4 and z 11 to 13, and stands on the floor from y 0 to 3.
        Box("Pillar", "Obstacle", {3.0f, 1.5f, 12.0f}, {2.0f, 3.0f, 2.0f});
        NavMeshController::Initialise(root, settings);
    }
    // Runs before the members are destroyed, so the controller lets go of the root while the
    // runtime still exists.
    ~NavRoom() { NavMeshController::ResetAll(); }
    NavRoom(const NavRoom&) = delete;
    NavRoom& operator=(const NavRoom&) = delete;

    // Without a parent the box goes under the level root, where the surface collects it. The size
    // goes on the collider and the transform keeps its scale.
    void Box(const char* name, const char* layer, Vector3 center, Vector3 size, Engine::Transform* parent = nullptr) {
        Engine::GameObject& box = Engine::GameObject::Create(name, parent != nullptr ? parent : &root.GetTransform());
        box.SetLayer(Engine::LayerMask::NameToLayer(layer));
        box.GetTransform().SetPosition(center);
        box.AddComponent<Engine::BoxCollider>().SetSize(size);
    }

    // Steps frames until the mesh is ready and yields in between to let the build progress. At the
    // cap it returns false, so callers wrap it in ASSERT_TRUE.
    bool RunUntilReady(int cap = 100000) {
        for (int i = 0; i < cap && !NavMeshController::IsNavMeshCalculated(); ++i) {
            runtime.Frame(1.0f / 60.0f);
            std::this_thread::yield();
        }
        return NavMeshController::IsNavMeshCalculated();
    }

    Engine::Runtime runtime;
    // Declared after runtime, so the runtime is there when the object is created.
    Engine::GameObject& root = Engine::GameObject::Create("[LEVEL]");
};

// True when the mesh has a point within 0.3 of the given one. The small radius allows for voxel
// rounding without reaching from the middle of the pillar to the floor beside it.
bool OnMesh(Vector3 point) {
    Engine::NavMeshHit hit;
    return Engine::NavMesh::SamplePosition(point, 0.3f, hit);
}

TEST(NavMeshController, TheSurfaceBuildsTheRoomsGroundAroundItsObstaclesWithTheGamesVoxels) {
    Engine::NavMeshBuildSettings settings;
    settings.voxelSize = 0.5f;  // the room's own voxel size and region area win
    settings.minRegionArea = 30.0f;
    settings.agentRadius = 0.4f;
    NavRoom room(settings);
    // A floor outside the level root is not collected.
    Engine::GameObject& outside = Engine::GameObject::Create("Outside Floor");
    outside.SetLayer(Engine::LayerMask::NameToLayer("Ground"));
    // This floor covers x 35 to 45 with its top at y 0. It would be walkable like the room's own
    // floor if it were collected.
    outside.GetTransform().SetPosition({40.0f, -0.5f, 0.0f});
    outside.AddComponent<Engine::BoxCollider>().SetSize({10.0f, 1.0f, 10.0f});

    Engine::NavMeshSurface* surface = NavMeshController::NavMeshSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->IsEnabled());
    EXPECT_TRUE(surface->CollectChildrenOnly());
    EXPECT_EQ(surface->AgentTypeId(), 0);
    EXPECT_EQ(surface->WalkableLayers(), Engine::LayerMask::GetMask({"Ground"}));
    EXPECT_EQ(surface->ObstacleLayers(), Engine::LayerMask::GetMask({"Obstacle"}));
    // The 0.5 and 30 passed in are replaced by 0.2 and 2, while the agent radius of 0.4 is kept.
    EXPECT_EQ(surface->Settings().voxelSize, 0.2f);
    EXPECT_EQ(surface->Settings().minRegionArea, 2.0f);
    EXPECT_EQ(surface->Settings().agentRadius, 0.4f);

    NavMeshController::RecalculateNavMesh();
    ASSERT_TRUE(room.RunUntilReady());
    EXPECT_TRUE(OnMesh({0.0f, 0.0f, 5.0f}));
    // The centre of the pillar is 1 unit from its nearest side, well beyond the 0.3 search radius.
    EXPECT_FALSE(OnMesh({3.0f, 0.0f, 12.0f}));
    EXPECT_FALSE(OnMesh({40.0f, 0.0f, 0.0f}));
}

TEST(NavMeshController, AgentsAreToldWhenTheMeshIsReadyAndWaitAgainAfterAReset) {
    NavRoom room;
    CountingAgent early;
    // No mesh exists yet, so the agent is stored and not called.
    NavMeshController::InvokeOrSubscribe(early);
    EXPECT_EQ(early.updates, 0);
    NavMeshController::RecalculateNavMesh();
    EXPECT_TRUE(NavMeshController::IsRecalculating());
    ASSERT_TRUE(room.RunUntilReady());
    EXPECT_FALSE(NavMeshController::IsRecalculating());
    EXPECT_EQ(early.updates, 1);

    // Ready: told at once, not kept.
    CountingAgent late;
    NavMeshController::InvokeOrSubscribe(late);
    EXPECT_EQ(late.updates, 1);
    // The count covers early alone, because late was answered on the spot.
    EXPECT_EQ(NavMeshController::NavMeshAgentsCount(), 1);

    // Registered agents hear every later rebuild until they are cleared.
    NavMeshController::RecalculateNavMesh();
    // The mesh was already calculated before this request, so RunUntilReady might return at once.
    // Waiting on IsRecalculating follows the new build to its end.
    for (int i = 0; i < 100000 && NavMeshController::IsRecalculating(); ++i) room.runtime.Frame(1.0f / 60.0f);
    EXPECT_EQ(early.updates, 2);
    EXPECT_EQ(late.updates, 1);

    // After the reset the mesh counts as not calculated, so a new agent has to wait again.
    NavMeshController::Reset();
    EXPECT_FALSE(NavMeshController::IsNavMeshCalculated());
    CountingAgent afterReset;
    NavMeshController::InvokeOrSubscribe(afterReset);
    EXPECT_EQ(afterReset.updates, 0);
    NavMeshController::RecalculateNavMesh();
    ASSERT_TRUE(room.RunUntilReady());
    EXPECT_EQ(afterReset.updates, 1);
    EXPECT_EQ(early.updates, 2);  // forgotten by the reset
}

TEST(NavMeshController, ARequestDuringARebuildIsServedWhenThatRebuildFinishes) {
    NavRoom room;
    std::vector<std::string> order;
    CountingAgent agent;
    agent.order = &order;
    agent.name = "agent";
    int recalculated = 0;
    NavMeshController::OnNavMeshRecalculated.Add([&] {
        ++recalculated;
        order.push_back("event");
    });
    NavMeshController::InvokeOrSubscribe(agent);
    NavMeshController::RecalculateNavMesh([&] { order.push_back("first"); });
    // The first rebuild is still running, so this request joins it: its callback is queued and no
    // second build starts.
    NavMeshController::RecalculateNavMesh([&] { order.push_back("second"); });
    ASSERT_TRUE(room.RunUntilReady());
    // Agents come first, then the event, then the callbacks in the order of the requests. Code in
    // a callback can therefore rely on agents having been told.
    EXPECT_EQ(order, (std::vector<std::string>{"agent", "event", "first", "second"}));
    EXPECT_EQ(recalculated, 1);
    EXPECT_EQ(NavMeshController::NavMeshSurface()->CompletedBuildCount(), 1);
}

TEST(NavMeshController, ForceActivationFinishesAtOnceUnlessTheMeshIsReady) {
    NavRoom room;
    CountingAgent agent;
    int recalculated = 0;
    NavMeshController::OnNavMeshRecalculated.Add([&] { ++recalculated; });
    NavMeshController::InvokeOrSubscribe(agent);
    bool callbackRan = false;
    NavMeshController::RecalculateNavMesh([&] { callbackRan = true; });
    // Called while the rebuild is running and before any frame: the agent, the event and the
    // callback are all served inside this call.
    NavMeshController::ForceActivation();
    EXPECT_TRUE(NavMeshController::IsNavMeshCalculated());
    EXPECT_FALSE(NavMeshController::IsRecalculating());
    EXPECT_EQ(agent.updates, 1);
    EXPECT_TRUE(callbackRan);
    // The mesh is ready now, so the second call does nothing and the event count stays at 1.
    NavMeshController::ForceActivation();
    EXPECT_EQ(recalculated, 1);
    room.runtime.RunFrames(30);
    EXPECT_EQ(agent.updates, 1);  // the stopped rebuild reports nothing more
}

TEST(NavMeshController, AResetDropsTheRunningRebuildAndItsCallbacks) {
    NavRoom room;
    bool callbackRan = false;
    NavMeshController::RecalculateNavMesh([&] { callbackRan = true; });
    NavMeshController::Reset();
    // Gives a rebuild that had survived the reset many frames in which to report.
    room.runtime.RunFrames(200);
    EXPECT_FALSE(callbackRan);
    EXPECT_FALSE(NavMeshController::IsNavMeshCalculated());
}

TEST(NavMeshController, AnAgentWhoseOwnerIsGoneIsNotCalledAndOwnedCallbacksRunOnce) {
    NavRoom room;
    Engine::GameObject& enemy = Engine::GameObject::Create("Enemy");
    AgentComponent& component = enemy.AddComponent<AgentComponent>();
    // The component is passed twice, once as the agent to call and once as the owner whose life is
    // watched.
    NavMeshController::InvokeOrSubscribe(component, &component);
    int resumed = 0;
    // The test keeps no pointer to this callback, so the controller's own copy has to keep it
    // alive until the mesh is ready.
    NavMeshController::InvokeOrSubscribe(std::make_shared<NavMeshCallback>([&] { ++resumed; }));
    room.runtime.Destroy(enemy);
    // Carries out the pending destruction now, so the enemy is really gone before the rebuild
    // starts.
    room.runtime.FlushDestroyed();
    NavMeshController::RecalculateNavMesh();
    ASSERT_TRUE(room.RunUntilReady());
    EXPECT_EQ(resumed, 1);
}

TEST(NavMeshController, WithoutASurfaceARebuildReportsAndLetsNobodyWait) {
    // Initialise is never called here, so the controller has no surface to build.
    NavMeshController::ResetAll();
    Engine::Runtime runtime;
    CountingAgent agent;
    NavMeshController::InvokeOrSubscribe(agent);
    bool callbackRan = false;
    NavMeshController::RecalculateNavMesh([&] { callbackRan = true; });
    // No frame has run: the callback and the waiting agent are served within the request itself,
    // so nothing waits for a mesh that cannot come.
    EXPECT_TRUE(callbackRan);
    EXPECT_EQ(agent.updates, 1);
    NavMeshController::ResetAll();
}

}  // namespace
}  // namespace Kelvarin::LevelSystem
