/*
 * Checks tweens, which move a value to a target over time, together with delayed calls and waits
 * that run in the same manager. Starting one returns a TweenCase, a handle used to configure,
 * pause, kill or complete it, and Advance then moves the running tweens and fires their callbacks.
 * Tests on a local TweenManager call Advance directly. Tests with a Runtime also use the static
 * Tween functions, which take no manager and start tweens that the runtime's frames advance, so
 * the Runtime has to exist first. Many tests check what a handle or callback may do once its
 * tween, target or manager is gone.
 */
#include "engine/time/TweenManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/EaseCurve.h"
#include "engine/time/Tween.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {
// Steps the game and real clocks by the same amount, for tests where the time base does not
// matter.
constexpr TimeStep Both(float seconds) { return {seconds, seconds}; }
}  // namespace

TEST(TweenManager, FloatTweenMovesLinearlyEndsExactlyAndCompletesOnce) {
    TweenManager tweens;
    std::vector<float> seen;
    int completed = 0;
    TweenCase c = tweens.Float(0.0f, 10.0f, 1.0f, [&](float v) { seen.push_back(v); }).OnComplete([&] { ++completed; });
    for (int i = 0; i < 6; ++i) tweens.Advance(Both(0.25f));
    // Four steps fill the second. The start value 0 is not reported, and the two extra steps find
    // no tween left, so the setter is not called again. The exact comparison also demands that the
    // last value is 10 itself, not something close to it.
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(c.IsActive());
    EXPECT_TRUE(c.IsCompleted());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(TweenManager, EaseShapesTheValueAndOvershootIsNotClamped) {
    TweenManager tweens;
    float quad = 0.0f;
    float back = 0.0f;
    tweens.To(quad, 8.0f, 1.0f).SetEase(Ease::Type::QuadIn);
    tweens.To(back, 1.0f, 1.0f).SetEase(Ease::Type::BackOut);
    tweens.Advance(Both(0.5f));
    // QuadIn gives 0.25 at the halfway point, so 8 * 0.25 = 2. BackOut gives about 1.0877 there,
    // which carries the value past its target of 1.
    EXPECT_FLOAT_EQ(quad, 2.0f);
    EXPECT_NEAR(back, 1.0877f, 1e-3f);
    tweens.Advance(Both(0.5f));
    EXPECT_FLOAT_EQ(quad, 8.0f);
    EXPECT_FLOAT_EQ(back, 1.0f);
}

TEST(TweenManager, DesignerCurveReplacesTheEase) {
    TweenManager tweens;
    float height = 0.0f;
    const EaseCurve arc({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}, EaseCurve::Interpolation::Linear);
    tweens.To(height, 4.0f, 1.0f).SetCurve(arc);
    tweens.Advance(Both(0.25f));
    EXPECT_FLOAT_EQ(height, 2.0f);
    tweens.Advance(Both(0.25f));
    EXPECT_FLOAT_EQ(height, 4.0f);
    tweens.Advance(Both(0.5f));
    // The curve ends at 0, so the finished tween is back at its start value and not at the target
    // of 4.
    EXPECT_FLOAT_EQ(height, 0.0f);
}

TEST(TweenManager, KillStopsWithoutCallbackCompleteJumpsToTheEndAndCallsOnce) {
    TweenManager tweens;
    float killed = 0.0f;
    float completed = 0.0f;
    float killedWithComplete = 0.0f;
    int calls = 0;
    // The callbacks add 1, 10 and 100, so the sum shows which of them ran: 110 means b and c once
    // each, and a not at all.
    TweenCase a = tweens.To(killed, 10.0f, 1.0f).OnComplete([&] { ++calls; });
    TweenCase b = tweens.To(completed, 10.0f, 1.0f).OnComplete([&] { calls += 10; });
    TweenCase c = tweens.To(killedWithComplete, 10.0f, 1.0f).OnComplete([&] { calls += 100; });
    tweens.Advance(Both(0.5f));

    a.Kill();
    b.Complete();
    c.Kill(true);
    EXPECT_EQ(calls, 110);
    EXPECT_FLOAT_EQ(killed, 5.0f);
    EXPECT_FLOAT_EQ(completed, 10.0f);
    EXPECT_FLOAT_EQ(killedWithComplete, 10.0f);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(a.IsCompleted());
    EXPECT_TRUE(b.IsCompleted());

    // Handles of finished tweens are inert: nothing moves, nothing is called again.
    b.Complete();
    // The first Kill left the value at 5. Asking for completion afterwards must not move it on to
    // 10.
    a.Kill(true);
    tweens.Advance(Both(1.0f));
    EXPECT_EQ(calls, 110);
    EXPECT_FLOAT_EQ(killed, 5.0f);
    TweenCase empty;
    empty.Kill(true);
    // The setters can still be chained on a handle without a tween; each call is simply ignored.
    empty.SetEase(Ease::Type::QuadIn).SetDelay(1.0f).OnComplete([] {});
    EXPECT_FALSE(empty.IsActive());
}

TEST(TweenManager, CompleteBeforeTheFirstStepReadsTheStartAndLandsOnTheEnd) {
    Runtime runtime;
    GameObject& go = GameObject::Create("box");
    go.GetTransform().SetPosition({1, 2, 3});
    int calls = 0;
    TweenCase c = runtime.Tweens().Position(go.GetTransform(), {5, 5, 5}, 2.0f).SetDelay(1.0f);
    c.OnComplete([&] { ++calls; });
    // No Advance has run and the delay is still pending, so the tween has not moved yet. Complete
    // has to skip the delay, land on the target and call back within this call.
    c.Complete();
    EXPECT_EQ(go.GetTransform().Position(), Vector3(5, 5, 5));
    EXPECT_EQ(calls, 1);
}

TEST(TweenManager, DelayWaitsAndTheStartValueIsReadWhenMovingBegins) {
    TweenManager tweens;
    float value = 0.0f;
    TweenCase c = tweens.To(value, 10.0f, 1.0f).SetDelay(0.5f);
    tweens.Advance(Both(0.25f));
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_TRUE(c.IsActive());
    value = 6.0f;  // changed during the delay: the tween starts from here
    tweens.Advance(Both(0.5f));  // 0.25 s of delay left, then 0.25 s of movement
    // The start is read when the delay ends, as 6, and a quarter of the way from 6 to 10 is 7. The
    // part of the step left over after the delay is spent on movement and not lost.
    EXPECT_FLOAT_EQ(value, 7.0f);
    tweens.Advance(Both(0.75f));
    EXPECT_FLOAT_EQ(value, 10.0f);
}

TEST(TweenManager, GameTimeTweensHoldAtTimeScaleZeroWhileUnscaledOnesRun) {
    Runtime runtime;
    float game = 0.0f;
    float real = 0.0f;
    bool gameCall = false;
    bool realCall = false;
    Tween::To(game, 1.0f, 1.0f);
    Tween::To(real, 1.0f, 1.0f).SetUnscaled();
    Tween::DelayedCall(0.5f, [&] { gameCall = true; });
    // The time base follows the callback here, while a tween started with To switches to real time
    // through SetUnscaled.
    Tween::DelayedCall(0.5f, [&] { realCall = true; }, TimeBase::Real);
    runtime.Frame(0.25f);
    EXPECT_FLOAT_EQ(game, 0.25f);
    EXPECT_FLOAT_EQ(real, 0.25f);

    runtime.SetTimeScale(0.0f);
    runtime.Frame(0.25f);
    runtime.Frame(0.25f);
    EXPECT_FLOAT_EQ(game, 0.25f);
    EXPECT_FLOAT_EQ(real, 0.75f);
    EXPECT_FALSE(gameCall);
    // Real time stands at 0.75 s, past the 0.5 s delay. Game time is held at 0.25 s, and the next
    // frame at scale 1 brings it to exactly 0.5 s.
    EXPECT_TRUE(realCall);

    runtime.SetTimeScale(1.0f);
    runtime.Frame(0.25f);
    EXPECT_FLOAT_EQ(game, 0.5f);
    EXPECT_TRUE(gameCall);
}

TEST(TweenManager, ZeroSecondDelayedCallRunsOnTheNextAdvanceEvenWithTheClockStopped) {
    TweenManager tweens;
    int calls = 0;
    tweens.DelayedCall(0.0f, [&] { ++calls; });
    // A zero delay does not run the call inside DelayedCall itself, so the caller can finish its
    // own work first.
    EXPECT_EQ(calls, 0);
    tweens.Advance({0.0f, 0.0f});
    EXPECT_EQ(calls, 1);
}

TEST(TweenManager, PausedTweenKeepsItsPlace) {
    TweenManager tweens;
    float value = 0.0f;
    TweenCase c = tweens.To(value, 1.0f, 1.0f);
    tweens.Advance(Both(0.25f));
    c.Pause();
    tweens.Advance(Both(0.5f));
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_TRUE(c.IsActive());
    EXPECT_TRUE(c.IsPaused());
    c.Resume();
    tweens.Advance(Both(0.5f));
    // 0.25 before the pause plus 0.5 after it; the step taken while paused adds nothing, and the
    // tween stays active throughout.
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST(TweenManager, DestroyedTargetOrOwnerStopsTheTweenSilently) {
    Runtime runtime;
    GameObject& mover = GameObject::Create("mover");
    GameObject& owner = GameObject::Create("panel");
    int completions = 0;
    int setterCalls = 0;
    // This tween is bound to its transform, so the target's own life ends it. A setter tween knows
    // no target, which is why the next one is given an owner.
    TweenCase move = Tween::Position(mover.GetTransform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    TweenCase fade = Tween::Float(0.0f, 1.0f, 1.0f, [&](float) { ++setterCalls; }, &owner);
    fade.OnComplete([&] { ++completions; });
    runtime.Frame(0.25f);
    EXPECT_EQ(setterCalls, 1);

    // From here on the test reads handles and counters and leaves the two destroyed objects alone.
    runtime.Destroy(mover);
    runtime.Destroy(owner);
    runtime.Frame(0.25f);
    runtime.Frame(1.0f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(move.IsCompleted());
    EXPECT_EQ(setterCalls, 1);
    EXPECT_EQ(completions, 0);
    move.Complete();  // target gone: still nothing happens
    EXPECT_EQ(completions, 0);
}

TEST(TweenManager, PooledObjectHandedOutAgainDropsItsOldTweens) {
    Runtime runtime;
    GameObject& bullet = GameObject::Create("bullet");
    TweenCase fly = Tween::LocalPosition(bullet.GetTransform(), {0, 0, 10}, 1.0f);
    runtime.Frame(0.5f);
    // The object stays at the same address but gets a new identity, and a tween belongs to the
    // identity it was started on. Had the old tween survived, the next frame would overwrite the
    // reset position with z = 7.5.
    bullet.RenewIdentity();
    bullet.GetTransform().SetLocalPosition({0, 0, 0});
    runtime.Frame(0.25f);
    EXPECT_FALSE(fly.IsActive());
    EXPECT_EQ(bullet.GetTransform().LocalPosition(), Vector3(0, 0, 0));
}

TEST(TweenManager, TweenStartedInACallbackFirstMovesOnTheNextAdvance) {
    TweenManager tweens;
    float second = 0.0f;
    float fromSetter = 0.0f;
    TweenCase chained;
    bool spawned = false;
    tweens.DelayedCall(0.5f, [&] { chained = tweens.To(second, 1.0f, 1.0f); });
    tweens.Float(0.0f, 1.0f, 10.0f, [&](float) {
        // The setter runs on each step, so the flag limits it to starting one tween.
        if (!spawned) {
            spawned = true;
            tweens.To(fromSetter, 1.0f, 1.0f);
        }
    });
    tweens.Advance(Both(0.5f));
    EXPECT_TRUE(chained.IsActive());
    EXPECT_FLOAT_EQ(second, 0.0f);
    EXPECT_FLOAT_EQ(fromSetter, 0.0f);
    // The delayed call is done; the long Float and the two new tweens remain.
    EXPECT_EQ(tweens.ActiveCount(), 3u);
    tweens.Advance(Both(0.5f));
    // Half a second of a one-second tween: the step in which it was created did not count.
    EXPECT_FLOAT_EQ(second, 0.5f);
    EXPECT_FLOAT_EQ(fromSetter, 0.5f);
}

TEST(TweenManager, CallbacksMayKillOtherTweensAndClearEverything) {
    TweenManager tweens;
    float a = 0.0f;
    float b = 0.0f;
    TweenCase victim;
    // Created first, so it runs first in the pass and kills `victim` before that moves.
    tweens.DelayedCall(0.0f, [&] { victim.Kill(); });
    victim = tweens.To(b, 1.0f, 1.0f);
    tweens.Advance(Both(0.5f));
    EXPECT_FALSE(victim.IsActive());
    EXPECT_FLOAT_EQ(b, 0.0f);

    int calls = 0;
    tweens.To(a, 1.0f, 1.0f).OnComplete([&] { ++calls; });
    // This call runs between the two tweens in the pass. Clear must drop the one already moved,
    // the one still waiting and the running call itself, without firing OnComplete for either
    // tween.
    tweens.DelayedCall(0.1f, [&] { tweens.Clear(); });
    tweens.To(b, 1.0f, 1.0f).OnComplete([&] { ++calls; });
    tweens.Advance(Both(0.5f));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    tweens.Advance(Both(1.0f));
    EXPECT_EQ(calls, 0);
}

TEST(TweenManager, OldHandleDoesNotReachTheTweenThatReusedItsSlot) {
    TweenManager tweens;
    float first = 0.0f;
    float second = 0.0f;
    TweenCase old = tweens.To(first, 1.0f, 0.5f);
    tweens.Advance(Both(0.5f));  // finishes; its slot is freed
    EXPECT_TRUE(old.IsCompleted());
    TweenCase fresh = tweens.To(second, 1.0f, 1.0f);
    old.Kill();
    // If this reached the new tween, QuintIn would put second at 0.03125 halfway through instead
    // of the 0.5 expected below.
    old.SetEase(Ease::Type::QuintIn);
    tweens.Advance(Both(0.5f));
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(old == fresh);
    EXPECT_FLOAT_EQ(second, 0.5f);
}

TEST(TweenManager, HandleOutlivingItsManagerIsInert) {
    TweenCase c;
    {
        TweenManager tweens;
        // Destroyed before the manager, since it is declared after it. The manager's destruction
        // must therefore not write to the targets of tweens still running.
        float v = 0.0f;
        c = tweens.To(v, 1.0f, 1.0f);
        EXPECT_TRUE(c.IsActive());
    }
    EXPECT_FALSE(c.IsActive());
    c.Kill(true);
    c.Pause();
}

TEST(TweenManager, LoopsRestartYoyoAndRunEndlessly) {
    TweenManager tweens;
    float restart = 0.0f;
    float yoyo = 0.0f;
    float endless = 0.0f;
    int restartDone = 0;
    int yoyoDone = 0;
    // The number counts rounds in total, so 3 means three seconds here, and OnComplete fires once
    // after the last round. A count of -1 never ends.
    tweens.To(restart, 1.0f, 1.0f).SetLoops(3).OnComplete([&] { ++restartDone; });
    tweens.To(yoyo, 1.0f, 1.0f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++yoyoDone; });
    TweenCase forever = tweens.To(endless, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);

    tweens.Advance(Both(1.25f));
    // Both are 0.25 s into their second round: Restart begins again from 0, while Yoyo runs back
    // from 1.
    EXPECT_FLOAT_EQ(restart, 0.25f);
    EXPECT_FLOAT_EQ(yoyo, 0.75f);
    tweens.Advance(Both(1.0f));  // 2.25 s
    EXPECT_FLOAT_EQ(restart, 0.25f);
    EXPECT_FLOAT_EQ(yoyo, 0.0f);  // an even yoyo ends where it began
    EXPECT_EQ(yoyoDone, 1);
    EXPECT_EQ(restartDone, 0);
    tweens.Advance(Both(1.0f));  // 3.25 s
    EXPECT_FLOAT_EQ(restart, 1.0f);
    EXPECT_EQ(restartDone, 1);

    for (int i = 0; i < 100; ++i) tweens.Advance(Both(1.0f));  // 103.25 s: an odd round
    // 103 full rounds are done. After an odd number a yoyo is on its way back, so 0.25 s into the
    // round it stands at 1 - 0.25 = 0.75.
    EXPECT_NEAR(endless, 0.75f, 1e-4f);
    EXPECT_TRUE(forever.IsActive());
    forever.Complete();
    // An endless tween has no last round, so Complete settles it on the target.
    EXPECT_FLOAT_EQ(endless, 1.0f);
}

TEST(TweenManager, WaitUntilCompletesOnTheFirstTrueAnswer) {
    TweenManager tweens;
    bool ready = false;
    int asked = 0;
    int done = 0;
    TweenCase wait = tweens.WaitUntil([&] {
        ++asked;
        return ready;
    }).OnComplete([&] { ++done; });
    // The condition is asked once per Advance however long the step is, and waiting has no time
    // limit.
    for (int i = 0; i < 3; ++i) tweens.Advance(Both(1000.0f));
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(wait.IsActive());
    ready = true;
    tweens.Advance(Both(0.01f));
    tweens.Advance(Both(0.01f));
    // The second step after the true answer asks nothing more, because the wait has already
    // finished.
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(done, 1);
}

TEST(TweenManager, TransformTweensMovePositionScaleAndRotation) {
    Runtime runtime;
    GameObject& parent = GameObject::Create("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    GameObject& child = GameObject::Create("child", &parent.GetTransform());
    Transform& t = child.GetTransform();

    Tween::Position(t, {14, 0, 0}, 1.0f);        // world: 10 -> 14
    Tween::Scale(t, 3.0f, 1.0f);                   // local: 1 -> 3
    Tween::LocalRotation(t, Math::Euler({0, 90, 0}), 1.0f);
    runtime.Tweens().Advance(Both(0.5f));
    EXPECT_NEAR(t.Position().x, 12.0f, 1e-5f);
    // The tween aims at a world position, so the local one is what remains after the parent's 10:
    // 12 - 10 = 2.
    EXPECT_NEAR(t.LocalPosition().x, 2.0f, 1e-5f);
    EXPECT_NEAR(t.LocalScale().y, 2.0f, 1e-6f);
    EXPECT_NEAR(Math::Angle(t.LocalRotation(), Math::Euler({0, 45, 0})), 0.0f, 0.05f);
    runtime.Tweens().Advance(Both(0.5f));
    EXPECT_NEAR(Math::Angle(t.LocalRotation(), Math::Euler({0, 90, 0})), 0.0f, 0.05f);

    // The first three tweens are finished by now, so these two do not compete with them for the
    // same transform.
    Tween::Rotation(t, Math::Euler({0, 0, 0}), 1.0f);
    Tween::LocalPosition(t, {0, 1, 0}, 1.0f);
    runtime.Tweens().Advance(Both(1.0f));
    EXPECT_NEAR(Math::Angle(t.Rotation(), Math::Identity()), 0.0f, 0.05f);
    EXPECT_NEAR(t.Position().y, 1.0f, 1e-5f);
}

TEST(TweenManager, SetterTweensOfVectorsAndColoursStartFromTheGetter) {
    TweenManager tweens;
    Color tint = Color::White();
    Vector3 offset{0.0f};
    float alpha = 0.2f;
    tweens.ColorTo([&] { return tint; }, Color::Black(), 1.0f, [&](const Color& c) { tint = c; });
    tweens.Vector(Vector3(0.0f), Vector3(2, 4, 6), 1.0f, [&](Vector3 v) { offset = v; });
    tweens.Float([&] { return alpha; }, 1.0f, 1.0f, [&](float a) { alpha = a; });
    tweens.Advance(Both(0.5f));
    EXPECT_FLOAT_EQ(tint.r, 0.5f);
    // White and Black both have alpha 1, so fading between them leaves alpha unchanged.
    EXPECT_FLOAT_EQ(tint.a, 1.0f);
    EXPECT_EQ(offset, Vector3(1, 2, 3));
    // The getter supplies 0.2 as the start, and halfway to 1 that gives 0.2 + 0.8 * 0.5 = 0.6.
    EXPECT_FLOAT_EQ(alpha, 0.6f);
}
