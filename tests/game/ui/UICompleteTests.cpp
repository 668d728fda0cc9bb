/*
 * Drives the level completion page through its whole life: data in, opening animation, cards, the
 * continue button and closing. Each test loads the page with Build, fills and shows it with
 * Complete, then advances time in frames and reads the widgets between the animation's steps.
 * Button effects arrive as journal lines through the links, and ad requests arrive in the scripted
 * network if the test has called ServeAds. Many checks come in pairs, one just before a moment and
 * one just after, so they depend on the animation's exact timing.
 */
#include "game/ui/UIComplete.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/DroppedCardPanel.h"
#include "tests/game/ui/EndScreensTestWorld.h"

#include <fmt/format.h>

#include <map>

namespace {

using namespace EndScreensTest;
using Kelvarin::DroppedCardInfo;
using Kelvarin::UIComplete;
using Kelvarin::UIGamepadButtonTag;
using Kelvarin::Strandfire::WeaponType;

// The completion page with the curtain, links that write into the journal and a roster of two weapons:
// a minigun 3 cards short of its 10 and a shotgun with 12 of 10.
class CompleteTest : public EndScreensWorld {
public:
    // Null until Build has run.
    UIComplete* page = nullptr;
    // The last two numbers are the cards owned and the cards needed. The tests also read the
    // expected colours from here.
    std::map<WeaponType, DroppedCardInfo> roster{
        {WeaponType::Minigun, {"Minigun", "minigun_icon", "Rare", Engine::Color(0.2f, 0.4f, 1.0f), Engine::Color(0.6f, 0.8f, 1.0f), 7, 10}},
        {WeaponType::Shotgun, {"Shotgun", "shotgun_icon", "Epic", Engine::Color(0.6f, 0.2f, 0.9f), Engine::Color(0.9f, 0.7f, 1.0f), 12, 10}},
    };

    CompleteTest() {
        Kelvarin::UICompleteLinks& links = UIComplete::Links();
        links.OnLevelCompleteClosed = [this] { Note("OnLevelCompleteClosed"); };
        links.CloseWudi = [this] { Note("CloseWudi"); };
        // Looks the weapon up with find, because operator[] would add an empty entry for an
        // unknown one. A weapon outside the roster gives no info.
        links.Cards.GetCardInfo = [this](WeaponType type) -> std::optional<DroppedCardInfo> {
            const auto found = roster.find(type);
            if (found == roster.end()) return std::nullopt;
            return found->second;
        };
        links.Cards.SelectWeapon = [this](WeaponType type) { Note(fmt::format("SelectWeapon {}", static_cast<int>(type))); };
    }

    // Hides MenuWorld::Build: the base constructor has already loaded the page controller and the
    // curtain, so only the completion page is added and `menu` stays null.
    void Build() {
        page = LoadPage<UIComplete>("Complete.json");
        ASSERT_NE(page, nullptr);
        page->SetBlackFade(curtain);
    }
    // The data is set before the page is shown. The Game tag is switched on first, as during a
    // level, so that a test can see the page switch it off.
    void Complete(int money, int experience, std::vector<WeaponType> cards) {
        page->SetData(2, 3, money, experience, std::move(cards));
        Kelvarin::UIGamepadButton::EnableTag(UIGamepadButtonTag::Game);
        controller->ShowPage<UIComplete>();
    }
    [[nodiscard]] float PanelHeight() const { return page->PanelRectTransform()->SizeDelta().y; }
};

}  // namespace

// Pads to two digits and never cuts: 7 becomes "+07", while 1234 keeps its four digits.
TEST(CompletePlusText, AtLeastTwoDigitsWithAPlus) {
    struct Case {
        int value;
        const char* text;
    };
    for (const Case& c : {Case{0, "+00"}, Case{7, "+07"}, Case{42, "+42"}, Case{1234, "+1234"}})
        EXPECT_EQ(UIComplete::PlusText(c.value), c.text) << c.value;
}

// Runs three results through the same page, so it also shows that each count starts again from "0"
// and keeps nothing of the result before.
TEST_F(CompleteTest, CoinsAndExperienceCountUpToTheirTotals) {
    struct Case {
        int money;
        int experience;
        const char* moneyText;
        const char* experienceText;
    };
    const Case cases[] = {{7, 15, "+07", "+15"}, {1234, 250, "+1234", "+250"}, {0, 0, "+00", "+00"}};
    Build();
    for (const Case& c : cases) {
        // Set directly, the label shows the bare number without padding or plus; the counted text
        // further down has both.
        page->UpdateExperienceLabel(c.experience);
        EXPECT_EQ(page->ExperienceGainedText()->text, std::to_string(c.experience));
        Complete(c.money, c.experience, {});
        EXPECT_EQ(page->MoneyGainedText()->text, "0") << c.money;
        RunSeconds(0.4f);  // money halfway, experience a quarter
        // A total of 0 has no value strictly between start and end, so the halfway check is left
        // to the large amount. substr(1) takes off the plus sign.
        if (c.money >= 100) {
            const int shown = std::stoi(page->MoneyGainedText()->text.substr(1));
            EXPECT_GT(shown, 0) << "counts up, not jumps";
            EXPECT_LT(shown, c.money);
        }
        RunSeconds(0.4f);
        EXPECT_EQ(page->MoneyGainedText()->text, c.moneyText);
        EXPECT_EQ(page->ExperienceGainedText()->text, c.experienceText);
        // The hide needs 0.4 s for the curtain, so half a second brings the page to rest before
        // the next case shows it.
        controller->HidePage<UIComplete>();
        RunSeconds(0.5f);
    }
}

TEST_F(CompleteTest, WithoutCardsThePageOpensAfterPointSevenSecondsAtItsSmallSize) {
    ServeAds();
    Build();
    Complete(7, 15, {});
    EXPECT_EQ(page->LevelText()->text, "LEVEL 2-3");
    // Both calls are there before any frame has run, because the scripted network reports the
    // interstitial as finished inside the request itself.
    EXPECT_EQ(AdCalls(), (Strings{"ShowInterAd ClassicPassLevel", "HiddenBanner"}))
        << "the interstitial's end hides the banner";
    EXPECT_FALSE(TagLive(UIGamepadButtonTag::Game));
    EXPECT_FLOAT_EQ(PanelHeight(), UIComplete::PanelClosedHeight);
    RunSeconds(0.25f);
    EXPECT_EQ(AdCalls().back(), "ShowBanner") << "and asks for it again 0.2 s later";
    // The checks at 0.65 s and 0.75 s enclose the opening at 0.7 s. The Complete tag goes live
    // with the Shown state, not with the start of the show.
    RunSeconds(0.4f);  // 0.65 s
    EXPECT_EQ(page->State(), Kelvarin::UIPageState::Showing);
    EXPECT_FALSE(TagLive(UIGamepadButtonTag::Complete));
    RunSeconds(0.1f);  // 0.75 s
    EXPECT_EQ(page->State(), Kelvarin::UIPageState::Shown);
    EXPECT_TRUE(TagLive(UIGamepadButtonTag::Complete));
    EXPECT_TRUE(page->ShownCards().empty());
    EXPECT_FLOAT_EQ(PanelHeight(), UIComplete::PanelClosedHeight);
    EXPECT_NEAR(page->PanelContentCanvasGroup()->alpha, 1.0f, 1e-4f);
    EXPECT_EQ(page->GetDotsBackground().backgroundImage.Get()->color, Engine::Color::White());
}

TEST_F(CompleteTest, RepeatedCardsShowOncePerTypeInFirstSeenOrderAndThePanelGrows) {
    Build();
    Complete(50, 20, {WeaponType::Minigun, WeaponType::Shotgun, WeaponType::Minigun});
    // Three dropped cards give two panels: the second minigun adds none and does not change the
    // order.
    ASSERT_EQ(page->ShownCards().size(), 2u);
    Kelvarin::DroppedCardPanel& minigun = *page->ShownCards()[0];
    Kelvarin::DroppedCardPanel& shotgun = *page->ShownCards()[1];
    EXPECT_EQ(minigun.WeaponType(), WeaponType::Minigun);
    EXPECT_EQ(shotgun.WeaponType(), WeaponType::Shotgun);
    EXPECT_EQ(minigun.TitleText()->text, "Minigun");
    EXPECT_EQ(minigun.RarityText()->text, "Rare");
    EXPECT_EQ(minigun.RarityText()->color, roster[WeaponType::Minigun].rarityTextColor);
    EXPECT_EQ(minigun.WeaponBackgroundImage()->color, roster[WeaponType::Minigun].rarityMainColor);
    EXPECT_EQ(minigun.WeaponPreviewImage()->sprite, "minigun_icon");
    EXPECT_FALSE(minigun.NewRibbonObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(minigun.GetCanvasGroup()->alpha, 0.0f);

    // 0.5 s lies between the two fade starts, so the first card is partly visible while the second
    // is still at 0.
    RunSeconds(0.5f);
    EXPECT_NEAR(PanelHeight(), UIComplete::PanelOpenHeight, 0.5f) << "the panel grows over 0.4 s";
    EXPECT_GT(minigun.GetCanvasGroup()->alpha, 0.0f) << "the first card fades in from 0.45 s";
    EXPECT_FLOAT_EQ(shotgun.GetCanvasGroup()->alpha, 0.0f) << "the second from 0.55 s";
    RunSeconds(0.55f);  // 1.05 s
    EXPECT_EQ(page->State(), Kelvarin::UIPageState::Showing);
    RunSeconds(0.1f);  // 1.15 s
    EXPECT_EQ(page->State(), Kelvarin::UIPageState::Shown) << "opened 1.1 s after the show with cards";

    // The text gives the real count, but the bar stops at full: 7 of 10 fills 0.7, and 12 of 10
    // fills 1.0 instead of 1.2.
    RunSeconds(0.6f);
    EXPECT_EQ(minigun.ProgressFillbarText()->text, "7/10");
    EXPECT_NEAR(minigun.ProgressFillbarImage()->fillAmount, 0.7f, 1e-4f);
    EXPECT_EQ(shotgun.ProgressFillbarText()->text, "12/10");
    EXPECT_NEAR(shotgun.ProgressFillbarImage()->fillAmount, 1.0f, 1e-4f);
    RunSeconds(0.6f);
    EXPECT_TRUE(minigun.ProgressFillbarObject()->ActiveSelf()) << "short of the unlock: the bar stays";
    EXPECT_FALSE(minigun.ProgressEquipButtonObject()->ActiveSelf());
    EXPECT_FALSE(shotgun.ProgressFillbarObject()->ActiveSelf()) << "enough cards: the bar makes way";
    ASSERT_TRUE(shotgun.ProgressEquipButtonObject()->ActiveSelf());

    // Equipping must add one button sound, note one weapon choice and replace the button with the
    // equipped mark.
    const int sounds = ButtonSounds();
    ASSERT_TRUE(shotgun.EquipButton()->Click());
    EXPECT_EQ(journal, (Strings{fmt::format("SelectWeapon {}", static_cast<int>(WeaponType::Shotgun))}));
    EXPECT_FALSE(shotgun.ProgressEquipButtonObject()->ActiveSelf());
    EXPECT_TRUE(shotgun.ProgressEquipedObject()->ActiveSelf());
    EXPECT_EQ(ButtonSounds(), sounds + 1);

    // The next completion starts over: the cards went back to the pool and the panel is small again.
    controller->HidePage<UIComplete>();
    RunSeconds(0.5f);
    Complete(10, 5, {WeaponType::Shotgun});
    ASSERT_EQ(page->ShownCards().size(), 1u);
    EXPECT_EQ(page->ShownCards()[0]->WeaponType(), WeaponType::Shotgun);
    EXPECT_FLOAT_EQ(PanelHeight(), UIComplete::PanelClosedHeight);
    // Pooled panels stay in the container as inactive children, so the active ones are counted
    // instead of using ChildCount.
    int activeCards = 0;
    const Engine::Transform& container = *page->CardsContainer();
    for (int i = 0; i < container.ChildCount(); ++i) activeCards += container.GetChild(i).GetGameObject().ActiveSelf();
    EXPECT_EQ(activeCards, 1);
}

TEST_F(CompleteTest, ContinueClosesTheLevelAndTheHideWaitsForTheCurtain) {
    ServeAds();
    Build();
    Complete(7, 15, {});
    RunSeconds(1.0f);
    // Drops the ad calls made while the page opened, so the lists below hold only what the tap and
    // the hide cause.
    Forget();
    const int sounds = ButtonSounds();
    ASSERT_TRUE(page->GetContinueButton()->Click());
    EXPECT_EQ(ButtonSounds(), sounds + 1);
    EXPECT_EQ(journal, (Strings{"OnLevelCompleteClosed", "CloseWudi"}));

    // The test hides the page itself, because the links only write into the journal. The banner
    // and the Complete tag must go at once, without waiting for the curtain.
    controller->HidePage<UIComplete>();
    EXPECT_EQ(AdCalls(), (Strings{"HiddenBanner"}));
    EXPECT_FALSE(TagLive(UIGamepadButtonTag::Complete));
    RunSeconds(0.3f);
    // Whether the button accepts this tap does not matter, so the result is ignored; the journal
    // must simply stay as it was.
    EXPECT_EQ(page->State(), Kelvarin::UIPageState::Hiding) << "the curtain takes 0.4 s to cover the screen";
    (void)page->GetContinueButton()->Click();  // a second tap while it closes closes nothing more
    EXPECT_EQ(journal, (Strings{"OnLevelCompleteClosed", "CloseWudi"}));
    // 0.45 s in all, just past the 0.4 s that the curtain needs.
    RunSeconds(0.15f);
    EXPECT_EQ(page->State(), Kelvarin::UIPageState::Hidden);
    EXPECT_FALSE(curtain->GetGameObject().ActiveSelf()) << "the curtain is switched off after its fade";
}
