/*
 * Checks timers that call back after a delay or once per period, counted in either game or real
 * seconds. Most tests feed a local TimerService hand-picked steps through Advance and count the
 * callbacks; two go through a Runtime to cover owners and frame stepping. Callbacks run inside
 * Advance, so several tests change the service from there by cancelling, scheduling or clearing.
 */
#include "engine/time/TimerService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(TimerService, RepeatingTimerFiresOncePerPeriodAndStopsAtTimeScaleZero) {
    TimerService timers;
    int fired = 0;
    timers.Repeat(1.0f, TimeBase::Game, [&] { ++fired; });
    // Ten steps make 2.5 s, so the calls come at 1 s and 2 s. 0.25 is exact in binary, which keeps
    // the sums free of rounding.
    for (int i = 0; i < 10; ++i) timers.Advance({.game = 0.25f, .real = 0.25f});
    EXPECT_EQ(fired, 2);
    timers.Advance({.game = 0.0f, .real = 5.0f});  // time scale 0
    EXPECT_EQ(fired, 2);
}

TEST(TimerService, OneShotFiresOnceAtItsTimeInItsOwnTimeBase) {
    TimerService timers;
    int game = 0;
    int real = 0;
    const TimerHandle g = timers.After(1.0f, TimeBase::Game, [&] { ++game; });
    timers.After(1.0f, TimeBase::Real, [&] { ++real; });
    timers.Advance({.game = 0.0f, .real = 0.6f});
    timers.Advance({.game = 0.0f, .real = 0.6f});
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    ASSERT_TRUE(timers.Remaining(g).has_value());
    // The real clock has run 1.2 s by now, but the game clock has not moved, so the full second is
    // left.
    EXPECT_FLOAT_EQ(*timers.Remaining(g), 1.0f);
    timers.Advance({.game = 0.99f, .real = 0.99f});
    EXPECT_EQ(game, 0);
    timers.Advance({.game = 0.02f, .real = 0.02f});
    timers.Advance({.game = 5.0f, .real = 5.0f});
    EXPECT_EQ(game, 1);
    EXPECT_EQ(real, 1);
    EXPECT_FALSE(timers.IsActive(g));
    EXPECT_FALSE(timers.Remaining(g).has_value());
    EXPECT_EQ(timers.Count(), 0u);
}

TEST(TimerService, LongStepCallsARepeatOncePerElapsedPeriod) {
    TimerService timers;
    int fired = 0;
    timers.Repeat(0.5f, TimeBase::Game, [&] { ++fired; });
    // 2.1 s holds four whole periods of 0.5 s; the last 0.1 s counts towards a fifth.
    timers.Advance({.game = 2.1f, .real = 2.1f});
    EXPECT_EQ(fired, 4);
}

TEST(TimerService, PauseHoldsTheRemainingTimeAndResumeContinues) {
    TimerService timers;
    int fired = 0;
    const TimerHandle h = timers.After(1.0f, TimeBase::Game, [&] { ++fired; });
    timers.Advance({.game = 0.4f, .real = 0.4f});
    timers.Pause(h);
    EXPECT_TRUE(timers.IsPaused(h));
    EXPECT_TRUE(timers.IsActive(h));
    timers.Advance({.game = 10.0f, .real = 10.0f});
    EXPECT_EQ(fired, 0);
    // 1.0 - 0.4 = 0.6 s is left, and the 10 s that passed during the pause took nothing from it.
    EXPECT_NEAR(*timers.Remaining(h), 0.6f, 1e-6f);
    timers.Resume(h);
    timers.Advance({.game = 0.5f, .real = 0.5f});
    EXPECT_EQ(fired, 0);
    timers.Advance({.game = 0.11f, .real = 0.11f});
    EXPECT_EQ(fired, 1);
}

TEST(TimerService, CancelWorksFromOutsideAndFromInsideItsOwnCallback) {
    TimerService timers;
    int outside = 0;
    int inside = 0;
    const TimerHandle a = timers.After(1.0f, TimeBase::Game, [&] { ++outside; });
    // Declared before the callback that captures it by reference. The callback reads it during
    // Advance, when Repeat has already stored the real handle.
    TimerHandle b;
    b = timers.Repeat(0.25f, TimeBase::Game, [&] {
        ++inside;
        timers.Cancel(b);
    });
    timers.Cancel(a);
    EXPECT_FALSE(timers.IsActive(a));
    // The step covers eight periods of 0.25 s, yet the cancel in the first call must suppress the
    // other seven.
    timers.Advance({.game = 2.0f, .real = 2.0f});
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(inside, 1);
    timers.Cancel(a);  // twice, and an unknown handle: harmless
    timers.Cancel(TimerHandle{});
}

TEST(TimerService, TimerOfADestroyedOwnerIsDroppedUncalled) {
    Runtime runtime;
    GameObject& enemy = GameObject::Create("enemy");
    int fired = 0;
    const TimerHandle h = runtime.Timers().After(1.0f, TimeBase::Game, [&] { ++fired; }, &enemy);
    runtime.Destroy(enemy);
    // The handle goes inactive with the owner's destruction, before any Advance. The count is read
    // after one.
    EXPECT_FALSE(runtime.Timers().IsActive(h));
    runtime.Timers().Advance({.game = 2.0f, .real = 2.0f});
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(runtime.Timers().Count(), 0u);
}

TEST(TimerService, TimerScheduledInACallbackWaitsForTheNextAdvance) {
    TimerService timers;
    int inner = 0;
    // The inner timer is due at once but must wait. If it ran in the same pass, a zero-delay
    // callback that rescheduled itself would keep Advance from ever returning.
    timers.After(0.5f, TimeBase::Game, [&] { timers.After(0.0f, TimeBase::Game, [&] { ++inner; }); });
    timers.Advance({.game = 1.0f, .real = 1.0f});
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(timers.Count(), 1u);
    timers.Advance({.game = 0.0f, .real = 0.0f});  // nothing left to wait: fires even at scale 0
    EXPECT_EQ(inner, 1);
}

TEST(TimerService, RuntimeFrameDrivesTimersWithTheScaledAndRealSteps) {
    Runtime runtime;
    int game = 0;
    int real = 0;
    runtime.Timers().Repeat(0.5f, TimeBase::Game, [&] { ++game; });
    runtime.Timers().Repeat(0.5f, TimeBase::Real, [&] { ++real; });
    runtime.SetTimeScale(0.0f);
    runtime.RunFrames(60, 1.0f / 60.0f);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 2);
    runtime.SetTimeScale(2.0f);
    // Real time goes from 1 s to about 1.53 s, one more period; game time covers two. The extra
    // frames past 30 keep both clear of rounding at the boundary.
    runtime.RunFrames(32, 1.0f / 60.0f);  // 0.53 s real, 1.07 s game
    EXPECT_EQ(game, 2);
    EXPECT_EQ(real, 3);
}

TEST(TimerService, ClearInsideACallbackStopsEverythingElse) {
    TimerService timers;
    int later = 0;
    timers.After(0.1f, TimeBase::Game, [&] { timers.Clear(); });
    timers.After(0.2f, TimeBase::Game, [&] { ++later; });
    // Both timers are due within this one step, so the second is stopped by the Clear and not by a
    // lack of time.
    timers.Advance({.game = 1.0f, .real = 1.0f});
    EXPECT_EQ(later, 0);
    EXPECT_EQ(timers.Count(), 0u);
}
