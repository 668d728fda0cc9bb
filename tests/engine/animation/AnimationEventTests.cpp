// Clip events: when they fire, who gets them, and receivers that change the animator or its
// object from inside the call. Run these under ASan: the destroying receivers free the animator
// while it is delivering.
#include "tests/engine/animation/AnimatorTestSupport.h"

#include "engine/core/Behaviour.h"

namespace Engine::AnimationTests {
namespace {

using Strings = std::vector<std::string>;

class AnimationEventTest : public AnimatorTest {
protected:
    void SetUp() override { Load(BasicJson); }
};

TEST_F(AnimationEventTest, EventsFireInTimeOrderAlsoWhenOneLongUpdatePassesSeveral) {
    Animator& a = Make("Basic");
    Strings raised;
    const Subscription sub = a.AnimationEventFired.Subscribe([&](const AnimationEvent& e) { raised.emplace_back(e.functionName); });
    a.Play("Attack", 0, 0.0f);
    a.Update(0.3f);
    EXPECT_EQ(recorder->Received, (Strings{"Hit:1"}));
    recorder->Received.clear();
    a.Update(0.8f);  // 0.3 -> 1.1: the second hit and the finish at the very end
    EXPECT_EQ(recorder->Received, (Strings{"Hit:2", "HitFinish"}));
    EXPECT_EQ(raised, (Strings{"Hit", "Hit", "HitFinish"}));
    recorder->Received.clear();
    Advance(a, 10, 0.1f);  // holding the end (then fading to Idle) fires nothing of Attack again
    for (const std::string& name : recorder->Received) EXPECT_TRUE(name.rfind("Idle", 0) == 0) << name;
}

TEST_F(AnimationEventTest, ParametersOfTheEventReachTheReceiver) {
    Animator& a = Make("Basic");
    AnimationEvent seen;
    std::string text;
    recorder->OnEvent = [&](const AnimationEvent& e) {
        seen = e;
        text = std::string(e.stringParameter);
    };
    a.Play("Attack", 0, 0.4f);
    a.Update(0.2f);
    EXPECT_EQ(seen.intParameter, 2);
    EXPECT_FLOAT_EQ(seen.floatParameter, 0.5f);
    EXPECT_EQ(text, "left");
}

TEST_F(AnimationEventTest, LoopingClipFiresEachLoopAndPlayFromZeroFiresTheStartEvent) {
    Animator& a = Make("Basic");
    a.Update(0.25f);  // the default state starts at 0
    a.Update(0.5f);
    EXPECT_EQ(recorder->Received, (Strings{"IdleStart", "IdleHalf"}));
    recorder->Received.clear();
    a.Update(2.0f);  // 0.75 -> 2.75: two more loops in one update
    EXPECT_EQ(recorder->Received, (Strings{"IdleStart", "IdleHalf", "IdleStart", "IdleHalf"}));
    recorder->Received.clear();
    a.Play("Idle", 0, 0.0f);
    a.Update(0.01f);
    EXPECT_EQ(recorder->Received, (Strings{"IdleStart"}));
    recorder->Received.clear();
    a.Play("Idle");  // already playing: no restart, no second start event
    a.Update(0.01f);
    EXPECT_TRUE(recorder->Received.empty());
}

TEST_F(AnimationEventTest, DisabledOrInactiveAnimatorNeitherAdvancesNorFiresAndResumesLater) {
    Animator& a = Make("Basic");
    a.Play("Attack", 0, 0.0f);
    a.SetEnabled(false);
    runtime.RunFrames(30, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(a.GetNormalizedTime(), 0.0f);
    a.GetGameObject().SetActive(false);
    a.SetEnabled(true);
    runtime.RunFrames(30, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(a.GetNormalizedTime(), 0.0f);
    EXPECT_TRUE(recorder->Received.empty());
    a.GetGameObject().SetActive(true);
    runtime.RunFrames(18, 1.0f / 60.0f);  // 0.3 s
    EXPECT_TRUE(a.IsInState("Attack"));
    EXPECT_NEAR(a.GetNormalizedTime(), 0.3f, 1e-3f);
    EXPECT_EQ(recorder->Received, (Strings{"Hit:1"}));
}

TEST_F(AnimationEventTest, FramesAdvanceByGameTimeTimesSpeedOrByRealTimeWhenUnscaled) {
    Animator& scaled = Make("Basic", "Scaled");
    Animator& unscaled = Make("Basic", "Unscaled");
    unscaled.SetUpdateMode(Animator::UpdateMode::UnscaledTime);
    for (Animator* a : {&scaled, &unscaled}) {
        a->SetBool("Flag", true);  // keeps them walking
        a->Play("Walk", 0, 0.0f);
    }
    scaled.SetSpeed(2.0f);
    runtime.RunFrames(30, 1.0f / 60.0f);  // 0.5 s: Walk is 2 s long
    EXPECT_NEAR(scaled.GetNormalizedTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(unscaled.GetNormalizedTime(), 0.25f, 1e-3f);
    runtime.SetTimeScale(0.0f);
    runtime.RunFrames(30, 1.0f / 60.0f);
    EXPECT_NEAR(scaled.GetNormalizedTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(unscaled.GetNormalizedTime(), 0.5f, 1e-3f);
}

// Events reach behaviours through their hook, interface implementers once, in component order.
class HookBehaviour final : public Behaviour {
public:
    Strings* Log = nullptr;

protected:
    void OnAnimationEvent(const AnimationEvent& e) override { Log->push_back("hook " + std::string(e.functionName)); }
};

class BothBehaviour final : public Behaviour, public IAnimationEventReceiver {
public:
    Strings* Log = nullptr;
    void OnAnimationEvent(const AnimationEvent& e) override { Log->push_back("both " + std::string(e.functionName)); }
};

TEST_F(AnimationEventTest, BehaviourHooksAndReceiversEachGetTheEventOnceInComponentOrder) {
    Strings log;
    GameObject& go = runtime.CreateObject("Thing");
    go.AddComponent<HookBehaviour>().Log = &log;
    Animator& a = go.AddComponent<Animator>();
    auto& both = go.AddComponent<BothBehaviour>();
    both.Log = &log;
    both.SetEnabled(false);  // a disabled component still gets events
    a.SetController(library.Find("Basic"));
    a.Play("Attack", 0, 0.2f);
    a.Update(0.1f);
    EXPECT_EQ(log, (Strings{"hook Hit", "both Hit"}));
}

TEST_F(AnimationEventTest, ReceiverThatPlaysAnotherStateCutsOffTheRestOfThatLayersEvents) {
    Animator& a = Make("Basic");
    recorder->OnEvent = [&](const AnimationEvent& e) {
        if (e.intParameter == 1) a.Play("Walk", 0, 0.0f);
    };
    a.Play("Attack", 0, 0.0f);
    a.Update(1.5f);  // would pass both hits and the finish
    EXPECT_EQ(recorder->Received, (Strings{"Hit:1"}));
    EXPECT_TRUE(a.IsInState("Walk"));
    EXPECT_FLOAT_EQ(a.GetNormalizedTime(), 0.0f);

    // A trigger set from inside a callback is taken by the next update.
    recorder->OnEvent = [&](const AnimationEvent&) { a.SetTrigger("Go"); };
    a.Play("Idle", 0, 0.0f);
    a.Update(0.1f);
    EXPECT_TRUE(a.IsInState("Idle"));
    a.Update(0.1f);
    EXPECT_TRUE(a.IsInState("Attack"));
}

TEST_F(AnimationEventTest, ReceiverThatDestroysItsObjectInsideAFrameStopsDelivery) {
    Animator& a = Make("Basic");
    const Ref<GameObject> object(&a.GetGameObject());
    int calls = 0;
    int raised = 0;
    const Subscription sub = a.AnimationEventFired.Subscribe([&](const AnimationEvent&) { ++raised; });
    recorder->OnEvent = [&](const AnimationEvent&) {
        ++calls;
        runtime.Destroy(*object);  // inside a frame: marked now, removed at its end
    };
    a.Play("Attack", 0, 0.2f);
    runtime.Frame(0.34f);  // 0.2 -> 0.533: passes both hits
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(object);
}

TEST_F(AnimationEventTest, ReceiverThatDestroysItsObjectOutsideAFrameFreesTheAnimatorSafely) {
    Animator& a = Make("Basic");
    const Ref<GameObject> object(&a.GetGameObject());
    int calls = 0;
    recorder->OnEvent = [&](const AnimationEvent&) {
        ++calls;
        runtime.Destroy(*object);  // outside a frame: gone at once, animator included
    };
    a.Play("Attack", 0, 0.0f);
    a.Update(1.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(object);
    EXPECT_EQ(runtime.ObjectCount(), 0u);
}

TEST_F(AnimationEventTest, ReceiverThatDeactivatesOrDisablesStopsTheRest) {
    Animator& a = Make("Basic");
    recorder->OnEvent = [&](const AnimationEvent&) { a.GetGameObject().SetActive(false); };
    a.Play("Attack", 0, 0.0f);
    a.Update(1.5f);
    EXPECT_EQ(recorder->Received, (Strings{"Hit:1"}));

    a.GetGameObject().SetActive(true);
    recorder->Received.clear();
    recorder->OnEvent = [&](const AnimationEvent&) { a.SetEnabled(false); };
    a.Play("Attack", 0, 0.0f);
    a.Update(1.5f);
    EXPECT_EQ(recorder->Received, (Strings{"Hit:1"}));
}


// Found by fuzz/AnimatorControllerFuzz: playback that ran away to infinite or astronomically
// large clip times used to loop forever collecting one loop's events at a time.
TEST(AnimationEventRunaway, AClipWithoutALengthOrAStatePlayedAbsurdlyFastStillEndsTheUpdate) {
    Runtime runtime;
    AnimatorControllerLibrary library;
    const auto errors = library.LoadJson(R"({
      "clips": [
        { "name": "No Length", "loop": true, "events": [{ "time": 0, "function": "Step" }] },
        { "name": "Spin", "length": 0.5, "loop": true, "events": [{ "time": 0.25, "function": "Step" }] }
      ],
      "controllers": [
        { "name": "Broken", "layers": [{ "name": "Base", "defaultState": "S", "states": [{ "name": "S", "clip": "No Length" }] }] },
        { "name": "Fast", "parameters": [{ "name": "Rate", "type": "Float", "default": 1 }],
          "layers": [{ "name": "Base", "defaultState": "S",
                       "states": [{ "name": "S", "clip": "Spin", "speed": 100, "speedParameter": "Rate" }] }] }
      ]
    })", "fuzz.json");
    // The missing length is reported; the clip stays usable with the default length.
    ASSERT_EQ(errors.size(), 1u) << FormatErrors(errors);
    EXPECT_NE(errors[0].Message().find("length"), std::string::npos) << FormatErrors(errors);
    ASSERT_NE(library.FindClip("No Length"), nullptr);
    EXPECT_GT(library.FindClip("No Length")->Length, 0.0f);

    for (const char* name : {"Broken", "Fast"}) {
        SCOPED_TRACE(name);
        GameObject& go = runtime.CreateObject(name);
        auto& recorder = go.AddComponent<EventRecorder>();
        Animator& a = go.AddComponent<Animator>();
        a.SetController(library.Find(name));
        a.SetFloat("Rate", 3.0e38f);
        for (int i = 0; i < 3; ++i) a.Update(10.0f);
        // At most the last loops of each long update fire, never an endless stream.
        EXPECT_LE(recorder.Received.size(), 3u * 17u);
    }
}

}  // namespace
}  // namespace Engine::AnimationTests
