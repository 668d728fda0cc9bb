// Animator cost per frame: a room's worth of animated objects (enemies, chests, pick-ups), each
// with a shaking lid curve, a looping event and parameters set by game code every frame.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// In a curve key the first number is the time and the rest are x, y and z: LegL swings from 30
// degrees to -30 at 0.4 s and back by 0.8 s, with LegR opposite. The paths must match the child
// names created in the benchmark below, or the curves have nothing to move.
constexpr const char* EnemyJson = R"({
  "clips": [{ "name": "Run", "length": 0.8, "loop": true,
              "events": [{ "time": 0.2, "function": "Step" }, { "time": 0.6, "function": "Step" }],
              "curves": [{ "path": "Body/LegL", "property": "localEulerAngles", "keys": [[0, 30, 0, 0], [0.4, -30, 0, 0], [0.8, 30, 0, 0]] },
                         { "path": "Body/LegR", "property": "localEulerAngles", "keys": [[0, -30, 0, 0], [0.4, 30, 0, 0], [0.8, -30, 0, 0]] },
                         { "path": "Body", "property": "localPosition", "keys": [[0, 0, 1, 0], [0.2, 0, 1.1, 0], [0.4, 0, 1, 0]] }] },
            { "name": "Idle", "length": 1, "loop": true }],
  "controllers": [{ "name": "Enemy",
    "parameters": [{ "name": "Running", "type": "Bool" }, { "name": "Movement Speed", "type": "Float", "default": 1 },
                   { "name": "Hit", "type": "Trigger" }],
    "layers": [{ "name": "Base", "defaultState": "Idle",
      "states": [{ "name": "Idle", "clip": "Idle" }, { "name": "Run", "clip": "Run", "speedParameter": "Movement Speed" }],
      "transitions": [{ "from": "Idle", "to": "Run", "duration": 0.1, "conditions": [{ "parameter": "Running", "mode": "If" }] },
                      { "from": "Run", "to": "Idle", "duration": 0.1, "conditions": [{ "parameter": "Running", "mode": "IfNot" }] }] }] }]
})";

// Times parameter writes plus the animator system's update for state.range(0) objects. The system
// is called directly instead of through Runtime::Frame, which keeps the rest of the frame loop out
// of the figure.
void BM_AnimatorsUpdate(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Runtime runtime;
    Engine::AnimatorControllerLibrary library;
    // LoadJson returns its errors, so an empty result means success.
    if (!library.LoadJson(EnemyJson, "bench.json").empty()) {
        state.SkipWithError("controller did not load");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    std::vector<Engine::Animator*> animators;
    for (int i = 0; i < count; ++i) {
        Engine::GameObject& go = runtime.CreateObject("Enemy " + std::to_string(i));
        // Builds the Body, Body/LegL and Body/LegR hierarchy that the clip's curves address.
        Engine::Transform& body = runtime.CreateObject("Body", &go.GetTransform()).GetTransform();
        runtime.CreateObject("LegL", &body);
        runtime.CreateObject("LegR", &body);
        auto& a = go.AddComponent<Engine::Animator>();
        a.SetController(library.Find("Enemy"));
        // Meets the condition for leaving Idle. The blend to Run lasts 0.1 s, about six frames of
        // 1/60 s, so the looping Run clip makes up the bulk of a long measurement.
        a.SetBool("Running", true);
        animators.push_back(&a);
    }
    Engine::AnimatorSystem& system = Engine::AnimatorSystem::For(runtime);
    // Hashed once outside the loop, so the timed writes skip the string work.
    const int speedHash = Engine::Animator::StringToHash("Movement Speed");
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // The speed changes from frame to frame, cycling from 0.8 up to 0.899: frame 150 gives
        // 0.85.
        for (Engine::Animator* a : animators) a->SetFloat(speedHash, 0.8f + 0.001f * static_cast<float>(frame % 100));
        system.OnAfterUpdate(1.0f / 60.0f);
    }
    // Items are animator updates, so 1,000 iterations with 200 animators count as 200,000.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AnimatorsUpdate)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
