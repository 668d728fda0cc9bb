// The characters page, the weapon page, their panels, the overlay and the power read-out, built from
// the shipped layouts over a small progression world.
#include "tests/game/ui/UpgradePagesTestWorld.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ui/CharacterPanelUI.h"
#include "game/ui/UIGamepadNavigator.h"
#include "game/ui/WeaponPanelUI.h"

namespace {

using namespace UpgradePagesTest;
using Kelvarin::CharacterPanelUI;
using Kelvarin::OverlayUI;
using Kelvarin::UIGeneralPowerIndicator;
using Kelvarin::WeaponPanelUI;

// Builds the pages for every test and gives short access to the panels. The panel helpers
// dereference what the page returns, so they may be used only for types that are in the roster or
// weapon list.
class UpgradePagesTest : public PagesWorld {
protected:
    void SetUp() override {
        PagesWorld::SetUp();
        // Build uses fatal assertions, which end Build but not its caller. The wrapper stops the
        // set-up as well, so no test runs on pages that failed to load.
        ASSERT_NO_FATAL_FAILURE(Build());
    }
    CharacterPanelUI& CharacterPanel(CharacterType type) { return *characterPage->GetPanel(type); }
    WeaponPanelUI& WeaponPanel(WeaponType type) { return *weaponPage->GetPanel(type); }
    // Takes the parents into account, so an active object under an inactive one counts as hidden,
    // and so does a null pointer. It also holds for panels of a page that has not been opened,
    // which lets many tests skip the opening.
    [[nodiscard]] static bool Shown(const Engine::GameObject* object) { return object != nullptr && object->ActiveInHierarchy(); }
    [[nodiscard]] const Kelvarin::UpgradePanelLook& Look() const { return characterPage->Look(); }
};

TEST_F(UpgradePagesTest, PanelsFollowTheRosterOrderAndDrawLockedAndUnlockedCharacters) {
    // The fixture lists the roster as 03, 01, 02, so finding 01 first and 03 last shows that the
    // panels were sorted by required level.
    ASSERT_EQ(characterPage->ItemPanels().size(), 3u);
    EXPECT_EQ(characterPage->ItemPanels()[0].Get()->ItemKey(), CharacterType::Character_01);
    EXPECT_EQ(characterPage->ItemPanels()[2].Get()->ItemKey(), CharacterType::Character_03);
    EXPECT_EQ(characterPage->ItemPanels()[1].Get()->PanelRectTransform()->AnchoredPosition().x,
              Kelvarin::UIUpgradesPageCore::PanelX(1));

    // Requires level 3 while the player is at 1. A locked panel shows the level it needs in place
    // of the power.
    CharacterPanelUI& locked = CharacterPanel(CharacterType::Character_02);
    EXPECT_TRUE(Shown(locked.LockedStateObject()));
    EXPECT_EQ(locked.LockedStateText()->text, "LEVEL 3");
    EXPECT_FALSE(Shown(locked.PowerObject()));
    EXPECT_TRUE(locked.StoredIsLocked());

    CharacterPanelUI& rook = CharacterPanel(CharacterType::Character_01);
    EXPECT_FALSE(Shown(rook.LockedStateObject()));
    EXPECT_EQ(rook.TitleText()->text, "Character_01");
    EXPECT_EQ(rook.PowerText()->text, "60");
    EXPECT_EQ(rook.LitStars(), 1);  // stage 0 of two
    // Four upgrades mean three steps between them. Nothing has been bought yet, so the first step
    // still has the inactive colour.
    ASSERT_EQ(rook.StepImages().size(), 3u);
    EXPECT_EQ(rook.StepImages()[0].Get()->color, Look().upgradeStateUnactiveColor);
    EXPECT_TRUE(rook.IsSelectionShown());
    EXPECT_FALSE(locked.IsSelectionShown());
}

// The buy button's look and what a press does, with the wallet short, exact and ample.
TEST_F(UpgradePagesTest, TheCharacterBuyButtonIsActiveOnlyWhenAffordableAndAPressBuysAtExactlyThePrice) {
    CharacterPanelUI& rook = CharacterPanel(CharacterType::Character_01);
    struct Case {
        int coins;
        bool active;
    };
    for (const Case c : {Case{99, false}, Case{100, true}, Case{500, true}}) {
        SCOPED_TRACE(c.coins);
        SetCoins(c.coins);  // the page watches the wallet only while shown: redraw by hand
        rook.RedrawUpgradeButton();
        EXPECT_EQ(rook.BuyButtonImage()->color, c.active ? Look().buyButtonActive.color : Look().buyButtonDisabled.color);
        EXPECT_EQ(rook.IsNextUpgradeCanBePurchased(), c.active);
        EXPECT_EQ(rook.PriceText()->text, "100");
    }

    // The button takes the click even when the price cannot be paid, since just its look changes.
    // The refusal happens in the handler, so the coins and the upgrade index have to stay as they
    // were.
    SetCoins(99);
    ASSERT_TRUE(rook.BuyButton()->Click());
    EXPECT_EQ(Coins(), 99);
    EXPECT_EQ(rook.GetCharacter()->GetCurrentUpgradeIndex(), 0);

    // Exactly the price is enough: 100 - 100 leaves 0, and the index moves from 0 to 1. The texts
    // and colours below are checked without a redraw by hand, so the purchase has to refresh the
    // panel itself.
    SetCoins(100);
    ASSERT_TRUE(rook.BuyButton()->Click());
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(rook.GetCharacter()->GetCurrentUpgradeIndex(), 1);
    EXPECT_TRUE(Tracked("upgrade_character_Character_01"));
    EXPECT_EQ(upgradeEffects, 1);  // the look stays: burst and bounce on the model in play
    EXPECT_EQ(rook.PowerText()->text, "90");
    EXPECT_EQ(rook.StepImages()[0].Get()->color, Look().upgradeStateActiveColor);
    // The next upgrade changes the stage: offered as an evolution, bought without the burst.
    EXPECT_EQ(rook.BuyButtonText()->text, "EVOLVE");
    SetCoins(100);
    ASSERT_TRUE(rook.BuyButton()->Click());
    EXPECT_EQ(upgradeEffects, 1);
    EXPECT_EQ(rook.LitStars(), 2);
    EXPECT_EQ(rook.BuyButtonText()->text, "UPGRADE");
}

TEST_F(UpgradePagesTest, AMaxedCharacterShowsTheMaxMarkNoBuyButtonAndIsNoActionForTheTab) {
    CharacterPanelUI& rook = CharacterPanel(CharacterType::Character_01);
    // Index 3 is the last of the four upgrades. The level is set on the character directly and not
    // through the panel, so the panel is redrawn by hand.
    rook.GetCharacter()->SetUpgradeLevel(3);
    rook.Redraw();
    // Ample coins rule out the price as the reason why nothing is on offer.
    SetCoins(100000);
    EXPECT_TRUE(Shown(rook.MaxObject()));
    EXPECT_FALSE(Shown(&rook.BuyButton()->GetGameObject()));
    for (const auto& step : rook.StepImages()) EXPECT_EQ(step.Get()->color, Look().upgradeStateActiveColor);
    EXPECT_FALSE(rook.IsNextUpgradeCanBePurchased());
    EXPECT_FALSE(characterPage->IsAnyActionAvailable());
    // The hidden button cannot be pressed, so the handler is called directly to show that it
    // refuses a purchase past the last upgrade.
    rook.OnUpgradeButtonClicked();
    EXPECT_EQ(Coins(), 100000);
}

TEST_F(UpgradePagesTest, ANewlyUnlockedCharacterIsAnnouncedOnceWhileThePageBlocksItsButtons) {
    // With no coins no upgrade is affordable, so the action reported further down can come only
    // from the newly opened character.
    SetCoins(0);
    EXPECT_FALSE(characterPage->IsAnyActionAvailable());
    experienceLevel = 3;  // Character_02 opens
    // The panel still remembers being locked while the level now opens it, and this difference
    // marks the character as new. Once the announcement has played, the mark is gone and the tab
    // has no reason left to call for attention.
    EXPECT_TRUE(CharacterPanel(CharacterType::Character_02).IsNewCharacterOpened());
    EXPECT_TRUE(characterPage->IsAnyActionAvailable());

    ASSERT_TRUE(controller->ShowPage<Kelvarin::UICharactersPanel>());
    RunSeconds(0.7f);  // the panels have grown in; the announcement plays
    EXPECT_TRUE(characterPage->IsControlBlocked());
    SetCoins(1000);
    // Calls the handler directly with enough coins for the price of 100, so the block is the one
    // thing that can stop the purchase.
    CharacterPanel(CharacterType::Character_01).OnUpgradeButtonClicked();
    EXPECT_EQ(Coins(), 1000) << "a blocked page takes no purchase";
    RunSeconds(1.0f);
    EXPECT_FALSE(characterPage->IsControlBlocked());
    EXPECT_FALSE(CharacterPanel(CharacterType::Character_02).IsNewCharacterOpened());
    EXPECT_FALSE(Shown(CharacterPanel(CharacterType::Character_02).LockedStateObject()));

    // The 1000 coins would make upgrades affordable and count as an action of their own, so they
    // are taken away before the last check.
    SetCoins(0);
    EXPECT_FALSE(characterPage->IsAnyActionAvailable());
}

TEST_F(UpgradePagesTest, SelectingACharacterMovesTheMarkAndALockedOneCannotBeSelected) {
    experienceLevel = 3;
    // The panel was drawn while the character was locked and has to be redrawn after the level is
    // raised.
    CharacterPanel(CharacterType::Character_02).Redraw();
    CharacterPanel(CharacterType::Character_02).SelectButton()->Click();
    EXPECT_EQ(CharactersController::SelectedCharacter()->Type(), CharacterType::Character_02);
    EXPECT_TRUE(CharacterPanel(CharacterType::Character_02).IsSelectionShown());
    EXPECT_FALSE(CharacterPanel(CharacterType::Character_01).IsSelectionShown());
    // Character_03 needs level 5 and the player is at 3, so the press must leave the earlier
    // selection in place.
    CharacterPanel(CharacterType::Character_03).SelectButton()->Click();
    EXPECT_EQ(CharactersController::SelectedCharacter()->Type(), CharacterType::Character_02);
}

TEST_F(UpgradePagesTest, ShowingSlidesTheBackgroundUpGrowsThePanelsScrollsToTheSelectionAndReportsAfterNineTenths) {
    experienceLevel = 5;
    CharactersController::SelectCharacter(CharacterType::Character_03);
    Engine::RectTransform* background = characterPage->BackgroundPanel();
    // Read before the page is shown, because showing moves the panel 1500 units down at once and
    // slides it back up to this place.
    const Engine::Vector2 rest = background->AnchoredPosition();
    ASSERT_TRUE(controller->ShowPage<Kelvarin::UICharactersPanel>());
    EXPECT_EQ(background->AnchoredPosition(), rest - Engine::Vector2(0.0f, 1500.0f));
    // The selected character is the third panel, index 2. The strip jumps to it in the same call,
    // before a frame has run, so the panels grow at their final scroll position.
    EXPECT_EQ(characterPage->ScrollView()->ContentX(), -(Kelvarin::UIUpgradesPageCore::PanelX(2) - 415.0f - 50.0f));
    for (const auto& panel : characterPage->ItemPanels()) EXPECT_EQ(panel.Get()->GetTransform().LocalScale().x, 0.0f);
    EXPECT_EQ(menuBackgrounds, 1);
    EXPECT_TRUE(OverlayUI::Indicator()->GetGameObject().ActiveSelf());

    RunSeconds(0.4f);
    EXPECT_NEAR(background->AnchoredPosition().y, rest.y, 0.01f);
    // The selected panel started at 0.2 s, the others at 0.3 s.
    EXPECT_GT(characterPage->GetPanel(CharacterType::Character_03)->GetTransform().LocalScale().x,
              characterPage->GetPanel(CharacterType::Character_01)->GetTransform().LocalScale().x);
    // At 0.4 s the background has arrived, but the page still counts as opening. The next 0.55 s
    // ends at 0.95 s, just past the 0.9 s at which it reports itself shown.
    EXPECT_EQ(characterPage->State(), Kelvarin::UIPageState::Showing);
    RunSeconds(0.55f);
    EXPECT_EQ(characterPage->State(), Kelvarin::UIPageState::Shown);
    for (const auto& panel : characterPage->ItemPanels()) EXPECT_NEAR(panel.Get()->GetTransform().LocalScale().x, 1.0f, 1e-4f);

    // Set to false first, so the true below can come from nothing but the hide. It makes the main
    // menu skip its curtain fade when it is shown next.
    Kelvarin::UIMainMenu::DontFadeRevealNextTime = false;
    controller->HidePage<Kelvarin::UICharactersPanel>();
    EXPECT_TRUE(Kelvarin::UIMainMenu::DontFadeRevealNextTime);
    RunSeconds(0.4f);
    EXPECT_FALSE(characterPage->IsPageDisplayed());
    EXPECT_FALSE(OverlayUI::Indicator()->GetGameObject().ActiveSelf());
}

TEST_F(UpgradePagesTest, TheGamepadShouldersSelectTheNeighbouringUnlockedItemSkippingLockedOnes) {
    experienceLevel = 5;
    Open<Kelvarin::UICharactersPanel>();
    RunSeconds(1.0f);  // both newly unlocked characters announced
    Engine::InputSystem& input = Engine::InputSystem::Get(runtime);
    // Holds the button for one frame and leaves it up for one. The release matters because the
    // test uses the same button again, and that has to count as a new press.
    const auto press = [&](Engine::GamepadButton button) {
        input.InjectGamepadButton(button, true);
        RunSeconds(PageTest::FrameSeconds);
        input.InjectGamepadButton(button, false);
        RunSeconds(PageTest::FrameSeconds);
    };
    // The selection starts on Character_01, so its right neighbour is the second panel.
    press(Engine::GamepadButton::RightShoulder);
    EXPECT_EQ(CharactersController::SelectedCharacter()->Type(), CharacterType::Character_02);
    // Scrolled to the second panel (the strip's spring has moved it a little since).
    EXPECT_NEAR(characterPage->ScrollView()->ContentX(), -(Kelvarin::UIUpgradesPageCore::PanelX(1) - 415.0f - 50.0f), 30.0f);
    experienceLevel = 1;  // Character_02 and _03 lock again: the left neighbour is the only one
    press(Engine::GamepadButton::LeftShoulder);
    EXPECT_EQ(CharactersController::SelectedCharacter()->Type(), CharacterType::Character_01);
    press(Engine::GamepadButton::LeftShoulder);  // nothing further left
    EXPECT_EQ(CharactersController::SelectedCharacter()->Type(), CharacterType::Character_01);
    press(Engine::GamepadButton::RightShoulder);  // both on the right are locked
    EXPECT_EQ(CharactersController::SelectedCharacter()->Type(), CharacterType::Character_01);
}

TEST_F(UpgradePagesTest, WhileAPageIsOpenItsBuyAndCloseButtonsAreWhatTheGamepadReaches) {
    // The navigator sits on the controller's object and so serves all pages. What it reaches
    // therefore has to change as pages open and close.
    auto* navigator = controller->GetGameObject().GetComponent<Kelvarin::UIGamepadNavigator>();
    ASSERT_NE(navigator, nullptr);
    const auto reaches = [&](const Engine::Button* button) {
        // The list is kept in a local, so that both ends of the search belong to the same vector.
        // The entries are gamepad wrappers, so the button inside is compared.
        const std::vector<Kelvarin::UIGamepadButton*> reachable = navigator->Reachable();
        return std::any_of(reachable.begin(), reachable.end(),
                           [&](const Kelvarin::UIGamepadButton* b) { return b->GetButton() == button; });
    };
    // Enough for the selected Minigun's next stage, which costs 100, so its buy button can be
    // used.
    SetCoins(100);
    Open<Kelvarin::UIWeaponPage>();
    EXPECT_TRUE(reaches(weaponPage->SelectedBuyButton()));
    EXPECT_TRUE(reaches(weaponPage->CloseButton()));
    EXPECT_FALSE(reaches(characterPage->CloseButton()));
    // B is back: the page closes as its close button does.
    Engine::InputSystem::Get(runtime).InjectGamepadButton(Engine::GamepadButton::East, true);
    RunSeconds(0.5f);
    EXPECT_FALSE(weaponPage->IsPageDisplayed());
    EXPECT_FALSE(reaches(weaponPage->CloseButton()));
}

TEST_F(UpgradePagesTest, WeaponPanelsShowCardsWhileLockedThenLevelPriceAndFinallyMaxedOut) {
    WeaponPanelUI& shotgun = WeaponPanel(WeaponType::Shotgun);
    // Two cards of the five needed give the text "2/5" and a fill of 2 / 5 = 0.4. The panel is not
    // redrawn by hand here, so it has to follow the card count itself.
    WeaponsController::AddCard(WeaponType::Shotgun, 2);
    EXPECT_TRUE(Shown(shotgun.LockedStateObject()));
    EXPECT_EQ(shotgun.CardsAmountText()->text, "2/5");
    EXPECT_FLOAT_EQ(shotgun.CardsFillImage()->fillAmount, 0.4f);
    EXPECT_FALSE(Shown(&shotgun.LevelText()->GetGameObject()));

    WeaponPanelUI& minigun = WeaponPanel(WeaponType::Minigun);
    EXPECT_EQ(minigun.LevelText()->text, "LEVEL 1");
    EXPECT_EQ(minigun.PriceText()->text, "100");
    EXPECT_EQ(minigun.PowerText()->text, "50");
    EXPECT_TRUE(minigun.IsSelectionShown());
    EXPECT_FALSE(Shown(minigun.MaxObject()));

    // Pays for exactly two stages at 100 each, which takes the gun from level 1 to 3, the end of
    // its track.
    SetCoins(200);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(minigun.BuyButton()->Click());
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(minigun.Upgrade()->UpgradeLevel(), 3);
    EXPECT_TRUE(Tracked("weapon_upgrade_Minigun"));
    EXPECT_EQ(minigun.BuyButtonText()->text, "MAXED OUT");
    EXPECT_FALSE(Shown(&minigun.PriceText()->GetGameObject()));
    EXPECT_TRUE(Shown(minigun.MaxObject()));
    EXPECT_FALSE(weaponPage->IsAnyActionAvailable());
    SetCoins(1000);
    // Goes straight to the handler with coins to spare: at the last level it must take no money.
    minigun.UpgradeButton();
    EXPECT_EQ(Coins(), 1000);
}

TEST_F(UpgradePagesTest, TheWeaponPageOpensTheOverlayInAttackModeAndTakesAnUnlockedWeaponInHand) {
    // The overlay is hidden first, so finding its canvas enabled afterwards is the work of the
    // weapon page.
    OverlayUI::HideOverlay();
    Open<Kelvarin::UIWeaponPage>();
    EXPECT_TRUE(OverlayUI::Canvas()->IsEnabled());
    EXPECT_FALSE(OverlayUI::Indicator()->IsShowingHealth());
    WeaponPanel(WeaponType::Shotgun).SelectButton()->Click();  // locked
    EXPECT_EQ(WeaponsController::SelectedWeaponIndex(), 0);
    // The cards alone are not the whole step: the update check that follows turns the full set of
    // five into an unlocked weapon, and only then does the press select index 1.
    WeaponsController::AddCard(WeaponType::Shotgun, 5);
    WeaponsController::CheckWeaponUpdateState();
    WeaponPanel(WeaponType::Shotgun).SelectButton()->Click();
    EXPECT_EQ(WeaponsController::SelectedWeaponIndex(), 1);
    EXPECT_TRUE(WeaponPanel(WeaponType::Shotgun).IsSelectionShown());
    EXPECT_FALSE(WeaponPanel(WeaponType::Minigun).IsSelectionShown());
}

TEST_F(UpgradePagesTest, ShowOverlayTakesHealthOnlyForHpAndAttackForAnythingElse) {
    struct Case {
        const char* type;
        bool health;
    };
    // The comparison is exact and minds the case: "HP" and the empty string both fall through to
    // attack.
    for (const Case c : {Case{"hp", true}, Case{"atk", false}, Case{"HP", false}, Case{"", false}}) {
        SCOPED_TRACE(c.type);
        // Hides the overlay in each round, so that an enabled canvas cannot be left over from the
        // round before.
        OverlayUI::HideOverlay();
        EXPECT_FALSE(OverlayUI::Canvas()->IsEnabled());
        OverlayUI::ShowOverlay(c.type);
        EXPECT_TRUE(OverlayUI::Canvas()->IsEnabled());
        UIGeneralPowerIndicator* readOut = OverlayUI::Indicator();
        EXPECT_EQ(readOut->IsShowingHealth(), c.health);
        EXPECT_EQ(readOut->HpText()->GetGameObject().ActiveSelf(), c.health);
        EXPECT_EQ(readOut->AtkText()->GetGameObject().ActiveSelf(), !c.health);
    }
}

TEST_F(UpgradePagesTest, AHighlightedUpdateWaitsHalfASecondThenShowsTheArrowUntilThePulseEnds) {
    UIGeneralPowerIndicator* readOut = OverlayUI::Indicator();
    readOut->ShowImmediately();
    EXPECT_EQ(readOut->Group()->alpha, 1.0f);
    EXPECT_EQ(readOut->HpText()->text, " 85");
    EXPECT_EQ(readOut->AtkText()->text, " 10");
    CharacterPanel(CharacterType::Character_01).GetCharacter()->SetUpgradeLevel(2);  // 85 + 15 x 2
    readOut->UpdateText(true);
    // 0.4 s and then 0.2 s more stand on either side of the half second wait. Until it ends the
    // old number stays up, so the text and the arrow change together.
    RunSeconds(0.4f);
    EXPECT_EQ(readOut->HpText()->text, " 85");
    EXPECT_FALSE(readOut->Arrow()->ActiveSelf());
    RunSeconds(0.2f);
    EXPECT_EQ(readOut->HpText()->text, " 115");
    EXPECT_TRUE(readOut->Arrow()->ActiveSelf());
    RunSeconds(0.5f);  // swelling
    EXPECT_GT(readOut->HpText()->GetTransform().LocalScale().x, 1.2f);
    // Now 1.7 s after the update: the pulse has ended, the arrow is off and the text is back at
    // its normal size.
    RunSeconds(0.6f);
    EXPECT_FALSE(readOut->Arrow()->ActiveSelf());
    EXPECT_NEAR(readOut->HpText()->GetTransform().LocalScale().x, 1.0f, 1e-4f);

    Engine::LogCapture log;
    readOut->Hide();
    EXPECT_TRUE(log.Contains("hide"));
    // Hiding takes a moment, and the object is switched off at its end, so the check comes after
    // the wait.
    RunSeconds(0.4f);
    EXPECT_FALSE(readOut->GetGameObject().ActiveSelf());
}

}  // namespace
