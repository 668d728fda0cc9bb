#pragma once
// Shared pieces of the animator tests: a runtime with a controller library, and a component that
// records the clip events its object receives.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::AnimationTests {

// One controller that most tests share. Idle loops (events at 0 and halfway), Attack plays once
// (two hits and a finish) and returns to Idle on its exit time with a cross-fade.
inline constexpr std::string_view BasicJson = R"({
  "clips": [
    { "name": "T Idle", "length": 1.0, "loop": true,
      "events": [{ "time": 0.5, "function": "IdleHalf" }, { "time": 0, "function": "IdleStart" }] },
    { "name": "T Walk", "length": 2.0, "loop": true },
    { "name": "T Attack", "length": 1.0,
      "events": [{ "time": 1.0, "function": "HitFinish" }, { "time": 0.25, "function": "Hit", "intParameter": 1 },
                 { "time": 0.5, "function": "Hit", "intParameter": 2, "floatParameter": 0.5, "stringParameter": "left" }] }
  ],
  "controllers": [{
    "name": "Basic",
    "parameters": [
      { "name": "Go", "type": "Trigger" }, { "name": "Jump", "type": "Trigger" },
      { "name": "Flag", "type": "Bool" }, { "name": "Speed", "type": "Float", "default": 1.5 },
      { "name": "Count", "type": "Int", "default": 1 }
    ],
    "layers": [{
      "name": "Base Layer", "defaultState": "Idle",
      "states": [
        { "name": "Idle", "clip": "T Idle" }, { "name": "Walk", "clip": "T Walk" },
        { "name": "Attack", "clip": "T Attack" }, { "name": "Jump" }, { "name": "Dead" }
      ],
      "transitions": [
        { "from": "Any State", "to": "Dead", "canTransitionToSelf": false,
          "conditions": [{ "parameter": "Count", "mode": "Greater", "threshold": 2 }] },
        { "from": "Any State", "to": "Attack", "conditions": [{ "parameter": "Go", "mode": "If" }] },
        { "from": "Idle", "to": "Walk", "conditions": [{ "parameter": "Flag", "mode": "If" }] },
        { "from": "Walk", "to": "Idle", "conditions": [{ "parameter": "Flag", "mode": "IfNot" }] },
        { "from": "Walk", "to": "Jump", "conditions": [{ "parameter": "Jump", "mode": "If" }] },
        { "from": "Attack", "to": "Idle", "exitTime": 1.0, "duration": 0.2 }
      ]
    }]
  }]
})";

// "Hit:2" style records of every event the object's components get.
class EventRecorder final : public Component, public IAnimationEventReceiver {
public:
    std::vector<std::string> Received;
    std::function<void(const AnimationEvent&)> OnEvent;

    void OnAnimationEvent(const AnimationEvent& e) override {
        Received.push_back(e.intParameter != 0 ? fmt::format("{}:{}", e.functionName, e.intParameter) : std::string(e.functionName));
        if (OnEvent) OnEvent(e);
    }
};

// `count` animator updates of `seconds` each.
inline void Advance(Animator& animator, int count, float seconds) {
    for (int i = 0; i < count; ++i) animator.Update(seconds);
}

class AnimatorTest : public ::testing::Test {
protected:
    // Current, so names (override clips, template controllers) resolve through it.
    AnimatorTest() { library.MakeCurrent(); }

    void Load(std::string_view json, std::string_view file = "test.json") {
        const auto errors = library.LoadJson(json, file);
        ASSERT_TRUE(errors.empty()) << FormatErrors(errors);
    }

    // An active object with an animator playing `controllerName` and an event recorder.
    Animator& Make(std::string_view controllerName, std::string name = "Thing") {
        GameObject& go = runtime.CreateObject(std::move(name));
        recorder = &go.AddComponent<EventRecorder>();
        Animator& a = go.AddComponent<Animator>();
        a.SetController(library.Find(controllerName));
        EXPECT_NE(a.Controller(), nullptr) << "no controller " << controllerName;
        return a;
    }

    Runtime runtime;
    AnimatorControllerLibrary library;
    EventRecorder* recorder = nullptr;
};

}  // namespace Engine::AnimationTests
