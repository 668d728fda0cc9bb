/*
 * Checks how the controller registers pages by their C++ type, shows and hides them and announces
 * the result. The test pages write a line when they are initialised, shown or hidden and report
 * back either at once or after a delay; the fixture adds the controller's opened and closed events
 * to the same log. Comparing that log with an expected list therefore checks the order across
 * pages, events and callbacks. Pages are created as children of the controller first, and each
 * test then calls InitialisePages where it needs them registered.
 */
#include "game/ui/UIController.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "game/ui/UIPage.h"
#include "tests/game/ui/PageTestWorld.h"

#include <string>
#include <vector>

namespace {

using namespace PageTest;
using Kelvarin::UIController;
using Kelvarin::UIPage;
using Kelvarin::UIPageState;

// Pages are created by the engine and have no link to the fixture, so they reach its log through
// this pointer. It is null outside a test, which makes Note do nothing.
std::vector<std::string>* journal = nullptr;

void Note(const std::string& line) {
    if (journal != nullptr) journal->push_back(line);
}

// A page whose animations take `animationSeconds` of game time (0: it reports at once).
class TestPage : public UIPage {
public:
    float animationSeconds = 0.0f;
    int initialised = 0;

    void Initialise() override {
        ++initialised;
        Note(GetGameObject().Name() + " initialise");
    }
    void PlayShowAnimation() override {
        Note(GetGameObject().Name() + " show");
        Finish(true);
    }
    void PlayHideAnimation() override {
        Note(GetGameObject().Name() + " hide");
        Finish(false);
    }

private:
    // The delayed report is not cancelled here if the page changes direction, so a hide
    // interrupted by a show can still report its close later. The controller has to cope with
    // that.
    void Finish(bool opened) {
        auto report = [this, opened] { opened ? ReportPageOpened() : ReportPageClosed(); };
        if (animationSeconds <= 0.0f) {
            report();
        } else {
            GetRuntime().Tweens().DelayedCall(animationSeconds, report, TimeBase::Game, this);
        }
    }
};
// Empty subclasses are enough, because the controller tells pages apart by type and holds one page
// per type.
class MenuPage final : public TestPage {};
class GamePage final : public TestPage {};
class CompletePage final : public TestPage {};

class UIControllerTest : public PageWorld {
public:
    std::vector<std::string> log;
    // Declaration order matters: the controller is loaded before the pages that become its
    // children and before the subscriptions to its events. Load must succeed, as its result is
    // dereferenced here.
    UIController& controller = *UIController::Load(std::string(STRANDFIRE_DATA_DIR) + "/UI/Pages/UIController.json");
    MenuPage& menu = AddPage<MenuPage>("Menu");
    GamePage& game = AddPage<GamePage>("Game");
    Subscription opened = controller.OnPageOpenedEvent.Subscribe([this](UIPage& page, std::type_index type) {
        // typeid on the reference gives the page's dynamic type, so this checks that the event
        // names MenuPage or GamePage and not the base class.
        EXPECT_EQ(std::type_index(typeid(page)), type);
        log.push_back(page.GetGameObject().Name() + " opened");
    });
    Subscription closed = controller.OnPageClosedEvent.Subscribe([this](UIPage& page, std::type_index) {
        log.push_back(page.GetGameObject().Name() + " closed");
    });

    UIControllerTest() { journal = &log; }
    // Runs before the log member is destroyed, so the pointer never outlives its target.
    ~UIControllerTest() override { journal = nullptr; }

    template <typename T>
    T& AddPage(const std::string& name) {
        GameObject& object = GameObject::Create(name, &controller.GetTransform());
        RectTransform::Ensure(object).Stretch();
        return object.AddComponent<T>();
    }
};

TEST_F(UIControllerTest, PagesAreInitialisedOnceAndStartHidden) {
    controller.InitialisePages();
    controller.InitialisePages();
    EXPECT_EQ(menu.initialised, 1);
    EXPECT_EQ(game.initialised, 1);
    EXPECT_EQ(controller.GetPage<MenuPage>(), &menu);
    EXPECT_EQ(controller.GetPage<CompletePage>(), nullptr);
    // The casts give both entries one type, which the braced list needs in order to be deduced.
    for (UIPage* page : {static_cast<UIPage*>(&menu), static_cast<UIPage*>(&game)}) {
        EXPECT_FALSE(page->IsPageDisplayed());
        ASSERT_NE(page->GetCanvas(), nullptr);
        EXPECT_FALSE(page->GetCanvas()->IsEnabled());
        EXPECT_NE(page->GetGraphicRaycaster(), nullptr);
        EXPECT_EQ(page->Controller(), &controller);
    }
    EXPECT_EQ(UIController::TryInstance(), &controller);
    EXPECT_EQ(controller.CurrentPage(), nullptr);
}

TEST_F(UIControllerTest, SecondPageOfATypeIsRefused) {
    controller.InitialisePages();
    LogCapture capture;
    MenuPage& twin = AddPage<MenuPage>("MenuTwin");
    // The twin is created after InitialisePages, so it is offered by hand. A refusal must leave
    // the first page registered and the twin uninitialised.
    EXPECT_FALSE(controller.RegisterPage(twin));
    EXPECT_TRUE(capture.ContainsSubstring("second page"));
    EXPECT_EQ(controller.GetPage<MenuPage>(), &menu);
    EXPECT_EQ(twin.initialised, 0);
}

TEST_F(UIControllerTest, ShowAndHideByTypeReportInOrderAndSwitchTheCanvas) {
    controller.InitialisePages();
    menu.animationSeconds = 0.3f;
    game.animationSeconds = 0.2f;
    // Removes the lines written by initialisation, so the final comparison starts with the first
    // show.
    log.clear();

    EXPECT_TRUE(controller.ShowPage<MenuPage>());
    EXPECT_TRUE(controller.IsPageDisplayed<MenuPage>());
    EXPECT_TRUE(menu.GetCanvas()->IsEnabled());
    EXPECT_EQ(menu.State(), UIPageState::Showing);
    RunSeconds(0.35f);
    EXPECT_EQ(menu.State(), UIPageState::Shown);
    EXPECT_EQ(controller.CurrentPage(), &menu);

    // The level flow: hide the menu; once hidden, show the HUD.
    bool hiddenSeen = false;
    controller.HidePage<MenuPage>([&] {
        hiddenSeen = true;
        EXPECT_FALSE(controller.IsPageDisplayed<MenuPage>());
        EXPECT_FALSE(menu.GetCanvas()->IsEnabled());
        // Shows another page from inside the hide callback, so the controller must already have
        // finished with the menu. The log confirms it: "Menu closed" comes before "Game show".
        controller.ShowPage<GamePage>();
    });
    EXPECT_TRUE(controller.IsPageDisplayed<MenuPage>());  // until its hide animation ends
    RunSeconds(0.2f);
    EXPECT_FALSE(hiddenSeen);
    RunSeconds(0.15f);
    EXPECT_TRUE(hiddenSeen);
    RunSeconds(0.25f);
    EXPECT_EQ(controller.CurrentPage(), &game);
    EXPECT_EQ(log, (std::vector<std::string>{"Menu show", "Menu opened", "Menu hide", "Menu closed", "Game show",
                                             "Game opened"}));
}

TEST_F(UIControllerTest, EdgeRulesOfShowAndHide) {
    controller.InitialisePages();
    menu.animationSeconds = 0.2f;
    log.clear();

    // Hiding a page that is not displayed calls back at once, with no animation.
    int hiddenCalls = 0;
    controller.HidePage<MenuPage>([&] { ++hiddenCalls; });
    EXPECT_EQ(hiddenCalls, 1);

    // Showing twice plays the animation once; a second opened report is ignored.
    controller.ShowPage<MenuPage>();
    controller.ShowPage<MenuPage>();
    RunSeconds(0.25f);
    // Sends a second opened report by hand; the log below still holds a single "Menu opened".
    controller.OnPageOpened(menu);

    // Two hides while hiding: both callbacks, in order, after one animation.
    std::vector<int> order;
    controller.HidePage<MenuPage>([&] { order.push_back(1); });
    controller.HidePage<MenuPage>([&] { order.push_back(2); });
    RunSeconds(0.25f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(log, (std::vector<std::string>{"Menu show", "Menu opened", "Menu hide", "Menu closed"}));

    // Showing while hiding: the waiting callback runs now, the page ends up shown, the stale
    // close report changes nothing.
    controller.ShowPage<MenuPage>();
    RunSeconds(0.25f);
    log.clear();
    bool waited = false;
    controller.HidePage<MenuPage>([&] { waited = true; });
    RunSeconds(0.1f);
    controller.ShowPage<MenuPage>();
    EXPECT_TRUE(waited);
    // The interrupted hide would report its close 0.1 s into this run. The page must stay shown
    // and the log must have no "Menu closed", although the waiting callback has run.
    RunSeconds(0.3f);
    EXPECT_EQ(menu.State(), UIPageState::Shown);
    EXPECT_TRUE(menu.GetCanvas()->IsEnabled());
    EXPECT_EQ(log, (std::vector<std::string>{"Menu hide", "Menu show", "Menu opened"}));
}

TEST_F(UIControllerTest, UnknownTypesLogAndKeepTheFlowGoing) {
    controller.InitialisePages();
    LogCapture capture;
    EXPECT_FALSE(controller.ShowPage<CompletePage>());
    bool called = false;
    controller.HidePage<CompletePage>([&] { called = true; });
    EXPECT_TRUE(called);
    // Compiler-specific type names rule out a fixed string, so the expected text is built from the
    // same typeid. The count of 2 is one line from the show and one from the hide.
    EXPECT_EQ(capture.Count("[UI Controller]: No page of type " + std::string(typeid(CompletePage).name()) +
                            " is registered"),
              2);
    EXPECT_FALSE(controller.IsPageDisplayed<CompletePage>());
}

TEST_F(UIControllerTest, AHiddenPageIsNeitherDrawnNorClicked) {
    controller.InitialisePages();
    Image& face = MakeImage(menu.GetTransform(), "PlayButton", {400.0f, 400.0f});
    Button& button = face.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    Subscription s = button.onClick.Subscribe([&] { ++clicks; });
    EventSystem& events = EventSystem::Of(runtime);
    // Pixel (540, 960), which lies inside the 400 by 400 button in the centre of the stretched
    // page.
    const Vector2 middle = PhoneScreen * 0.5f;

    events.Click(middle);
    EXPECT_EQ(clicks, 0);
    controller.ShowPage<MenuPage>();
    runtime.Frame(FrameSeconds);
    events.Click(middle);
    EXPECT_EQ(clicks, 1);
    // A tutorial blocks the page's input while it stays on screen.
    menu.GetGraphicRaycaster()->SetEnabled(false);
    events.Click(middle);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIControllerTest, TabletFlagFollowsTheScreenAspect) {
    // Width over height decides for portrait screens: 0.5625 and 0.46 are phones, 0.75 and 0.70
    // are tablets. The landscape 1280 by 720 is not a tablet, although its ratio of 1.78 is
    // larger.
    const std::pair<Vector2, bool> cases[] = {
        {{1080, 1920}, false}, {{1080, 2340}, false}, {{1536, 2048}, true}, {{1668, 2388}, true}, {{1280, 720}, false}};
    for (auto [screen, tablet] : cases) {
        ui.SetScreenSize(screen);
        EXPECT_EQ(controller.IsTablet(), tablet) << screen.x << "x" << screen.y;
    }
    // The override wins over a screen size that counted as a phone in the first case.
    controller.SetTabletOverride(true);
    ui.SetScreenSize({1080, 1920});
    EXPECT_TRUE(controller.IsTablet());
}

}  // namespace
