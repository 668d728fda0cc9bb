// Navigation costs: crowd steps with enemies chasing the player, and mesh builds of a room.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr float RoomWidth = 30.0f;
constexpr float RoomDepth = 60.0f;
constexpr int ObstacleCount = 20;

// A 30 x 60 room (floor top at y = 0) with 20 crates and pillars spread over it, some turned.
NavMeshBuildSources Room() {
    NavMeshBuildSources s;
    s.AddBox({0.0f, -0.5f, 0.0f}, {RoomWidth, 1.0f, RoomDepth}, Math::Identity(), NavMeshSourceRole::Walkable, "Floor");
    for (int i = 0; i < ObstacleCount; ++i) {
        const float x = -10.0f + static_cast<float>(i % 4) * 6.5f + (i % 3 == 0 ? 1.0f : 0.0f);
        const float z = -24.0f + static_cast<float>(i / 4) * 11.0f + (i % 2 == 0 ? 1.5f : 0.0f);
        const Vector3 size(1.0f + static_cast<float>(i % 3) * 0.75f, 1.5f + static_cast<float>(i % 2),
                           1.0f + static_cast<float>(i % 4) * 0.5f);
        s.AddBox({x, size.y * 0.5f, z}, size, Math::Euler(0.0f, static_cast<float>(i * 23 % 90), 0.0f),
                 NavMeshSourceRole::Obstacle, "Crate");
    }
    return s;
}

// One crowd step of `count` agents chasing a target that circles the room at a run; each agent
// is handed the target every frame, as the chase state does.
void CrowdUpdate(benchmark::State& state, int count) {
    Log::SetConsoleEnabled(false);
    Runtime runtime;
    NavigationWorld& world = NavigationWorld::For(runtime);
    NavMeshBuildResult built = NavMeshBuilder::Build(Room(), {});
    if (!built.data || !world.SetNavMeshData(built.data)) {
        state.SkipWithError(built.error.c_str());
        return;
    }
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
        GameObject& go = runtime.CreateObject("Enemy");
        NavMeshHit hit;
        const Vector3 wanted(-13.0f + static_cast<float>(i % 14) * 2.0f, 0.0f,
                             -28.0f + static_cast<float>(i / 14) * 3.9f);
        go.GetTransform().SetPosition(world.SamplePosition(wanted, 3.0f, hit) ? hit.position : wanted);
        NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
        agent.SetSpeed(3.5f);
        agent.SetStoppingDistance(1.0f);
        agents.push_back(&agent);
    }
    float angle = 0.0f;
    auto step = [&] {
        angle += 0.3f * FrameSeconds;  // an ellipse through the room at about 3 to 6 m/s
        Vector3 target(10.0f * std::cos(angle), 0.0f, 20.0f * std::sin(angle));
        // The player walks on the floor, never through a crate.
        NavMeshHit onFloor;
        if (world.SamplePosition(target, 3.0f, onFloor)) target = onFloor.position;
        for (NavMeshAgent* a : agents) a->SetDestination(target);
        world.Step(FrameSeconds);
    };
    for (int i = 0; i < 120; ++i) step();  // paths planned, the chase under way
    for (auto _ : state) step();
    int onMesh = 0;
    for (NavMeshAgent* a : agents) onMesh += a->IsOnNavMesh() ? 1 : 0;
    state.counters["agents_on_mesh"] = onMesh;
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_CrowdUpdate50(benchmark::State& state) { CrowdUpdate(state, 50); }
BENCHMARK(BM_CrowdUpdate50)->Unit(benchmark::kMicrosecond);

void BM_CrowdUpdate200(benchmark::State& state) { CrowdUpdate(state, 200); }
BENCHMARK(BM_CrowdUpdate200)->Unit(benchmark::kMicrosecond);

// The worker's part of a rebuild: Recast and Detour tile data for the whole room.
void BM_NavMeshBuildRoom(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const NavMeshBuildSources sources = Room();
    const NavMeshBuildSettings settings;
    int polygons = 0;
    for (auto _ : state) {
        NavMeshBuildResult r = NavMeshBuilder::Build(sources, settings);
        if (!r.data) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        polygons = r.data->PolygonCount();
        benchmark::DoNotOptimize(r.data);
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuildRoom)->Unit(benchmark::kMillisecond);

// The main thread's part: installing the finished room mesh (50 agents moved over to it).
void BM_NavMeshInstallRoom(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Runtime runtime;
    NavigationWorld& world = NavigationWorld::For(runtime);
    const auto data = NavMeshBuilder::Build(Room(), {}).data;
    world.SetNavMeshData(data);
    for (int i = 0; i < 50; ++i) {
        GameObject& go = runtime.CreateObject("Enemy");
        go.GetTransform().SetPosition(
            {-13.0f + static_cast<float>(i % 14) * 2.0f, 0.0f, -28.0f + static_cast<float>(i / 14) * 3.9f});
        go.AddComponent<NavMeshAgent>();
    }
    for (auto _ : state) benchmark::DoNotOptimize(world.SetNavMeshData(data));
}
BENCHMARK(BM_NavMeshInstallRoom)->Unit(benchmark::kMicrosecond);

// The flee state's random point search: up to 1001 samples within 0.5 of candidate points.
void BM_SamplePosition1001(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Runtime runtime;
    NavigationWorld::For(runtime).SetNavMeshData(NavMeshBuilder::Build(Room(), {}).data);
    for (auto _ : state) {
        int found = 0;
        for (int i = 0; i < 1001; ++i) {
            NavMeshHit hit;
            const float a = static_cast<float>(i) * 2.39996f;
            const float d = static_cast<float>(10 + i % 90);
            found += NavMesh::SamplePosition({d * std::cos(a), 0.0f, d * std::sin(a)}, 0.5f, hit) ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SamplePosition1001)->Unit(benchmark::kMicrosecond);

}  // namespace
