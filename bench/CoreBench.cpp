// Frame-loop and tween costs of the engine core.
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/time/TweenManager.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Engine;

namespace {

constexpr int TweenCount = 10'000;
constexpr float LongSeconds = 1.0e6f;  // never finishes while measured
constexpr float FrameSeconds = 1.0f / 60.0f;

// One frame of 10,000 running float tweens (reference targets, quad-out ease).
void BM_Tweens10000(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Runtime runtime;
    TweenManager& tweens = runtime.Tweens();
    tweens.Reserve(TweenCount);
    std::vector<float> values(TweenCount, 0.0f);
    for (int i = 0; i < TweenCount; ++i) {
        tweens.To(values[static_cast<size_t>(i)], 1.0f, LongSeconds).SetEase(Ease::Type::QuadOut);
    }
    for (auto _ : state) {
        tweens.Advance({FrameSeconds, FrameSeconds});
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * TweenCount);
}
BENCHMARK(BM_Tweens10000)->Unit(benchmark::kMicrosecond);

// The same with transform position tweens, each object a scene root.
void BM_Tweens10000Positions(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Runtime runtime;
    TweenManager& tweens = runtime.Tweens();
    tweens.Reserve(TweenCount);
    for (int i = 0; i < TweenCount; ++i) {
        GameObject& go = runtime.CreateObject("Mover");
        tweens.Position(go.GetTransform(), {10.0f, 0.0f, static_cast<float>(i)}, LongSeconds)
            .SetEase(Ease::Type::SineInOut);
    }
    for (auto _ : state) tweens.Advance({FrameSeconds, FrameSeconds});
    state.SetItemsProcessed(state.iterations() * TweenCount);
}
BENCHMARK(BM_Tweens10000Positions)->Unit(benchmark::kMicrosecond);

class Spinner final : public Behaviour {
public:
    float angle = 0.0f;

protected:
    void Update() override { angle += 90.0f * FrameSeconds; }
};

// One frame (1/60 s) of 1,000 active objects, each with one behaviour doing a little work.
void BM_FrameWith1000Behaviours(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Runtime runtime;
    for (int i = 0; i < 1000; ++i) runtime.CreateObject("Spinner").AddComponent<Spinner>();
    runtime.Frame(FrameSeconds);  // Start() runs once, outside the measurement
    for (auto _ : state) runtime.Frame(FrameSeconds);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000Behaviours)->Unit(benchmark::kMicrosecond);

}  // namespace
