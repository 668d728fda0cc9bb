/*
 * Drives a Runtime by hand with chosen frame lengths and checks how many fixed steps, updates and
 * timer calls result. A Counter component counts its hooks and keeps the delta time each one saw,
 * which the tests compare with the time scale and the runtime's own clock.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
class Counter : public Behaviour {
public:
    int fixed = 0;
    int updates = 0;
    float fixedDelta = 0.0f;
    float lastDelta = 0.0f;

protected:
    void FixedUpdate() override {
        ++fixed;
        fixedDelta = Time::DeltaTime();
    }
    void Update() override {
        ++updates;
        lastDelta = Time::DeltaTime();
    }
};
}  // namespace

TEST(FrameLoop, FixedStepsFollowScaledGameTime) {
    struct Case {
        float scale;
        float frame;
        int frames;
        int expectedFixed;
    };
    // Expected steps are frames * frame * scale / 0.02, so the second row gives 1 s * 2 / 0.02 =
    // 100. In the last row the clamp leaves 3 * 1/3 = 1 s, hence 50.
    const Case cases[] = {
        {1.0f, 1.0f / 60.0f, 60, 50},  // 1 s of game time = 50 steps of 0.02 s
        {2.0f, 1.0f / 60.0f, 60, 100},
        {0.5f, 0.02f, 100, 50},
        {0.0f, 0.02f, 100, 0},         // time scale 0 stops fixed steps
        {1.0f, 1.0f, 3, 50},           // a long frame is clamped to 1/3 s of game time
    };
    for (const Case& c : cases) {
        Runtime runtime;
        auto& counter = GameObject::Create("c").AddComponent<Counter>();
        runtime.SetTimeScale(c.scale);
        runtime.RunFrames(c.frames, c.frame);
        // One step of tolerance absorbs float rounding when the summed frame times land on a step
        // boundary.
        EXPECT_NEAR(counter.fixed, c.expectedFixed, 1) << "scale " << c.scale << " frame " << c.frame;
        EXPECT_EQ(counter.updates, c.frames);
    }
}

TEST(FrameLoop, TimeValuesInsideAndOutsideFixedSteps) {
    Runtime runtime;
    auto& counter = GameObject::Create("c").AddComponent<Counter>();
    runtime.SetTimeScale(0.5f);
    runtime.RunFrames(10, 0.1f);
    EXPECT_FLOAT_EQ(counter.fixedDelta, 0.02f);
    // Outside a fixed step the delta is the scaled frame time, 0.1 * 0.5 = 0.05.
    EXPECT_FLOAT_EQ(counter.lastDelta, 0.05f);
    const TimeState& t = runtime.GetTime();
    EXPECT_NEAR(t.time, 0.5f, 1e-5f);
    EXPECT_NEAR(t.unscaledTime, 1.0f, 1e-5f);
    EXPECT_EQ(t.frameCount, 10);
    EXPECT_LE(t.fixedTime, t.time + 1e-5f);
}

TEST(FrameLoop, TimersAdvanceAfterUpdateInTheirTimeBase) {
    Runtime runtime;
    int gameCalls = 0;
    int realCalls = 0;
    runtime.Timers().After(0.5f, TimeBase::Game, [&] { ++gameCalls; });
    runtime.Timers().Repeat(0.25f, TimeBase::Real, [&] { ++realCalls; });
    runtime.SetTimeScale(0.0f);
    // 61 frames reach just past 1 s, so the repeat due at 1.0 still fires if rounding makes the
    // sum fall slightly short.
    runtime.RunFrames(61, 1.0f / 60.0f);
    EXPECT_EQ(gameCalls, 0);
    EXPECT_EQ(realCalls, 4);
    runtime.SetTimeScale(1.0f);
    // 31 frames give about 0.517 s of game time, just past the 0.5 s delay.
    runtime.RunFrames(31, 1.0f / 60.0f);
    EXPECT_EQ(gameCalls, 1);
}

TEST(FrameLoop, RunGameSecondsAndQuit) {
    Runtime runtime;
    runtime.RunGameSeconds(2.0f);
    EXPECT_NEAR(runtime.GetTime().time, 2.0f, 1.0f / 60.0f);
    runtime.RequestQuit();
    const int before = runtime.GetTime().frameCount;
    runtime.RunFrames(10);
    EXPECT_EQ(runtime.GetTime().frameCount, before);
}
