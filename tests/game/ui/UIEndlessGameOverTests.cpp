/*
 * Checks the endless-mode result page in two parts: the ready-made strings it writes into its
 * labels, and its life from the pop-in, through a click on home, to the end of the dismissal. The
 * fixture puts a journal entry in place of the exit link, so a click's request can be read back as
 * text. A test has to call Build() before it touches the page pointer.
 */
#include "game/ui/UIEndlessGameOver.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/ui/PopAnimation.h"
#include "tests/game/ui/EndScreensTestWorld.h"

namespace {

using namespace EndScreensTest;
using Kelvarin::UIEndlessGameOver;

class EndlessResultTest : public EndScreensWorld {
public:
    UIEndlessGameOver* page = nullptr;

    EndlessResultTest() {
        UIEndlessGameOver::Links().OnPauseExitButtonClicked = [this] { Note("OnPauseExitButtonClicked"); };
    }
    void Build() { page = LoadPage<UIEndlessGameOver>("EndlessGameOver.json"); }
};

}  // namespace

TEST_F(EndlessResultTest, TheReadyMadeTextsAreWrittenWithThePlusAndTheLevelWord) {
    Build();
    page->InitEndlessGameOver("05:07", "12:40", "1.5K", "4");
    EXPECT_EQ(page->CurrentTimer()->text, "05:07");
    EXPECT_EQ(page->BestTimer()->text, "12:40");
    EXPECT_EQ(page->CurrentGetCoin()->text, "+1.5K");
    EXPECT_EQ(page->CurrentLevel()->text, "LEVEL 4");
}

TEST_F(EndlessResultTest, ThePagePopsUpAndHomeLeavesThroughTheHudExitThenPopsDown) {
    Build();
    EXPECT_FALSE(page->GetCanvas()->IsEnabled()) << "off until shown";
    controller->ShowPage<UIEndlessGameOver>();
    EXPECT_TRUE(page->GetCanvas()->IsEnabled());
    EXPECT_EQ(page->State(), Kelvarin::UIPageState::Shown);
    Engine::Transform& window = page->GetPopAnimation()->PopupContainer.Get()->GetTransform();
    EXPECT_FLOAT_EQ(window.LocalScale().x, 0.5f) << "the panel grows in";
    RunSeconds(0.35f);
    EXPECT_FLOAT_EQ(window.LocalScale().x, 1.0f);

    const int sounds = ButtonSounds();
    // Click() handles the request at once: the sound, the exit link and the move to Hiding are
    // checked with no time advanced in between.
    ASSERT_TRUE(page->BackHome()->Click());
    EXPECT_EQ(ButtonSounds(), sounds + 1);
    EXPECT_EQ(journal, (Strings{"OnPauseExitButtonClicked"}));
    EXPECT_EQ(page->State(), Kelvarin::UIPageState::Hiding);
    // After 0.2 s the 0.25 s dismissal is still running, and after 0.3 s in total it is over. The
    // canvas has to stay enabled until then, or the closing animation would not be seen.
    RunSeconds(0.2f);
    EXPECT_TRUE(page->GetCanvas()->IsEnabled()) << "the dismiss animation takes 0.25 s";
    RunSeconds(0.1f);
    EXPECT_EQ(page->State(), Kelvarin::UIPageState::Hidden);
    EXPECT_FALSE(page->GetCanvas()->IsEnabled());
}
