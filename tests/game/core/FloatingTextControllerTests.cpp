/*
 * Drives the floating text controller through its static Show call and reads the result back from
 * the active objects: position, label text, size and alpha. The fixture puts one controller on an
 * offset host object, and the tests advance game time in fixed frames. Show reaches the controller
 * through a shared instance, so the fixture resets that instance on teardown, and one test runs
 * without any. The last two tests turn to the style settings: the shipped data must load without
 * errors, and faulty JSON must be reported with the path of the fault.
 */
#include "game/core/FloatingTextController.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/WorldSpaceUi.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using namespace Kelvarin;

namespace {

// Fixed step of 60 frames a second, so a time in seconds turns into a predictable number of
// frames.
constexpr float Frame = 1.0f / 60.0f;

// Leaves the pop and fade fields at their defaults, so a test style opts into them explicitly. The
// linear ease keeps expected heights simple: a rise of 2 over 1 second stands at 0.5 after a
// quarter of a second.
FloatingTextStyle MakeStyle(std::string name, float rise, float duration) {
    FloatingTextStyle s;
    s.name = std::move(name);
    s.color = Engine::Color{1.0f, 0.9f, 0.4f, 1.0f};
    s.fontSize = 20.0f;
    s.riseHeight = rise;
    s.duration = duration;
    s.ease = Engine::Ease::Type::Linear;
    return s;
}

// Hit rises 2 units in 1 second and fades over its second half; Stars rises 3 units in 2 seconds
// and pops to 1.5 times its size during the first 0.2 seconds. The expected numbers in the tests
// below derive from these values.
struct FloatingTexts : ::testing::Test {
    Engine::Runtime runtime;
    FloatingTextSettings settings;
    FloatingTextController* controller = nullptr;

    FloatingTexts() {
        FloatingTextStyle hit = MakeStyle("Hit", 2.0f, 1.0f);
        hit.fades = true;
        hit.fadeStart = 0.5f;
        FloatingTextStyle stars = MakeStyle("Stars", 3.0f, 2.0f);
        stars.popScale = 1.5f;
        stars.popDuration = 0.2f;
        settings.styles = {hit, stars};
        Engine::GameObject& host = runtime.CreateObject("GameController");
        // The texts hang under the controller's object: where it stands must not move them.
        host.GetTransform().SetPosition(Engine::Vector3{10.0f, -3.0f, 7.0f});
        controller = &host.AddComponent<FloatingTextController>();
        // The pool starts smaller than the five texts the pool test shows at once, so that test
        // has to make it grow. Pool size and settings are both in place before Initialise runs.
        controller->initialPoolSize = 2;
        controller->SetSettings(&settings);
        controller->Initialise();
    }
    // A destructor body runs before the members are destroyed, so the shared instance is reset
    // while the runtime and the settings still exist.
    ~FloatingTexts() override { FloatingTextController::Reset(); }

    // The index counts active texts, not pool slots, so it shifts when an earlier text ends. Call
    // it with an index below ActiveCount; the label is the first text item of the object's
    // world-space UI.
    [[nodiscard]] Engine::UiText& Label(int index) const {
        return controller->ActiveObject(index)->GetComponent<Engine::WorldSpaceUi>()->Items.texts.front();
    }
    // Runs whole frames until `seconds` of game time have passed.
    void Run(float seconds) { runtime.RunFrames(static_cast<int>(seconds / Frame + 0.5f), Frame); }
};

TEST_F(FloatingTexts, TextAppearsAtThePositionRisesFadesAndReturnsToThePool) {
    const Engine::Vector3 at{4.0f, 1.0f, -2.0f};
    FloatingTextController::Show("Hit", "-123", at);
    ASSERT_EQ(controller->ActiveCount(), 1);
    Engine::GameObject* text = controller->ActiveObject(0);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->ActiveInHierarchy());
    // The host stands at (10, -3, 7), so an anchor equal to the requested point shows that the
    // host's offset does not leak into the text.
    EXPECT_EQ(text->GetComponent<Engine::WorldSpaceUi>()->AnchorWorldPosition(), at);
    EXPECT_EQ(Label(0).text, "-123");
    EXPECT_FLOAT_EQ(Label(0).fontSize, 20.0f);
    EXPECT_FLOAT_EQ(Label(0).color.r, 1.0f);
    EXPECT_FLOAT_EQ(Label(0).color.b, 0.4f);
    EXPECT_FLOAT_EQ(Label(0).color.a, 1.0f);
    // The label's horizontal extent has to lie on both sides of its anchor.
    EXPECT_LT(Label(0).min.x, 0.0f);
    EXPECT_GT(Label(0).max.x, 0.0f);

    // Linear ease: height follows time; opaque until halfway, then fading to nothing.
    struct Step {
        float untilSeconds;
        float height;
        float alpha;
    };
    // The fade starts at 0.5 of the duration, so at 0.75 seconds half of the fade has passed and
    // alpha is 0.5, while the height is 0.75 x 2 = 1.5.
    const Step steps[] = {{0.25f, 0.5f, 1.0f}, {0.5f, 1.0f, 1.0f}, {0.75f, 1.5f, 0.5f}};
    float elapsed = 0.0f;
    for (const Step& step : steps) {
        // The steps hold absolute times, so just the difference to the previous step is run.
        Run(step.untilSeconds - elapsed);
        elapsed = step.untilSeconds;
        ASSERT_EQ(controller->ActiveCount(), 1) << step.untilSeconds;
        const Engine::Vector3 p = text->GetTransform().Position();
        // One frame moves the text by 2 / 60, about 0.033 units, so the tolerance of 0.05 allows
        // an offset of one frame but not of two. The alpha check below has the same margin, since
        // alpha also changes by about 0.033 a frame.
        EXPECT_NEAR(p.y, at.y + step.height, 0.05f) << step.untilSeconds;
        EXPECT_FLOAT_EQ(p.x, at.x);
        EXPECT_FLOAT_EQ(p.z, at.z);
        EXPECT_NEAR(Label(0).color.a, step.alpha, 0.05f) << step.untilSeconds;
    }

    // This brings the total to 1.05 seconds, just past the 1 second duration.
    Run(0.3f);
    EXPECT_EQ(controller->ActiveCount(), 0);
    // The pointer taken at the start is still usable here, because a finished text is deactivated
    // and kept by the pool instead of being destroyed.
    EXPECT_FALSE(text->ActiveSelf());
    EXPECT_EQ(controller->Pool()->FreeCount(), controller->Pool()->Size());
}

TEST_F(FloatingTexts, PopPunchesTheSizeAndSettlesOnTheScaledFontSize) {
    // The last argument scales the font: the style's 20 becomes 40, and the pop multiplies that
    // again.
    FloatingTextController::Show("Stars", "+40", Engine::Vector3{0.0f}, 2.0f);
    EXPECT_FLOAT_EQ(Label(0).fontSize, 40.0f);  // the punch starts from the plain size
    Run(0.1f);
    EXPECT_NEAR(Label(0).fontSize, 60.0f, 1.0f);  // peak: 1.5 x 20 x 2
    // At 0.3 seconds the 0.2 second pop is over, so the size must be exactly the scaled one again.
    Run(0.2f);
    EXPECT_FLOAT_EQ(Label(0).fontSize, 40.0f);
    EXPECT_FLOAT_EQ(Label(0).color.a, 1.0f);  // no fade in this style
    // The total is now 2.1 seconds against a duration of 2.
    Run(1.8f);
    EXPECT_EQ(controller->ActiveCount(), 0);
}

TEST_F(FloatingTexts, UnknownStyleLogsOnceAndUsesTheDefaultLook) {
    Engine::LogCapture capture;
    FloatingTextController::Show("Sparkle", "x", Engine::Vector3{0.0f});
    FloatingTextController::Show("Sparkle", "y", Engine::Vector3{1.0f});
    // A second unknown name must get its own message, so the limit of one message applies per name
    // and not to unknown styles as a whole.
    FloatingTextController::Show("Glow", "z", Engine::Vector3{2.0f});
    const std::string sparkle =
        "[FloatingText]: unknown style 'Sparkle' (not in Settings/FloatingTexts.json); using the default look";
    EXPECT_EQ(capture.Count(sparkle), 1);
    EXPECT_TRUE(capture.ContainsSubstring("unknown style 'Glow'"));
    // An unknown style still produces a text; three calls give three active texts, including the
    // one whose message was suppressed.
    ASSERT_EQ(controller->ActiveCount(), 3);
    const FloatingTextStyle& look = FloatingTextController::DefaultStyle();
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Label(i).fontSize, look.fontSize);
    // Waiting for the default style's own duration keeps the test valid when that default is
    // changed.
    Run(look.duration + 0.1f);
    EXPECT_EQ(controller->ActiveCount(), 0);
}

TEST_F(FloatingTexts, PoolGrowsToTheBusiestMomentAndNoFurther) {
    for (int wave = 0; wave < 4; ++wave) {
        // Five texts at once exceed the initial pool of two, so the first wave grows the pool to
        // five. Later waves must reuse those objects, which the unchanged Size shows.
        for (int i = 0; i < 5; ++i) FloatingTextController::Show("Hit", "-1", Engine::Vector3{static_cast<float>(i), 0, 0});
        EXPECT_EQ(controller->ActiveCount(), 5);
        Run(1.1f);
        EXPECT_EQ(controller->ActiveCount(), 0) << "wave " << wave;
        EXPECT_EQ(controller->Pool()->Size(), 5) << "wave " << wave;
        EXPECT_EQ(controller->Pool()->FreeCount(), 5) << "wave " << wave;
    }
    // Overlapping texts each keep their own timing.
    FloatingTextController::Show("Hit", "a", Engine::Vector3{0.0f});
    Run(0.5f);
    FloatingTextController::Show("Hit", "b", Engine::Vector3{0.0f});
    // Text a is now 1.1 seconds old and gone, while b has lived 0.6 of its 1 second. The survivor
    // therefore moves to index 0.
    Run(0.6f);
    ASSERT_EQ(controller->ActiveCount(), 1);
    EXPECT_EQ(Label(0).text, "b");
    EXPECT_EQ(controller->Pool()->Size(), 5);
}

TEST_F(FloatingTexts, TextWhoseObjectIsDestroyedIsDropped) {
    FloatingTextController::Show("Hit", "-5", Engine::Vector3{0.0f});
    FloatingTextController::Show("Hit", "-6", Engine::Vector3{0.0f});
    runtime.Destroy(*controller->ActiveObject(0));
    // Destroy just marks the object; the flush carries it out, so the controller's next frame
    // meets a text whose object has gone.
    runtime.FlushDestroyed();
    Run(0.1f);
    ASSERT_EQ(controller->ActiveCount(), 1);
    EXPECT_EQ(Label(0).text, "-6");
    // The remaining text reaches 1.1 seconds and ends normally, unaffected by the loss of its
    // neighbour.
    Run(1.0f);
    EXPECT_EQ(controller->ActiveCount(), 0);
}

TEST(FloatingTextShow, WithoutAnInstanceDoesNothing) {
    // Clears any instance left by an earlier test, so the first Show really runs without a
    // controller.
    FloatingTextController::Reset();
    Engine::LogCapture capture;
    FloatingTextController::Show("Hit", "-1", Engine::Vector3{0.0f});  // no runtime at all
    {
        Engine::Runtime runtime;
        Engine::GameObject& host = runtime.CreateObject("GameController");
        auto& controller = host.AddComponent<FloatingTextController>();
        FloatingTextSettings settings;
        settings.styles = {MakeStyle("Hit", 1.0f, 1.0f)};
        controller.SetSettings(&settings);
        controller.Initialise();
        EXPECT_EQ(FloatingTextController::Instance(), &controller);
        FloatingTextController::Show("Hit", "-2", Engine::Vector3{0.0f});
        // Two frames are far less than the 1 second duration, so the text is still in flight when
        // its host is destroyed below.
        runtime.RunFrames(2, Frame);
        ASSERT_EQ(controller.ActiveCount(), 1);
        // Texts in flight go with their controller.
        runtime.Destroy(host);
        runtime.FlushDestroyed();
        EXPECT_EQ(FloatingTextController::Instance(), nullptr);
        // Counted after the host has been flushed, so an object created by the following Show
        // would change the number.
        const size_t objects = runtime.ObjectCount();
        FloatingTextController::Show("Hit", "-1", Engine::Vector3{0.0f});
        runtime.RunFrames(2, Frame);
        EXPECT_EQ(runtime.ObjectCount(), objects);
    }
    // The capture spans the whole test, so none of the calls without a controller may log
    // anything.
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(FloatingTextSettings, ShippedStylesReadAndKeepTheirCharacter) {
    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
    std::vector<std::string> errors;
    std::vector<std::string> checked;
    FloatingTextSettings::Load(content, errors, checked);
    // ADD_FAILURE does not stop the test, so a broken data file lists all its errors in one run.
    for (const std::string& e : errors) ADD_FAILURE() << e;
    ASSERT_NE(FloatingTextSettings::Loaded(), nullptr);
    const FloatingTextSettings& loaded = *FloatingTextSettings::Loaded();
    const FloatingTextStyle* hit = loaded.Find("Hit");
    const FloatingTextStyle* playerHit = loaded.Find("PlayerHit");
    const FloatingTextStyle* stars = loaded.Find("Stars");
    // Stops here if a style is missing, because the comparisons below dereference all three
    // pointers.
    ASSERT_TRUE(hit && playerHit && stars);
    EXPECT_GT(playerHit->color.r, 2.0f * playerHit->color.g);  // red
    EXPECT_GT(stars->fontSize, hit->fontSize);
    EXPECT_GT(stars->duration, hit->duration);
    EXPECT_GT(hit->color.g, 0.8f);  // white-yellow, not red
    EXPECT_EQ(loaded.Find("hit"), nullptr);  // names are exact
    // The loaded settings are shared state reached through Loaded, so they are dropped again for
    // the tests that follow.
    FloatingTextSettings::Clear();
}

TEST(FloatingTextSettings, BadEntriesAreReportedWithTheirPath) {
    struct Case {
        const char* json;
        const char* expectedInMessage;
    };
    // In order: an unknown ease, a missing duration, a zero duration, a pop without its duration,
    // a fade start of 2, and a name used twice. Apart from the duplicate, the expected text is the
    // path of the faulty field, with list indices counted from 0.
    const Case cases[] = {
        {R"({"styles": [{"name": "A", "color": "#FFFFFF", "fontSize": 20, "riseHeight": 1, "duration": 1, "ease": "Wobbly"}]})",
         "/styles/0/ease"},
        {R"({"styles": [{"name": "A", "color": "#FFFFFF", "fontSize": 20, "riseHeight": 1}]})", "/styles/0/duration"},
        {R"({"styles": [{"name": "A", "color": "#FFFFFF", "fontSize": 20, "riseHeight": 1, "duration": 0}]})",
         "/styles/0/duration"},
        {R"({"styles": [{"name": "A", "color": "#FFFFFF", "fontSize": 20, "riseHeight": 1, "duration": 1, "pop": {"scale": 2}}]})",
         "/styles/0/pop/duration"},
        {R"({"styles": [{"name": "A", "color": "#FFFFFF", "fontSize": 20, "riseHeight": 1, "duration": 1, "fade": {"start": 2}}]})",
         "/styles/0/fade/start"},
        {R"({"styles": [{"name": "A", "color": "#FFFFFF", "fontSize": 20, "riseHeight": 1, "duration": 1},
                        {"name": "A", "color": "#FFFFFF", "fontSize": 20, "riseHeight": 1, "duration": 1}]})",
         "twice"},
    };
    for (const Case& c : cases) {
        const nlohmann::json document = nlohmann::json::parse(c.json);
        Engine::ContentErrorList errors("FloatingTexts.json");
        FloatingTextSettings read;
        ReadJson(Engine::JsonReader(document, errors), read);
        ASSERT_FALSE(errors.Empty()) << c.json;
        // The messages are joined because an entry may raise several errors; the expected one just
        // has to be among them.
        std::string all;
        for (const Engine::ContentError& e : errors.Errors()) all += e.Message() + "\n";
        EXPECT_NE(all.find(c.expectedInMessage), std::string::npos) << all;
    }

    const nlohmann::json good = nlohmann::json::parse(
        R"({"styles": [{"name": "A", "color": "#FF000080", "fontSize": 20, "riseHeight": 1.5, "duration": 0.5,
                        "ease": "CubicOut", "pop": {"scale": 1.4, "duration": 0.1}, "fade": {"start": 0.3}}]})");
    Engine::ContentErrorList errors("FloatingTexts.json");
    FloatingTextSettings read;
    ReadJson(Engine::JsonReader(good, errors), read);
    EXPECT_TRUE(errors.Empty());
    ASSERT_EQ(read.styles.size(), 1u);
    const FloatingTextStyle& s = read.styles[0];
    EXPECT_EQ(s.ease, Engine::Ease::Type::CubicOut);
    EXPECT_FLOAT_EQ(s.popScale, 1.4f);
    EXPECT_FLOAT_EQ(s.popDuration, 0.1f);
    EXPECT_TRUE(s.fades);
    EXPECT_FLOAT_EQ(s.fadeStart, 0.3f);
    // The colour's last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502, hence
    // the tolerance.
    EXPECT_NEAR(s.color.a, 0.5f, 0.01f);
}

}  // namespace
