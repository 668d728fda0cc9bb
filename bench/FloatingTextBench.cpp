// Floating texts under a burst of hits: waves of damage numbers shown and run to their end.
// After the first wave has grown the pool, showing and animating texts allocates nothing.
#include "bench/AllocationCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/pool/ObjectPool.h"
#include "game/core/FloatingTextController.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using Kelvarin::FloatingTextController;
using Kelvarin::FloatingTextSettings;
using Kelvarin::FloatingTextStyle;

void FloatingTextWaves(benchmark::State& state) {
    const int textsPerWave = static_cast<int>(state.range(0));
    Engine::Runtime runtime;
    FloatingTextSettings settings;
    FloatingTextStyle hit;
    hit.name = "Hit";
    hit.duration = 0.5f;
    hit.popScale = 1.3f;
    hit.popDuration = 0.1f;
    hit.fades = true;
    hit.fadeStart = 0.5f;
    settings.styles = {hit};
    Engine::GameObject& host = runtime.CreateObject("GameController");
    auto& controller = host.AddComponent<FloatingTextController>();
    controller.initialPoolSize = 4;
    controller.SetSettings(&settings);
    controller.Initialise();

    constexpr float frame = 1.0f / 60.0f;
    const int framesPerWave = 32;  // a little longer than a text lives
    auto wave = [&] {
        for (int i = 0; i < textsPerWave; ++i) {
            FloatingTextController::Show("Hit", "-1234", Engine::Vector3{static_cast<float>(i % 10), 1.0f, 0.0f});
        }
        runtime.RunFrames(framesPerWave, frame);
    };
    wave();  // warm-up: the pool grows to one wave

    std::uint64_t allocated = 0;
    std::int64_t waves = 0;
    for (auto _ : state) {
        const std::uint64_t before = BenchAllocations::Count();
        wave();
        allocated += BenchAllocations::Count() - before;
        ++waves;
    }
    state.counters["allocations/text"] = static_cast<double>(allocated) / static_cast<double>(waves * textsPerWave);
    state.counters["pooled"] = controller.Pool()->Size();
    state.SetItemsProcessed(waves * textsPerWave);
    FloatingTextController::Reset();
}
BENCHMARK(FloatingTextWaves)->Arg(10)->Arg(100);

}  // namespace
