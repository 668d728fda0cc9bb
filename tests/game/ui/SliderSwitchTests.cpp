/*
 * Operates an on/off switch whose knob slides while its track fills, and records what it reports
 * to its listener. The fixture builds the track, knob and button, configures the slider with them
 * and runs one frame before a test begins. Setting the state through InitSlideSwitch moves the
 * visuals silently, whereas a button click flips the state, reports it and then lets the tween
 * catch up.
 */
#include "game/ui/SliderSwitch.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/ui/PageTestWorld.h"

#include <vector>

namespace {

using namespace PageTest;
using Kelvarin::SliderSwitch;

class SliderSwitchTest : public PageWorld {
public:
    Canvas& canvas = MakeCanvas();
    Image& track = MakeImage(canvas.GetTransform(), "Track", {80.0f, 40.0f});
    RectTransform& knob = MakeRect(track.GetTransform(), "Knob", {40.0f, 40.0f});
    Button& button = track.GetGameObject().AddComponent<Button>();
    SliderSwitch& slider = [this]() -> SliderSwitch& {
        track.type = ImageType::Filled;
        // The odd height of 7 lets the tests show that sliding changes x and leaves y as it was.
        knob.SetAnchoredPosition({0.0f, 7.0f});
        SliderSwitch& s = track.GetGameObject().AddComponent<SliderSwitch>();
        s.Configure(knob, track, button);
        return s;
    }();
    std::vector<bool> reported;

    SliderSwitchTest() {
        slider.clickSlideSwitch = [this](bool on) { reported.push_back(on); };
        runtime.Frame(FrameSeconds);  // Start binds the button
    }
};

TEST_F(SliderSwitchTest, InitAnimatesToTheStateWithoutReporting) {
    slider.InitSlideSwitch(true);
    EXPECT_TRUE(slider.CurrentStatus());
    RunSeconds(0.1f);
    EXPECT_NEAR(knob.AnchoredPosition().x, 20.0f, 0.5f);
    RunSeconds(0.15f);
    EXPECT_FLOAT_EQ(knob.AnchoredPosition().x, SliderSwitch::OnKnobX);
    EXPECT_FLOAT_EQ(knob.AnchoredPosition().y, 7.0f);
    EXPECT_FLOAT_EQ(track.fillAmount, 1.0f);
    // A report here would make loading a saved state look like a user's click.
    EXPECT_TRUE(reported.empty());
}

TEST_F(SliderSwitchTest, ClickingAnOnSwitchTweensTheKnobHomeAndReportsFalse) {
    slider.InitSlideSwitch(true);
    RunSeconds(0.25f);
    ASSERT_TRUE(button.Click());
    EXPECT_FALSE(slider.CurrentStatus());
    // Checked before another frame runs: the state and the report change inside Click, not at the
    // end of the slide.
    EXPECT_EQ(reported, std::vector<bool>{false});
    RunSeconds(0.25f);
    EXPECT_FLOAT_EQ(knob.AnchoredPosition().x, SliderSwitch::OffKnobX);
    EXPECT_FLOAT_EQ(knob.AnchoredPosition().y, 7.0f);
    EXPECT_FLOAT_EQ(track.fillAmount, 0.0f);

    ASSERT_TRUE(button.Click());
    RunSeconds(0.25f);
    EXPECT_EQ(reported, (std::vector<bool>{false, true}));
    EXPECT_FLOAT_EQ(knob.AnchoredPosition().x, SliderSwitch::OnKnobX);
    EXPECT_FLOAT_EQ(track.fillAmount, 1.0f);
}

TEST_F(SliderSwitchTest, AClickMidAnimationTurnsBackFromWhereTheKnobIs) {
    slider.InitSlideSwitch(true);
    RunSeconds(0.1f);
    // Reversing has to start from this position. Restarting from the fully on end would make the
    // knob jump before it moved back.
    const float midway = knob.AnchoredPosition().x;
    ASSERT_TRUE(button.Click());
    runtime.Frame(FrameSeconds);
    EXPECT_LT(knob.AnchoredPosition().x, midway);
    RunSeconds(0.25f);
    EXPECT_FLOAT_EQ(knob.AnchoredPosition().x, SliderSwitch::OffKnobX);
    EXPECT_EQ(reported, std::vector<bool>{false});
}

}  // namespace
