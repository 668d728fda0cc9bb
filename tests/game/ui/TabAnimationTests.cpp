/*
 * Checks a rectangle's endless bobbing between two anchored positions. A TabAnimation reads its
 * start from the rectangle, eases to the result and then swaps the two for the next leg, until it
 * is killed, completed or loses its rectangle. The tests advance game time and compare the
 * position, the leg count and the swapped end points.
 */
#include "game/ui/TabAnimation.h"

#include "engine/time/Ease.h"
#include "tests/game/ui/PageTestWorld.h"

namespace {

using namespace PageTest;
using Kelvarin::TabAnimation;

class TabAnimationTest : public PageWorld {
public:
    Canvas& canvas = MakeCanvas();
    RectTransform& rect = MakeRect(canvas.GetTransform(), "Tab");
};

}  // namespace

TEST_F(TabAnimationTest, EachLegEasesToItsResultThenStartAndResultAreExchanged) {
    rect.SetAnchoredPosition({10.0f, 0.0f});
    TabAnimation bob(rect, {10.0f, 30.0f});
    EXPECT_EQ(bob.StartValue(), Vector2(10.0f, 0.0f));
    bob.Start(1.2f, Ease::Type::QuadOutIn, TimeBase::Game);

    RunSeconds(0.3f);  // a quarter leg: quad out-in is ahead of linear here
    // At 0.3 / 1.2 = 0.25 of the leg, quad out-in gives 0.375, so y is 11.25 where linear motion
    // would give 7.5.
    EXPECT_NEAR(rect.AnchoredPosition().y, 30.0f * Ease::Evaluate(Ease::Type::QuadOutIn, 0.25f), 1e-3f);
    EXPECT_GT(rect.AnchoredPosition().y, 30.0f * 0.25f);
    RunSeconds(0.3f);
    EXPECT_NEAR(rect.AnchoredPosition().y, 15.0f, 1e-3f);

    RunSeconds(0.65f);  // 1.25 s: the second leg has begun and runs back down
    // Legs counts the leg in progress too: one has finished and the second is 0.05 s old.
    EXPECT_EQ(bob.Legs(), 2);
    EXPECT_EQ(bob.StartValue(), Vector2(10.0f, 30.0f));
    EXPECT_EQ(bob.ResultValue(), Vector2(10.0f, 0.0f));
    EXPECT_LT(rect.AnchoredPosition().y, 30.0f);
    EXPECT_GT(rect.AnchoredPosition().y, 25.0f);

    RunSeconds(1.2f);  // 2.45 s: third leg, up again
    EXPECT_EQ(bob.Legs(), 3);
    EXPECT_EQ(bob.StartValue(), Vector2(10.0f, 0.0f));
    EXPECT_LT(rect.AnchoredPosition().y, 5.0f);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 10.0f);
}

TEST_F(TabAnimationTest, RunsInGameTimeAndStopsWhereItIsWhenKilled) {
    TabAnimation bob(rect, {0.0f, 30.0f});
    bob.Start(1.2f, Ease::Type::QuadOutIn, TimeBase::Game);
    runtime.SetTimeScale(0.0f);
    RunSeconds(1.0f);
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(0.0f));
    runtime.SetTimeScale(1.0f);
    RunSeconds(0.5f);
    const Vector2 stoppedAt = rect.AnchoredPosition();
    EXPECT_GT(stoppedAt.y, 0.0f);
    bob.Kill();
    EXPECT_FALSE(bob.IsActive());
    RunSeconds(1.0f);
    // The comparison is exact, because a killed tween must not write the position again.
    EXPECT_EQ(rect.AnchoredPosition(), stoppedAt);
}

TEST_F(TabAnimationTest, CompletingPlacesTheResultAndADestroyedRectangleEndsIt) {
    TabAnimation bob(rect, {0.0f, 30.0f});
    bob.Start(1.2f, Ease::Type::QuadOutIn, TimeBase::Game);
    RunSeconds(0.2f);
    bob.Complete();
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(0.0f, 30.0f));
    // Completing in mid-leg jumps to the result and ends the loop instead of swapping into another
    // leg.
    EXPECT_FALSE(bob.IsActive());

    bob.Start(1.2f, Ease::Type::QuadOutIn, TimeBase::Game);
    EXPECT_TRUE(bob.IsActive());
    runtime.Destroy(rect.GetGameObject());
    // The animation notices the loss while frames run, so it is checked after them; rect is not
    // read again once its object is destroyed.
    RunSeconds(0.2f);
    EXPECT_FALSE(bob.IsActive());
}
