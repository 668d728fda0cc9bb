// The pulse a tour puts on a gamepad button, and its focus switch.
#include "game/ui/UIGamepadButton.h"

#include "engine/ui/Button.h"
#include "game/ui/UIGamepadNavigator.h"
#include "tests/game/ui/PageTestWorld.h"

#include <algorithm>

namespace {

using namespace PageTest;
using Kelvarin::UIGamepadButton;

class GamepadButtonTest : public PageWorld {
public:
    GamepadButtonTest() {
        Canvas& canvas = MakeCanvas();
        Image& image = MakeImage(canvas.GetTransform(), "Play");
        Button& button = image.GetGameObject().AddComponent<Button>();
        gamepad = &image.GetGameObject().AddComponent<UIGamepadButton>();
        gamepad->Configure(button, Kelvarin::UIGamepadButtonTag::MainMenu);
    }
    [[nodiscard]] float Scale() const { return gamepad->GetTransform().LocalScale().x; }

    UIGamepadButton* gamepad = nullptr;
};

TEST_F(GamepadButtonTest, AHighlightPulsesBetweenItsBoundsUntilStoppedThenScalesBackToOne) {
    gamepad->StartHighlight();
    gamepad->StartHighlight();  // already pulsing: it does not start over
    float low = 10.0f, high = 0.0f;
    for (int i = 0; i < 60; ++i) {  // three seconds: one and a half rounds
        RunSeconds(FrameSeconds);
        low = std::min(low, Scale());
        high = std::max(high, Scale());
    }
    EXPECT_TRUE(gamepad->IsHighlighted());
    EXPECT_NEAR(low, UIGamepadButton::HighlightMinScale, 0.02f);
    EXPECT_NEAR(high, UIGamepadButton::HighlightMaxScale, 0.02f);

    gamepad->StopHighLight();
    RunSeconds(0.1f);
    EXPECT_NE(Scale(), 1.0f) << "on its way back over 0.2 s";
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(gamepad->IsHighlighted());
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "the pulse is over for good";
}

// A tour takes the other menu buttons out of focus: the gamepad can no longer reach them.
TEST_F(GamepadButtonTest, AButtonOutOfFocusIsOutOfTheGamepadsReach) {
    Kelvarin::UIGamepadButton::EnableTag(Kelvarin::UIGamepadButtonTag::MainMenu);
    auto& navigator = gamepad->GetTransform().Parent()->GetGameObject().AddComponent<Kelvarin::UIGamepadNavigator>();
    ui.UpdateLayout();
    EXPECT_EQ(navigator.Reachable(), std::vector<UIGamepadButton*>{gamepad});
    gamepad->SetFocus(false);
    EXPECT_TRUE(navigator.Reachable().empty());
    gamepad->SetFocus(true);
    EXPECT_EQ(navigator.Reachable().size(), 1u);
    Kelvarin::UIGamepadButton::Reset();
}

}  // namespace
