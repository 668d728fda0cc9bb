/*
 * Drives the character and weapon tabs of a really built main menu through opening, closing,
 * disabling and clicking. Two flags in the fixture answer whether each page has something to do,
 * and the tabs turn that answer into badge, colour and bobbing. Each test sets its flags, calls
 * Build, shows the menu and advances time in steps chosen around the animation's delay.
 */
#include "game/ui/MainMenuTab.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/ui/MainMenuTestWorld.h"

namespace {

using namespace MenuTest;
using Strings = std::vector<std::string>;
using Kelvarin::UIMainMenu;

class MainMenuTabTest : public MenuWorld {
public:
    bool characterHasAction = true;
    bool weaponHasAction = false;

    // The base constructor has already reset and wired the links, so these two answers stay in
    // place. They read the flags when asked, which lets a test change a flag after Build.
    MainMenuTabTest() {
        SetSavedLevel(1, 0);  // no automatic start
        Kelvarin::UIMainMenu::Links().CharacterPage.IsActionAvailable = [this] { return characterHasAction; };
        Kelvarin::UIMainMenu::Links().WeaponPage.IsActionAvailable = [this] { return weaponHasAction; };
    }
};

// For a colour reached by blending, where rounding may leave a tiny difference; colours expected
// to be set outright are compared exactly.
void ExpectColor(const Engine::Color& actual, const Engine::Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

}  // namespace

TEST_F(MainMenuTabTest, ATabWithSomethingToDoShowsItsBadgeTurnsItsColourThenBobsUntilClosed) {
    Build();
    Kelvarin::MainMenuTab& tab = menu->GetCharacterTab();
    // The weapon tab has nothing to do and serves as the control: it must show no badge and stay
    // at rest while the other one bobs.
    Kelvarin::MainMenuTab& quiet = menu->GetWeaponTab();
    const Vector2 rest = tab.DefaultAnchoredPosition();
    controller->ShowPage<UIMainMenu>();
    EXPECT_TRUE(tab.IsBadgeShown());
    EXPECT_FALSE(quiet.IsBadgeShown());
    EXPECT_EQ(tab.TabImage()->color, tab.Look().defaultColor);

    RunSeconds(0.25f);  // still within the colour's delay
    EXPECT_EQ(tab.TabImage()->color, tab.Look().defaultColor);
    EXPECT_FALSE(tab.IsMoving());
    // 0.65 s after opening, the colour change is over and the bobbing has begun.
    RunSeconds(0.4f);
    ExpectColor(tab.TabImage()->color, tab.Look().notificationColor);
    ASSERT_TRUE(tab.IsMoving());
    // ResultValue is the movement's target, one BobHeight above the resting place, and not the
    // current position.
    EXPECT_EQ(tab.Movement()->ResultValue(), rest + Vector2(0.0f, Kelvarin::MainMenuTab::BobHeight));
    RunSeconds(0.6f);
    EXPECT_GT(tab.RectTransform()->AnchoredPosition().y, rest.y);
    EXPECT_FALSE(quiet.IsMoving());
    EXPECT_EQ(quiet.RectTransform()->AnchoredPosition(), quiet.DefaultAnchoredPosition());

    tab.OnWindowClosed();
    EXPECT_FALSE(tab.IsMoving());
    // Closing puts the tab back exactly at rest, wherever the bob had taken it.
    EXPECT_EQ(tab.RectTransform()->AnchoredPosition(), rest);

    // Opening again with nothing to do: the badge goes, the colour comes back, nothing moves.
    characterHasAction = false;
    tab.OnWindowOpened();
    // Longer than the 0.65 s within which the badge colour appeared before, so a wrongly started
    // animation would show.
    RunSeconds(1.0f);
    EXPECT_FALSE(tab.IsBadgeShown());
    EXPECT_FALSE(tab.IsMoving());
    EXPECT_EQ(tab.TabImage()->color, tab.Look().defaultColor);
}

TEST_F(MainMenuTabTest, DisabledTabsAreDimmedStillAndTheWeaponTabTakesNoClicksUntilActivated) {
    weaponHasAction = true;
    Build();
    controller->ShowPage<UIMainMenu>();
    RunSeconds(1.0f);
    // The casts give the braced list a single element type.
    for (Kelvarin::MainMenuTab* tab : {static_cast<Kelvarin::MainMenuTab*>(&menu->GetCharacterTab()),
                                       static_cast<Kelvarin::MainMenuTab*>(&menu->GetWeaponTab())}) {
        // Both tabs must be moving first, or the checks after Disable would prove nothing.
        ASSERT_TRUE(tab->IsMoving());
        tab->Disable();
        EXPECT_FALSE(tab->IsActive());
        EXPECT_FALSE(tab->IsMoving());
        EXPECT_FALSE(tab->IsBadgeShown());
        EXPECT_EQ(tab->TabImage()->color, tab->Look().disabledColor);
        EXPECT_FLOAT_EQ(tab->CanvasGroup()->alpha, Kelvarin::MainMenuTab::DisabledAlpha);
        EXPECT_EQ(tab->RectTransform()->AnchoredPosition(), tab->DefaultAnchoredPosition());
        tab->OnWindowOpened();  // ignored while disabled
        EXPECT_FALSE(tab->IsBadgeShown());
    }
    // Disabling dims both tabs, but only the weapon tab's button stops taking clicks.
    EXPECT_TRUE(menu->GetCharacterTab().Button()->Interactable());
    EXPECT_FALSE(menu->GetWeaponTab().Button()->Interactable());

    menu->GetWeaponTab().Activate();
    EXPECT_TRUE(menu->GetWeaponTab().Button()->Interactable());
    EXPECT_FLOAT_EQ(menu->GetWeaponTab().CanvasGroup()->alpha, 1.0f);
    // Activate brings the badge back by itself, without another OnWindowOpened.
    EXPECT_TRUE(menu->GetWeaponTab().IsBadgeShown());
}

TEST_F(MainMenuTabTest, ATabOpensItsPageOnlyOnceTheMenuIsHiddenAndATabWithoutAPageOpensNothing) {
    Build();
    controller->ShowPage<UIMainMenu>();
    RunSeconds(0.5f);

    // The click itself is accepted; with no Open link set, the menu stays and no sound is played.
    ASSERT_TRUE(menu->GetWeaponTab().Button()->Click());
    EXPECT_TRUE(controller->IsPageDisplayed<UIMainMenu>()) << "no weapon page yet: the menu stays";
    EXPECT_EQ(ButtonSounds(), 0);

    Strings opened;
    // Records whether the menu was still displayed at the moment of opening, so the order shows in
    // the text.
    menu->GetCharacterTab().Page.Open = [&] {
        opened.push_back(controller->IsPageDisplayed<UIMainMenu>() ? "open over the menu" : "open");
    };
    menu->GetCharacterTab().ShowHealthOverlay = [&] { opened.push_back("health overlay"); };
    ASSERT_TRUE(menu->GetCharacterTab().Button()->Click());
    EXPECT_EQ(ButtonSounds(), 1);
    RunSeconds(0.1f);
    // The overlay comes first, then the page, and the plain "open" proves that the menu was gone
    // by then.
    EXPECT_EQ(opened, (Strings{"health overlay", "open"}));
    EXPECT_FALSE(controller->IsPageDisplayed<UIMainMenu>());
}
