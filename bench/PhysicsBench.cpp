// One physics step of a busy room: enemies walking, bullets in flight (swept), static obstacles,
// plus the frame's sight rays and explosion overlaps. The x4 room keeps the same density (twice
// the side), so the cost should grow about linearly.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsRoom.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Engine;

constexpr float Step = 0.02f;

void RunRoom(benchmark::State& state, int enemies, int bullets, float halfSize) {
    Log::SetConsoleEnabled(false);
    Runtime runtime;
    PhysicsRoomOptions options;
    options.enemies = enemies;
    options.bullets = bullets;
    options.halfSize = halfSize;
    PhysicsRoom room(runtime, options);
    PhysicsWorld& world = PhysicsWorld::For(runtime);
    for (int i = 0; i < 100; ++i) {  // settle: pairs formed, pools cycling
        room.Move(Step);
        runtime.Frame(Step);
        (void)room.RunQueries(50, 5);
    }
    const auto stepsBefore = world.GetStats().steps;
    const auto hitsBefore = room.BulletHits();
    std::uint64_t pairs = 0;
    for (auto _ : state) {
        room.Move(Step);
        runtime.Frame(Step);  // exactly one fixed step
        benchmark::DoNotOptimize(room.RunQueries(50, 5));
        pairs += static_cast<std::uint64_t>(world.GetStats().triggerPairs);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["steps/iter"] = static_cast<double>(world.GetStats().steps - stepsBefore) / iterations;
    state.counters["triggerPairs"] = static_cast<double>(pairs) / iterations;
    state.counters["bulletHits/step"] = static_cast<double>(room.BulletHits() - hitsBefore) / iterations;
    state.counters["colliders"] = world.GetStats().colliders;
}

void BM_PhysicsStepRoom50(benchmark::State& state) { RunRoom(state, 50, 200, 20.0f); }
void BM_PhysicsStepRoom200(benchmark::State& state) { RunRoom(state, 200, 800, 40.0f); }

}  // namespace

BENCHMARK(BM_PhysicsStepRoom50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepRoom200)->Unit(benchmark::kMicrosecond);
