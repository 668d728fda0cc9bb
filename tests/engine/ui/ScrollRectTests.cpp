#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestScene.h"

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// A 400 x 200 viewport in the middle of the screen over a strip of 150-wide panels spaced 10
// apart: with n panels the content is 160n - 10 wide and content x runs from -(160n - 410) to 0.
class ScrollStrip : public UiTest::UiScene {
protected:
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;

    void Build(int panels, ScrollMovementType movement) {
        Canvas& canvas = MakePixelCanvas();
        Image& view = MakeImage(canvas.GetTransform(), "Viewport", {0, 0}, {400, 200});
        view.GetGameObject().AddComponent<Mask>();
        scroll = &view.GetGameObject().AddComponent<ScrollRect>();
        scroll->movementType = movement;
        content = &RectTransform::Ensure(GameObject::Create("Content", &view.GetTransform()));
        content->SetAnchors({0, 0.5f}, {0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({10, 200});
        auto& row = content->GetGameObject().AddComponent<HorizontalLayoutGroup>();
        row.spacing = 10;
        row.fitContent = true;
        row.childAlignment = UiTextAlign::MiddleLeft;
        for (int i = 0; i < panels; ++i) MakeImage(content->GetTransform(), "Panel" + std::to_string(i), {0, 0}, {150, 180});
        scroll->content = Ref<RectTransform>(content);
        ui.UpdateLayout();
        runtime.Frame(Frame);  // starts the behaviours
    }
    float X() const { return content->AnchoredPosition().x; }
    // Press in the middle, move `steps` times by `dx` with one frame after each move, release.
    void Fling(float dx, int steps) {
        Vector2 p(640, 360);
        Pointer(PointerPhase::Down, p);
        for (int i = 0; i < steps; ++i) {
            p.x += dx;
            Pointer(PointerPhase::Move, p);
            runtime.Frame(Frame);
        }
        Pointer(PointerPhase::Up, p);
    }
};

TEST_F(ScrollStrip, ReleasedStripCoastsWithDecayingSpeedAndStopsEvenWhilePaused) {
    Build(10, ScrollMovementType::Elastic);
    runtime.SetTimeScale(0.0f);  // a menu during a pause still scrolls on real time
    Fling(-20, 5);
    EXPECT_FLOAT_EQ(X(), -100.0f);  // the strip stays under the finger
    const float releaseSpeed = scroll->Velocity().x;
    EXPECT_LT(releaseSpeed, -300.0f);
    float previousX = X();
    float previousSpeed = releaseSpeed;
    int frames = 0;
    while (scroll->Velocity().x != 0.0f && frames < 1000) {
        runtime.Frame(Frame);
        ++frames;
        EXPECT_LT(X(), previousX + 1e-4f);
        EXPECT_GE(scroll->Velocity().x, previousSpeed);  // negative and shrinking in size
        previousX = X();
        previousSpeed = scroll->Velocity().x;
    }
    EXPECT_LT(frames, 1000);
    EXPECT_GT(frames, 30);
    // Each second keeps 13.5% of the speed, so the coast is about |v| / ln(1 / 0.135) long.
    const float coast = -100.0f - X();
    EXPECT_NEAR(coast, -releaseSpeed / std::log(1.0f / 0.135f), 0.1f * -releaseSpeed / std::log(1.0f / 0.135f));
    const float stopped = X();
    runtime.RunFrames(30, Frame);
    EXPECT_FLOAT_EQ(X(), stopped);
}

TEST_F(ScrollStrip, WithoutInertiaTheStripStopsAtRelease) {
    Build(10, ScrollMovementType::Elastic);
    scroll->inertia = false;
    Fling(-20, 5);
    runtime.RunFrames(60, Frame);
    EXPECT_FLOAT_EQ(X(), -100.0f);
}

TEST_F(ScrollStrip, ClampedStripNeverPassesItsEnd) {
    Build(5, ScrollMovementType::Clamped);  // x in [-390, 0]
    Fling(-60, 6);
    float lowest = X();
    for (int i = 0; i < 300; ++i) {
        runtime.Frame(Frame);
        lowest = std::min(lowest, X());
    }
    EXPECT_FLOAT_EQ(lowest, -390.0f);
    EXPECT_FLOAT_EQ(X(), -390.0f);
    EXPECT_EQ(scroll->Velocity().x, 0.0f);
}

TEST_F(ScrollStrip, ElasticPullResistsAndSpringsBack) {
    Build(5, ScrollMovementType::Elastic);
    Pointer(PointerPhase::Down, {640, 360});
    Pointer(PointerPhase::Move, {740, 360});
    // 100 past the edge of a 400-wide view moves the content by (1 - 1 / (1 + 0.55 / 4)) x 400.
    EXPECT_NEAR(X(), (1.0f - 1.0f / (100.0f * 0.55f / 400.0f + 1.0f)) * 400.0f, 1e-3f);
    Pointer(PointerPhase::Up, {740, 360});
    runtime.RunFrames(120, Frame);
    EXPECT_NEAR(X(), 0.0f, 0.01f);
    EXPECT_EQ(scroll->Velocity().x, 0.0f);
}

TEST_F(ScrollStrip, ContentXAndNormalizedPositionAgree) {
    Build(5, ScrollMovementType::Elastic);
    std::vector<float> reported;
    scroll->onValueChanged.Add([&](Vector2 v) { reported.push_back(v.x); });
    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(X(), -390.0f, 1e-3f);
    scroll->SetContentX(-195.0f);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(scroll->ContentX(), -195.0f);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_NEAR(reported[0], 1.0f, 1e-4f);
    EXPECT_NEAR(reported[1], 0.5f, 1e-4f);
    // The third panel (x 320..470 in the content) now shows from the viewport's left edge + 125.
    const UiRect panel = content->GetTransform().Find("Panel2")->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(panel.min.x, 440 - 195 + 320, 1e-3f);
    // A press stops a coasting strip.
    scroll->SetVelocity({-500, 0});
    Pointer(PointerPhase::Down, {640, 360});
    EXPECT_EQ(scroll->Velocity().x, 0.0f);
    Pointer(PointerPhase::Up, {640, 360});
}

}  // namespace
