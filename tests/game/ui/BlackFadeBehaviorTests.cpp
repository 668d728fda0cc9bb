/*
 * Checks the curtain from its geometry up to its four transitions and its shipped layout. Most
 * tests build a curtain with MakeCurtain, start a transition, advance time with RunSeconds and
 * read back position, opacity, active state and callback count. The transitions last 0.4 s, so 0.2
 * s is half way and 0.45 s is just past the end. Anchored positions grow upwards from the centre,
 * whereas screen rects grow downwards from the top edge.
 */
#include "game/ui/BlackFadeBehavior.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIController.h"
#include "tests/game/ui/PageTestWorld.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace {

using namespace PageTest;
using Kelvarin::BlackFadeBehavior;
using Kelvarin::Gradient;
using Kelvarin::GradientAlphaKey;
using Kelvarin::GradientColorKey;

// A single black colour key leaves alpha as the only thing that varies.
Gradient Band(std::vector<GradientAlphaKey> alphas) {
    return Gradient({{0.0f, Color::Black()}}, std::move(alphas));
}

class BlackFadeTest : public PageWorld {
public:
    // A curtain made by code, with the phone reference resolution.
    BlackFadeBehavior& MakeCurtain(Gradient gradient, Vector2 reference = {1080.0f, 1920.0f}) {
        GameObject& root = GameObject::Create("Curtain");
        Canvas& canvas = root.AddComponent<Canvas>();
        canvas.SetReferenceResolution(reference);
        RectTransform& image = MakeRect(root.GetTransform(), "Image");
        BlackFadeBehavior& curtain = root.AddComponent<BlackFadeBehavior>();
        curtain.Configure(image, canvas, std::move(gradient));
        return curtain;
    }

    BlackFadeBehavior& LoadShippedCurtain() {
        BlackFadeBehavior* curtain = BlackFadeBehavior::Load(std::string(STRANDFIRE_DATA_DIR) + "/UI/Pages/BlackFade.json");
        EXPECT_NE(curtain, nullptr);
        return *curtain;
    }

    // The screen rect of the curtain's fully opaque rows.
    static UiRect SolidScreenRect(const BlackFadeBehavior& curtain) {
        // Starts inside out, so the first opaque row replaces both corners. With no opaque row it
        // stays that way and the coverage checks fail.
        UiRect solid{Vector2(1e9f), Vector2(-1e9f)};
        for (Transform* row : curtain.Image()->GetTransform().Children()) {
            const Image* image = row->GetGameObject().GetComponent<Image>();
            if (image == nullptr || image->color.a != 1.0f) continue;
            const UiRect r = row->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
            solid.min = glm::min(solid.min, r.min);
            solid.max = glm::max(solid.max, r.max);
        }
        return solid;
    }
};

TEST(BlackFadeSolidBand, FirstAndLastOpaqueKeysOrTheWholeRange) {
    struct Case {
        const char* name;
        std::vector<GradientAlphaKey> keys;
        float a, b;
    };
    // An alpha of 0.99 is not opaque, so that row falls back to 0-1. Keys are judged by their time
    // and not by their place in the list, and an opaque key between the outer two changes nothing.
    const Case cases[] = {
        {"no key at all", {}, 0.0f, 1.0f},
        {"no fully opaque key", {{0.0f, 0.0f}, {0.5f, 0.99f}, {1.0f, 0.0f}}, 0.0f, 1.0f},
        {"band 0.25-0.75", {{0.0f, 0.0f}, {0.25f, 1.0f}, {0.75f, 1.0f}, {1.0f, 0.0f}}, 0.25f, 0.75f},
        {"keys given out of order", {{0.75f, 1.0f}, {1.0f, 0.0f}, {0.25f, 1.0f}}, 0.25f, 0.75f},
        {"three opaque keys", {{0.1f, 1.0f}, {0.4f, 1.0f}, {0.9f, 1.0f}}, 0.1f, 0.9f},
    };
    for (const Case& c : cases) {
        const auto [a, b] = BlackFadeBehavior::SolidBand(Band(c.keys));
        EXPECT_FLOAT_EQ(a, c.a) << c.name;
        EXPECT_FLOAT_EQ(b, c.b) << c.name;
    }
}

TEST_F(BlackFadeTest, InitSizesTheCurtainFromTheReferenceAndTheSolidBand) {
    struct Case {
        const char* name;
        std::vector<GradientAlphaKey> keys;
        Vector2 screen;
        // Each row sets a value, so the row itself chooses between the phone and the tablet case.
        std::optional<bool> tablet;
        Vector2 size, center;
    };
    // The solid band has to fill the screen height, so the height is divided by the band's length:
    // 0.25-0.75 gives 1920 / 0.5 = 3840. Band 0.5-1 has its middle at 0.75, a quarter of the
    // height below the image's middle, so the centre rises by 0.25 * 3840 = 960. The tablet width
    // is 1920 * 1536 / 2048 = 1440. Widths carry 10 extra units: 1090 and 1450.
    const Case cases[] = {
        // Phone: the reference width, the height from the screen's aspect.
        {"no opaque key", {{0.0f, 0.0f}, {1.0f, 0.5f}}, {1080, 1920}, false, {1090, 1920}, {0, 0}},
        {"band 0.25-0.75 doubles the height", {{0.25f, 1.0f}, {0.75f, 1.0f}}, {1080, 1920}, false, {1090, 3840}, {0, 0}},
        {"band 0.5-1 stands higher", {{0.5f, 1.0f}, {1.0f, 1.0f}}, {1080, 1920}, false, {1090, 3840}, {0, 960}},
        {"wider phone screen", {}, {1080, 2340}, false, {1090, 2340}, {0, 0}},
        // Tablet: the reference height, the width from the screen's aspect.
        {"tablet", {}, {1536, 2048}, true, {1450, 1920}, {0, 0}},
    };
    for (const Case& c : cases) {
        // A runtime per row keeps one row's screen size and UI controller away from the next.
        Runtime local;
        UiSystem::Of(local).SetScreenSize(c.screen);
        GameObject& uiRoot = GameObject::Create("UI");
        Kelvarin::UIController& controller = uiRoot.AddComponent<Kelvarin::UIController>();
        controller.SetTabletOverride(c.tablet);
        BlackFadeBehavior& curtain = MakeCurtain(Band(c.keys));
        curtain.Init();
        EXPECT_TRUE(curtain.IsInited()) << c.name;
        EXPECT_NEAR(curtain.Size().x, c.size.x, 0.01f) << c.name;
        EXPECT_NEAR(curtain.Size().y, c.size.y, 0.01f) << c.name;
        EXPECT_NEAR(curtain.Center().x, c.center.x, 0.01f) << c.name;
        EXPECT_NEAR(curtain.Center().y, c.center.y, 0.01f) << c.name;
        // Parked above the screen, switched off.
        EXPECT_EQ(curtain.Image()->SizeDelta(), curtain.Size()) << c.name;
        EXPECT_EQ(curtain.Image()->AnchoredPosition(), Vector2(0.0f, curtain.Size().y)) << c.name;
        EXPECT_FALSE(curtain.GetGameObject().ActiveSelf()) << c.name;
    }
}

TEST_F(BlackFadeTest, TextureSamplesTheGradientTopToBottomOverHundredRows) {
    // Colour and alpha both run over the whole range, so a reversed or shifted sampling shows in
    // either channel.
    const Gradient gradient({{0.0f, Color::Black()}, {1.0f, Color::White()}}, {{0.0f, 0.0f}, {1.0f, 1.0f}});
    BlackFadeBehavior& curtain = MakeCurtain(gradient);
    curtain.Init();
    const auto& pixels = curtain.TexturePixels();
    for (int j : {0, 1, 50, 98, 99}) {
        // Dividing by 99 and not by 100 puts row 0 at exactly 0 and row 99 at exactly 1.
        const Color expected = gradient.Evaluate(static_cast<float>(j) / 99.0f);
        EXPECT_FLOAT_EQ(pixels[static_cast<size_t>(j)].r, expected.r) << j;
        EXPECT_FLOAT_EQ(pixels[static_cast<size_t>(j)].a, expected.a) << j;
    }
    // The two ends are also pinned to plain numbers, independent of what Evaluate returns.
    EXPECT_FLOAT_EQ(pixels[0].a, 0.0f);
    EXPECT_FLOAT_EQ(pixels[99].a, 1.0f);
}

TEST_F(BlackFadeTest, TransitionsEndInTheirStateOnceAfterTheirDuration) {
    enum class Op { SlideHide, SlideReveal, Hide, Reveal };
    struct Case {
        const char* name;
        Op op;
        // startY and endY count only where the matching atCenter flag is false; otherwise the
        // curtain's own centre is expected.
        float startY;  // in units of size.y, from the centre for 0
        float endY;
        bool atCenterStart, atCenterEnd;
        float startOpacity, endOpacity;
    };
    // With a size of 3840 and a centre of 960, SlideHide runs from 3840 down to 960 and passes
    // 2400 half way; SlideReveal runs from 960 to -3840 and passes -1440. Hide and Reveal stay at
    // the centre and change only the opacity.
    const Case cases[] = {
        {"SlideHide", Op::SlideHide, 1.0f, 0.0f, false, true, 1.0f, 1.0f},
        {"SlideReveal", Op::SlideReveal, 0.0f, -1.0f, true, false, 1.0f, 1.0f},
        {"Hide", Op::Hide, 0.0f, 0.0f, true, true, 0.0f, 1.0f},
        {"Reveal", Op::Reveal, 0.0f, 0.0f, true, true, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        for (bool disable : {true, false}) {
            // A band 0.5-1 puts the centre off zero, so start and end positions tell apart.
            BlackFadeBehavior& curtain = MakeCurtain(Band({{0.5f, 1.0f}, {1.0f, 1.0f}}));
            int completed = 0;
            bool activeInCallback = false;
            // Notes the active state at the moment of the call; a check made afterwards could not
            // tell whether the curtain was switched off before or after the callback.
            auto done = [&] {
                ++completed;
                activeInCallback = curtain.GetGameObject().ActiveSelf();
            };
            switch (c.op) {
                case Op::SlideHide: curtain.SlideHide(disable, done); break;
                case Op::SlideReveal: curtain.SlideReveal(disable, done); break;
                case Op::Hide: curtain.Hide(disable, done); break;
                case Op::Reveal: curtain.Reveal(disable, done); break;
            }
            // Size and centre are read after the transition has begun, as this test makes no Init
            // call of its own.
            const float sizeY = curtain.Size().y;
            const float start = c.atCenterStart ? curtain.Center().y : c.startY * sizeY;
            const float end = c.atCenterEnd ? curtain.Center().y : c.endY * sizeY;
            const std::string label = std::string(c.name) + (disable ? " disable" : " keep");
            EXPECT_TRUE(curtain.GetGameObject().ActiveSelf()) << label;
            EXPECT_NEAR(curtain.Image()->AnchoredPosition().y, start, 0.01f) << label;
            EXPECT_FLOAT_EQ(curtain.Opacity(), c.startOpacity) << label;

            RunSeconds(0.2f);  // half way, linear
            EXPECT_NEAR(curtain.Image()->AnchoredPosition().y, (start + end) * 0.5f, 1.0f) << label;
            EXPECT_NEAR(curtain.Opacity(), (c.startOpacity + c.endOpacity) * 0.5f, 0.01f) << label;
            // 0.35 s in total, still short of the end, so the callback must not have come yet.
            RunSeconds(0.15f);
            EXPECT_EQ(completed, 0) << label;

            // 0.45 s in total, past the end.
            RunSeconds(0.1f);
            EXPECT_EQ(completed, 1) << label;
            EXPECT_NEAR(curtain.Image()->AnchoredPosition().y, end, 0.01f) << label;
            EXPECT_FLOAT_EQ(curtain.Opacity(), c.endOpacity) << label;
            // Deactivated before the callback when asked to.
            EXPECT_EQ(activeInCallback, !disable) << label;
            EXPECT_EQ(curtain.GetGameObject().ActiveSelf(), !disable) << label;

            // More time must not bring a second callback.
            RunSeconds(0.5f);
            EXPECT_EQ(completed, 1) << label;
            // The callback refers to locals of this pass, so the curtain is removed before they go
            // out of scope.
            runtime.Destroy(curtain.GetGameObject());
            runtime.FlushDestroyed();
        }
    }
}

TEST_F(BlackFadeTest, OnlySlideHideRunsWhileTheGameIsPaused) {
    struct Case {
        const char* name;
        // The four transitions share one signature, so a single member pointer type can hold each
        // of them.
        void (BlackFadeBehavior::*op)(bool, std::function<void()>);
        bool completesPaused;
    };
    const Case cases[] = {
        {"SlideHide", &BlackFadeBehavior::SlideHide, true},
        {"SlideReveal", &BlackFadeBehavior::SlideReveal, false},
        {"Hide", &BlackFadeBehavior::Hide, false},
        {"Reveal", &BlackFadeBehavior::Reveal, false},
    };
    for (const Case& c : cases) {
        BlackFadeBehavior& curtain = MakeCurtain(Band({}));
        int completed = 0;
        // Time stops before the transition starts, so all of its first 0.45 s are paused.
        runtime.SetTimeScale(0.0f);
        (curtain.*c.op)(true, [&] { ++completed; });
        RunSeconds(0.45f);
        EXPECT_EQ(completed, c.completesPaused ? 1 : 0) << c.name;
        runtime.SetTimeScale(1.0f);
        // Long enough for a full transition from the start. SlideHide, already finished, must stay
        // at one callback, while the other three reach theirs now.
        RunSeconds(0.45f);
        EXPECT_EQ(completed, 1) << c.name;
        runtime.Destroy(curtain.GetGameObject());
        runtime.FlushDestroyed();
    }
}

TEST_F(BlackFadeTest, ANewTransitionFinishesTheRunningOneFirst) {
    BlackFadeBehavior& curtain = MakeCurtain(Band({}));
    std::vector<std::string> calls;
    curtain.Reveal(true, [&] { calls.push_back("reveal"); });
    // A quarter of the way through the reveal.
    RunSeconds(0.1f);
    curtain.SlideReveal(true, [&] { calls.push_back("slide"); });
    // No frame has run since SlideReveal was called, so the reveal's callback must have come from
    // inside that call.
    ASSERT_EQ(calls, std::vector<std::string>{"reveal"});
    // The slide activated the curtain again after the reveal switched it off.
    EXPECT_TRUE(curtain.GetGameObject().ActiveSelf());
    RunSeconds(0.45f);
    // The reveal finished early and must not report again once its own 0.4 s are over.
    EXPECT_EQ(calls, (std::vector<std::string>{"reveal", "slide"}));
    EXPECT_FALSE(curtain.GetGameObject().ActiveSelf());
}

TEST_F(BlackFadeTest, ShippedCurtainLoadsCleanAndItsSolidBandCoversTheScreenAtTheCentre) {
    // Opened before the load so that messages logged while loading are caught.
    LogCapture log;
    BlackFadeBehavior& curtain = LoadShippedCurtain();
    for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;

    bool closed = false;
    // Passing false keeps the curtain active at the end, so its rows can still be measured.
    curtain.SlideHide(false, [&] { closed = true; });
    // Starts wholly above the screen: nothing of it is on screen.
    runtime.Frame(0.0f);
    // Screen y grows downwards, so the curtain's lower edge is max.y and must be at or above 0,
    // with half a pixel to spare.
    EXPECT_LE(curtain.Image()->ScreenRect().max.y, 0.0f + 0.5f);
    RunSeconds(0.45f);
    ASSERT_TRUE(closed);
    EXPECT_TRUE(curtain.GetGameObject().ActiveSelf());
    const UiRect solid = SolidScreenRect(curtain);
    EXPECT_LE(solid.min.x, 0.0f);
    EXPECT_LE(solid.min.y, 0.0f);
    EXPECT_GE(solid.max.x, PhoneScreen.x);
    EXPECT_GE(solid.max.y, PhoneScreen.y - 20.0f);  // one texture row of rounding at most

    curtain.SlideReveal(true);
    RunSeconds(0.45f);
    EXPECT_FALSE(curtain.GetGameObject().ActiveSelf());
}

TEST_F(BlackFadeTest, OffCentreBandStillCoversTheScreen) {
    // On a 1080 x 1920 screen the image is 3840 high, 38.4 for each of its hundred rows. Row 49
    // samples 49/99 = 0.495 and is not quite opaque; rows 50 to 99 are, and together they are 50 *
    // 38.4 = 1920 high, just the screen.
    BlackFadeBehavior& curtain = MakeCurtain(Band({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}}));
    curtain.Hide(false);
    RunSeconds(0.45f);
    const UiRect solid = SolidScreenRect(curtain);
    EXPECT_LE(solid.min.y, 20.0f);
    EXPECT_GE(solid.max.y, PhoneScreen.y);
    EXPECT_FLOAT_EQ(curtain.Opacity(), 1.0f);
}

}  // namespace
