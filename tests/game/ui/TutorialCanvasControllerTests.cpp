// The tutorial canvas built from the shipped description: lifting an element over the fade and
// putting it back exactly where it was.
#include "game/ui/TutorialCanvasController.h"

#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "game/ui/PageLayout.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/game/ui/PageTestWorld.h"

#include <filesystem>

namespace {

using namespace PageTest;
using Kelvarin::TutorialCanvasController;

class TutorialCanvasTest : public PageWorld {
public:
    TutorialCanvasTest() {
        animators.LoadDirectory(std::filesystem::path(STRANDFIRE_DATA_DIR) / "Animators", "Animators");
        animators.MakeCurrent();
        Canvas& root = MakeCanvas("Pages");
        // A bottom bar laid out by a group: three tabs side by side.
        bar = &MakeRect(root.GetTransform(), "Bar", {600.0f, 120.0f});
        bar->GetGameObject().AddComponent<HorizontalLayoutGroup>();
        for (const char* name : {"Left", "Middle", "Right"}) {
            tabs.push_back(MakeImage(bar->GetTransform(), name, {200.0f, 120.0f}).GetGameObject().GetComponent<RectTransform>());
        }
        const auto description = Kelvarin::PageLayout::LoadDescription(std::string(STRANDFIRE_DATA_DIR) + "/UI/Pages/TutorialCanvas.json", "[Test]");
        canvas = TutorialCanvasController::Create(*description, &root.GetTransform());
        canvas->Initialise();
        ui.UpdateLayout();
    }

    Engine::AnimatorControllerLibrary animators;
    RectTransform* bar = nullptr;
    std::vector<RectTransform*> tabs;
    TutorialCanvasController* canvas = nullptr;
};

TEST_F(TutorialCanvasTest, ALiftedElementWithADummyLeavesTheLayoutAloneAndComesBackToItsPlace) {
    RectTransform& middle = *tabs[1];
    const UiRect before = middle.ScreenRect();
    const UiRect rightBefore = tabs[2]->ScreenRect();
    EXPECT_FALSE(canvas->TutorialCanvas()->IsEnabled());

    canvas->ActivateTutorialCanvas(middle, /*createDummy=*/true, /*fadeImage=*/true);
    ui.UpdateLayout();
    EXPECT_TRUE(canvas->IsActive());
    EXPECT_TRUE(canvas->TutorialCanvas()->IsEnabled());
    EXPECT_EQ(middle.GetTransform().Parent(), &canvas->GetTransform());
    // On screen where it was, above the fade; its neighbours do not move into its place.
    UiTest::ExpectRectNear(middle.ScreenRect(), before);
    UiTest::ExpectRectNear(tabs[2]->ScreenRect(), rightBefore);
    ASSERT_EQ(bar->GetTransform().ChildCount(), 3);
    EXPECT_EQ(bar->GetTransform().GetChild(1).GetGameObject().Name(), TutorialCanvasController::DummyName);
    // Only the lifted element takes a press: the fade covers the rest.
    const Vector2 centre = (before.min + before.max) * 0.5f;
    Graphic* hit = ui.Raycast(centre);
    EXPECT_EQ(hit != nullptr ? hit->GetGameObject().Name() : "", "Middle");
    const UiRect left = tabs[0]->ScreenRect();
    hit = ui.Raycast((left.min + left.max) * 0.5f);
    EXPECT_EQ(hit != nullptr ? hit->GetGameObject().Name() : "", "Fade");

    // The fade comes up over 0.3 s.
    EXPECT_NEAR(canvas->FadeGroup()->alpha, 0.0f, 1e-4f);
    RunSeconds(0.15f);
    EXPECT_GT(canvas->FadeGroup()->alpha, 0.2f);
    EXPECT_LT(canvas->FadeGroup()->alpha, 0.8f);
    RunSeconds(0.3f);
    EXPECT_NEAR(canvas->FadeGroup()->alpha, 1.0f, 1e-4f);

    canvas->ActivatePointer(middle.GetTransform().Position(), TutorialCanvasController::POINTER_TOPDOWN);
    EXPECT_TRUE(canvas->PointerObject()->ActiveSelf());
    EXPECT_EQ(canvas->PointerAnimator()->GetCurrentStateHash(0), TutorialCanvasController::POINTER_TOPDOWN);
    EXPECT_EQ(canvas->PointerObject()->GetTransform().GetSiblingIndex(), canvas->GetTransform().ChildCount() - 1);

    canvas->ResetTutorialCanvas();
    RunSeconds(0.05f);  // the dummy goes at the end of the frame
    EXPECT_FALSE(canvas->IsActive());
    EXPECT_FALSE(canvas->TutorialCanvas()->IsEnabled());
    EXPECT_FALSE(canvas->PointerObject()->ActiveSelf());
    EXPECT_FALSE(canvas->FadeGroup()->GetGameObject().ActiveSelf());
    EXPECT_EQ(middle.GetTransform().Parent(), &bar->GetTransform());
    EXPECT_EQ(middle.GetTransform().GetSiblingIndex(), 1);
    EXPECT_EQ(bar->GetTransform().ChildCount(), 3);
    UiTest::ExpectRectNear(middle.ScreenRect(), before);
    UiTest::ExpectRectNear(tabs[2]->ScreenRect(), rightBefore);
}

TEST_F(TutorialCanvasTest, ASecondLiftWhileActiveAndAResetWhileIdleDoNothing) {
    canvas->ResetTutorialCanvas();  // nothing lifted: nothing to do
    EXPECT_EQ(tabs[0]->GetTransform().Parent(), &bar->GetTransform());

    canvas->ActivateTutorialCanvas(*tabs[0], false, false);
    canvas->ActivateTutorialCanvas(*tabs[2], true, true);
    EXPECT_EQ(tabs[2]->GetTransform().Parent(), &bar->GetTransform()) << "the second lift is ignored";
    EXPECT_EQ(canvas->ActiveCase()->rectTransform.Get(), tabs[0]);
    EXPECT_FALSE(canvas->FadeGroup()->GetGameObject().ActiveSelf()) << "the first lift asked for no fade";

    canvas->ResetTutorialCanvas();
    EXPECT_EQ(tabs[0]->GetTransform().Parent(), &bar->GetTransform());
    EXPECT_EQ(tabs[0]->GetTransform().GetSiblingIndex(), 0);
    EXPECT_EQ(canvas->ActiveCase(), nullptr);
}

// A reset while the fade is still coming up stops it where it is: it never comes back later.
TEST_F(TutorialCanvasTest, AResetDuringTheFadeStopsItAndHidesTheFade) {
    canvas->ActivateTutorialCanvas(*tabs[1], true, true);
    RunSeconds(0.1f);
    canvas->ResetTutorialCanvas();
    RunSeconds(0.5f);
    EXPECT_NEAR(canvas->FadeGroup()->alpha, 0.0f, 1e-4f);
    EXPECT_FALSE(canvas->FadeGroup()->GetGameObject().ActiveSelf());
}

}  // namespace
