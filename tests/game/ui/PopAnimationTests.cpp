/*
 * Plays a popup's dismiss and show animations in fixed frames and samples scale, panel alpha and
 * backdrop colour at chosen moments. The fixture wires a backdrop image and a panel with a canvas
 * group into one PopAnimation; the tests then start an animation, advance time and read the same
 * objects back. A counter in the completion callback shows when an animation ends and whether a
 * later one has replaced it.
 */
#include "game/ui/PopAnimation.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/ui/PageTestWorld.h"

namespace {

using namespace PageTest;
using Kelvarin::PopAnimation;

class PopAnimationTest : public PageWorld {
public:
    Canvas& canvas = MakeCanvas();
    Image& background = MakeImage(canvas.GetTransform(), "Bg");
    RectTransform& panel = MakeRect(canvas.GetTransform(), "Panel");
    CanvasGroup& group = panel.GetGameObject().AddComponent<CanvasGroup>();
    // Members are built in declaration order, so the canvas, backdrop and panel above already
    // exist when this lambda stores their addresses.
    PopAnimation& pop = [this]() -> PopAnimation& {
        PopAnimation& p = canvas.GetGameObject().AddComponent<PopAnimation>();
        p.Bg = &background;
        p.PopupContainer = &panel;
        return p;
    }();

    [[nodiscard]] float Scale() const { return panel.GetTransform().LocalScale().x; }
};

TEST_F(PopAnimationTest, HideScalesToHalfOverAQuarterSecondFadesInPointOneFiveAndCompletesAtAQuarter) {
    int finished = 0;
    pop.DismissPopup([&] { ++finished; });
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    EXPECT_FLOAT_EQ(background.color.a, 0.7f);
    EXPECT_EQ(background.color.r, 0.0f);

    // Two linear frames: scale 1 - 0.5 * 0.4 = 0.8, panel alpha 1 - 0.667 = 0.333, backdrop alpha
    // 0.7 * 0.333 = 0.233.
    RunSeconds(0.1f);
    EXPECT_NEAR(Scale(), 1.0f - 0.5f * (0.1f / 0.25f), 0.01f);
    EXPECT_NEAR(group.alpha, 1.0f - 0.1f / 0.15f, 0.01f);
    EXPECT_NEAR(background.color.a, 0.7f * (1.0f - 0.1f / 0.15f), 0.01f);

    RunSeconds(0.1f);  // 0.2 s: the fades are over, the scale and the completion are not
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    EXPECT_FLOAT_EQ(background.color.a, 0.0f);
    EXPECT_GT(Scale(), 0.5f);
    EXPECT_EQ(finished, 0);

    RunSeconds(0.1f);  // 0.3 s
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    EXPECT_FLOAT_EQ(panel.GetTransform().LocalScale().z, 1.0f);
    EXPECT_EQ(finished, 1);
    RunSeconds(0.5f);
    EXPECT_EQ(finished, 1);
}

TEST_F(PopAnimationTest, ShowGrowsFromHalfOverPointThreeAndFadesInOverPointTwo) {
    int finished = 0;
    PopAnimation::DoShowPopupAnimation(background, panel, [&] { ++finished; });
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    EXPECT_FLOAT_EQ(background.color.a, 0.0f);

    // Past the 0.2 s fades but short of the 0.3 s growth, so the callback must still be waiting.
    RunSeconds(0.25f);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    EXPECT_FLOAT_EQ(background.color.a, 1.0f);
    EXPECT_LT(Scale(), 1.0f);
    EXPECT_EQ(finished, 0);
    RunSeconds(0.1f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_EQ(finished, 1);
}

TEST_F(PopAnimationTest, AnimationsRunInGameTime) {
    int finished = 0;
    runtime.SetTimeScale(0.0f);
    pop.DismissPopup([&] { ++finished; });
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_EQ(finished, 0);
    runtime.SetTimeScale(1.0f);
    RunSeconds(0.3f);
    EXPECT_EQ(finished, 1);
}

TEST_F(PopAnimationTest, ShowingAgainDropsTheDismissBeforeItFinishes) {
    int finished = 0;
    pop.DismissPopup([&] { ++finished; });
    RunSeconds(0.1f);
    pop.ShowPopup();
    // Runs well beyond the moment the dropped dismiss would have completed, so a surviving
    // callback would be counted.
    RunSeconds(0.5f);
    EXPECT_EQ(finished, 0);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
}

}  // namespace
