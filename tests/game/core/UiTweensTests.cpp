/*
 * Runs the UI tween helpers on one canvas element and compares values midway and at the end. The
 * helpers start tweens that the runtime advances, so nothing moves until frames are run. Start
 * values, delays, scaled and unscaled time, and the destruction of a target are covered.
 */
#include "game/core/UiTweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
namespace UiTweens = Kelvarin::UiTweens;

class UiTweensTest : public ::testing::Test {
public:
    Runtime runtime;
    // The members build on each other in declaration order: the runtime first, then the canvas,
    // its child element, and the components on that element.
    GameObject& root = [] () -> GameObject& {
        GameObject& go = GameObject::Create("Canvas");
        go.AddComponent<Canvas>().SetScaleMode(CanvasScaleMode::ConstantPixelSize);
        return go;
    }();
    GameObject& element = GameObject::Create("Element", &root.GetTransform());
    RectTransform& rect = RectTransform::Ensure(element);
    Image& image = element.AddComponent<Image>();
    CanvasGroup& group = element.AddComponent<CanvasGroup>();

    // Steps of 0.05 seconds: 0.1 seconds is 2 frames and 0.25 is 5, again rounded to the nearest.
    void Run(float seconds) { runtime.RunFrames(static_cast<int>(seconds / 0.05f + 0.5f), 0.05f); }
};

TEST_F(UiTweensTest, EachHelperMovesItsValueFromWhereItIsWhenItStarts) {
    rect.SetAnchoredPosition({10.0f, 20.0f});
    rect.SetSizeDelta({100.0f, 50.0f});
    image.fillAmount = 0.0f;
    image.color = Color{1.0f, 0.5f, 0.25f, 1.0f};
    group.alpha = 1.0f;

    UiTweens::AnchoredPositionX(rect, 50.0f, 0.2f);
    UiTweens::SizeDelta(rect, {200.0f, 150.0f}, 0.2f);
    UiTweens::ImageFill(image, 1.0f, 0.2f);
    UiTweens::GraphicAlpha(image, 0.0f, 0.2f);
    UiTweens::CanvasGroupAlpha(group, 0.5f, 0.2f);
    // Half of each 0.2 second tween has passed, so the values are midway: x goes from 10 to 50 and
    // stands at 30.
    Run(0.1f);
    EXPECT_NEAR(rect.AnchoredPosition().x, 30.0f, 0.01f);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, 20.0f);  // only x moves
    EXPECT_NEAR(rect.SizeDelta().x, 150.0f, 0.01f);
    EXPECT_NEAR(image.fillAmount, 0.5f, 0.01f);
    EXPECT_NEAR(image.color.a, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(image.color.g, 0.5f);  // the alpha tween leaves the colour alone
    EXPECT_NEAR(group.alpha, 0.75f, 0.01f);
    Run(0.15f);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 50.0f);
    EXPECT_EQ(rect.SizeDelta(), Vector2(200.0f, 150.0f));
    EXPECT_FLOAT_EQ(image.fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(image.color.a, 0.0f);
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);

    // Delayed: the start is read after the delay, so a value changed meanwhile is the start.
    UiTweens::AnchoredPosition(rect, {0.0f, 0.0f}, 0.2f).SetDelay(0.1f);
    UiTweens::GraphicColor(image, Color::Black(), 0.2f).SetUnscaled();
    rect.SetAnchoredPosition({100.0f, 100.0f});
    runtime.SetTimeScale(0.0f);
    Run(0.25f);
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(100.0f, 100.0f));  // game time stands still
    EXPECT_EQ(image.color.r, 0.0f);                               // real time ran
    runtime.SetTimeScale(1.0f);
    // Of these 0.2 seconds the delay takes 0.1, leaving half of the tween: from 100 towards 0
    // gives 50.
    Run(0.2f);
    EXPECT_NEAR(rect.AnchoredPosition().x, 50.0f, 0.01f);
}

TEST_F(UiTweensTest, TweensStopSilentlyWhenTheirTargetIsDestroyed) {
    bool completed = false;
    UiTweens::ImageFill(image, 0.0f, 0.2f).OnComplete([&] { completed = true; });
    // The target goes before the first frame, so the tween must be dropped without calling its
    // completion handler.
    runtime.Destroy(element);
    Run(0.3f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(runtime.Tweens().ActiveCount(), 0u);
}

}  // namespace
