// Autopilot decisions: one Tick while walking a mesh path to a far enemy (planning a new path
// every tick, the worst case) and while circling the nearest of 30 enemies with 30 projectiles
// in the air. The counter "allocs/tick" counts heap allocations inside Tick: the steady state
// should make none.
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationWorld.h"
#include "game/character/AutopilotControl.h"
#include "tests/game/character/CharacterTestWorld.h"

#include "bench/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using Engine::Vector3;
using Kelvarin::Strandfire::AutopilotControl;
using Kelvarin::Strandfire::AutopilotLinks;
using Kelvarin::Strandfire::Control;
using Kelvarin::Strandfire::Testing::CharacterWorld;

// A 30 x 60 floor with a row of crates across the middle and a gap at one end.
Engine::NavMeshBuildSources Room() {
    Engine::NavMeshBuildSources s;
    s.AddBox({0.0f, -0.5f, 0.0f}, {30.0f, 1.0f, 60.0f}, Engine::Math::Identity(), Engine::NavMeshSourceRole::Walkable,
             "Floor");
    for (int i = 0; i < 6; ++i) {
        s.AddBox({-13.0f + static_cast<float>(i) * 4.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 1.0f}, Engine::Math::Identity(),
                 Engine::NavMeshSourceRole::Obstacle, "Crate");
    }
    return s;
}

void Tick(benchmark::State& state, bool strafing) {
    Engine::Log::SetConsoleEnabled(false);
    CharacterWorld world;
    Engine::NavigationWorld& navigation = Engine::NavigationWorld::For(world.runtime);
    Engine::NavMeshBuildResult built = Engine::NavMeshBuilder::Build(Room(), {});
    if (!built.data || !navigation.SetNavMeshData(built.data)) {
        state.SkipWithError(built.error.c_str());
        return;
    }
    world.character->SetPosition({-10.0f, 0.0f, -20.0f});
    world.StartPlay();
    AutopilotControl& pilot = world.runtime.CreateObject("[AUTOPILOT]").AddComponent<AutopilotControl>();
    pilot.tickInUpdate = false;
    pilot.settings.repathSeconds = 0.0f;  // plan every tick
    Control::SetCurrentControl(&pilot);

    std::vector<Vector3> enemies;
    std::vector<AutopilotLinks::Threat> threats;
    if (strafing) {
        for (int i = 0; i < 30; ++i) {
            enemies.push_back({-12.0f + static_cast<float>(i % 10) * 2.5f, 0.0f, -24.0f + static_cast<float>(i / 10) * 2.0f});
            threats.push_back({{-14.0f + static_cast<float>(i), 0.5f, -10.0f}, {0.0f, 0.0f, -12.0f}});
        }
        world.character->SetPosition({-10.0f, 0.0f, -18.5f});
    } else {
        enemies.push_back({-10.0f, 0.0f, 20.0f});  // behind the crates: the path goes round
    }
    AutopilotLinks links;
    links.Enemies = [&](std::vector<Vector3>& out) { out.insert(out.end(), enemies.begin(), enemies.end()); };
    links.Threats = [&](std::vector<AutopilotLinks::Threat>& out) {
        out.insert(out.end(), threats.begin(), threats.end());
    };
    pilot.SetLinks(std::move(links));
    for (int i = 0; i < 10; ++i) pilot.Tick(CharacterWorld::Frame);  // lists and corners grown

    long before = static_cast<long>(BenchAllocations::Count());
    long ticks = 0;
    for (auto _ : state) {
        pilot.Tick(CharacterWorld::Frame);
        benchmark::DoNotOptimize(pilot.MovementInput());
        ++ticks;
    }
    state.counters["allocs/tick"] =
        static_cast<double>(static_cast<long>(BenchAllocations::Count()) - before) / static_cast<double>(ticks > 0 ? ticks : 1);
}

void BM_AutopilotApproachReplanningEveryTick(benchmark::State& state) { Tick(state, false); }
void BM_AutopilotStrafe30Enemies30Projectiles(benchmark::State& state) { Tick(state, true); }

BENCHMARK(BM_AutopilotApproachReplanningEveryTick);
BENCHMARK(BM_AutopilotStrafe30Enemies30Projectiles);

}  // namespace
