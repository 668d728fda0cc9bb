/*
 * Checks the game-over page from the character's death to the moment the page is left: which
 * button is offered, which ad calls go out, and which link a revive or a replay ends in. The
 * fixture fills the page's static links with lambdas that write to a journal, and the tests
 * compare that journal with the recorded ad calls and analytics events. Much depends on the revive
 * counter, which carries over from one showing of the page to the next within a run and goes back
 * to zero on a replay. Time is advanced by hand, so each wait is matched to the page's fades.
 */
#include "game/ui/UIGameOver.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/RewardedVideoButton.h"
#include "tests/game/ui/EndScreensTestWorld.h"

#include <fmt/format.h>

namespace {

using namespace EndScreensTest;
using Kelvarin::UIGameOver;
using Kelvarin::UIGamepadButtonTag;

// The game-over page with links that write every call into the journal; `endless` is the level's mode.
class GameOverTest : public EndScreensWorld {
public:
    UIGameOver* page = nullptr;
    bool endless = false;
    Engine::Event<> coinsChanged;

    GameOverTest() {
        Kelvarin::UIGameOverLinks& links = UIGameOver::Links();
        // The lambda reads the fixture's flag on each call, so a test can switch between classic
        // and endless after the page has been built.
        links.IsWuJinLevel = [this] { return endless; };
        links.OnRevive = [this] { Note("OnRevive"); };
        links.OnWuJinRevive = [this] { Note("OnWuJinRevive"); };
        // The game controller's replay hides the page, as the real one does.
        links.OnReplayLevel = [this] {
            Note("OnReplayLevel");
            controller->HidePage<UIGameOver>();
        };
        links.TriggerFinalDeath = [this] { Note("TriggerFinalDeath"); };
        links.CloseWudi = [this] { Note("CloseWudi"); };
        // The buffer is flattened to type, value and duration, with the type as its number, so
        // "AddBuffer 0 3 3" stands for type 0, value 3 and duration 3.
        links.AddBuffer = [this](const Kelvarin::Buffer::PlayerBuffer& buffer) {
            Note(fmt::format("AddBuffer {} {} {}", static_cast<int>(buffer.bufferType), buffer.value, buffer.duration));
        };
        links.GetRevivePrice = [] { return Kelvarin::LevelSystem::CurrencyPrice{{}, 200}; };
        // The currency type is ignored: whatever currency is asked for, the callback lands on
        // coinsChanged, which a test raises by hand to play a change of balance.
        links.SubscribeCurrencyChanged = [this](Kelvarin::LevelSystem::CurrencyType, std::function<void()> changed) {
            return coinsChanged.Subscribe(std::move(changed));
        };
    }

    void Build() { page = LoadPage<UIGameOver>("GameOver.json"); }

    // The character died: the page shows (the HUD's gamepad group was live until then).
    void Die() {
        // Switching the Game group on first gives the page something to switch off; otherwise a
        // check that this group is no longer live would pass without the page doing anything.
        Kelvarin::UIGamepadButton::EnableTag(UIGamepadButtonTag::Game);
        controller->ShowPage<UIGameOver>();
    }
    [[nodiscard]] bool Shows(Engine::Component* part) const { return part->GetGameObject().ActiveInHierarchy(); }
    // This and Home() return the button's object, because the tests ask which of the two is
    // switched on. Both go through page, which is null until Build().
    [[nodiscard]] Engine::GameObject& Revive() const { return page->ReviveButton()->GetGameObject(); }
    [[nodiscard]] Engine::GameObject& Home() const { return page->HomeButton()->GetGameObject(); }
};

}  // namespace

TEST_F(GameOverTest, FirstDeathOffersTheReviveAndAsksForTheBannerAgainInsteadOfAnInterstitial) {
    ServeAds();
    Build();
    Die();
    EXPECT_TRUE(Revive().ActiveSelf());
    EXPECT_FALSE(Home().ActiveSelf());
    EXPECT_FALSE(page->RequestErrorTip()->ActiveSelf());
    EXPECT_EQ(AdCalls(), (Strings{"HiddenBanner"}));
    RunSeconds(0.25f);
    // The recorded ad calls pile up until Forget(), so the second list repeats the first entry.
    // The banner is hidden at the moment of showing and requested again within the next 0.25 s.
    EXPECT_EQ(AdCalls(), (Strings{"HiddenBanner", "ShowBanner"}));
    EXPECT_EQ(page->State(), Kelvarin::UIPageState::Shown);
    EXPECT_TRUE(TagLive(UIGamepadButtonTag::GameOver));
    EXPECT_FALSE(TagLive(UIGamepadButtonTag::Game));
    EXPECT_EQ(page->ReviveButton()->CurrencyPrice().price, 200) << "the designer's price is shown, never charged";
}

TEST_F(GameOverTest, ContinueTakesPressesOnlyOnceTapToContinueHasFadedIn) {
    Build();
    Die();
    Engine::Button& continueButton = *page->ContinueButton();
    RunSeconds(0.6f);
    EXPECT_NEAR(page->ContentCanvasGroup()->alpha, 1.0f, 1e-4f) << "content fades in over 0.4 s after 0.1 s";
    // The waits add up to 0.6 + 2.8 = 3.4 s, which falls inside the fade of the text: its alpha is
    // strictly between 0 and 1 and the click is refused. After 0.15 s more the alpha is 1 and the
    // same click is accepted.
    RunSeconds(2.8f);  // 3.4 s
    EXPECT_FALSE(continueButton.Click());
    EXPECT_GT(page->TapToContinueText()->color.a, 0.0f);
    EXPECT_LT(page->TapToContinueText()->color.a, 1.0f);
    EXPECT_TRUE(journal.empty());
    RunSeconds(0.15f);  // 3.55 s
    EXPECT_FLOAT_EQ(page->TapToContinueText()->color.a, 1.0f);
    EXPECT_TRUE(continueButton.Click());
    EXPECT_EQ(journal.front(), "OnReplayLevel");
}

TEST_F(GameOverTest, ReviveOutcomesByModeAndAdAnswer) {
    struct Case {
        bool endless;
        bool adSucceeds;
        const char* scene;
        Strings journal;
        bool errorTip;
    };
    // In classic mode the ad's answer decides between a revive and a replay. In endless mode both
    // answers lead to the revive and its buffer, so the last two rows differ in the answer alone.
    // A refused classic ad calls the replay link without the CloseWudi that Replay() adds.
    const Case cases[] = {
        {false, true, "ShowRewardAd Revival", {"OnRevive", "AddBuffer 0 3 3"}, false},
        {false, false, "ShowRewardAd Revival", {"OnReplayLevel"}, true},
        {true, true, "ShowRewardAd WuJin_Revival", {"OnWuJinRevive", "AddBuffer 0 3 3"}, false},
        {true, false, "ShowRewardAd WuJin_Revival", {"OnWuJinRevive", "AddBuffer 0 3 3"}, false},
    };
    ServeAds();
    Build();
    for (const Case& c : cases) {
        const std::string label = fmt::format("endless {}, ad {}", c.endless, c.adSucceeds);
        endless = c.endless;
        network->rewardSucceeds = c.adSucceeds;
        // The previous case used up the revive. Without this reset the next death would count as a
        // later one of the same run and offer home instead of the revive button.
        page->ResetCountRevive();
        Die();
        RunSeconds(0.5f);
        // Showing the page has already recorded banner calls. They are dropped here so that the
        // first ad call after the click is the reward request.
        Forget();
        const int sounds = ButtonSounds();
        ASSERT_TRUE(page->ReviveButtonButton()->Click()) << label;
        EXPECT_EQ(ButtonSounds(), sounds + 1) << label;
        ASSERT_FALSE(AdCalls().empty()) << label;
        // Just the first call is compared, because more can follow: a refused classic ad replays
        // the level, which hides the page and with it the banner.
        EXPECT_EQ(AdCalls().front(), c.scene) << label;
        EXPECT_EQ(journal, c.journal) << label;
        EXPECT_EQ(page->CountRevive(), 1) << label << ": an attempt counts, whatever the ad answered";
        EXPECT_EQ(page->RequestErrorTip()->ActiveSelf(), c.errorTip) << label;
        if (c.errorTip) {
            // The tip's own flag is read, so the check holds although the replay link has already
            // sent the page away. It is still on after 2.9 s and off after 3.1 s.
            RunSeconds(2.9f);
            EXPECT_TRUE(page->RequestErrorTip()->ActiveSelf()) << label;
            RunSeconds(0.2f);
            EXPECT_FALSE(page->RequestErrorTip()->ActiveSelf()) << label << ": the message shows for 3 s";
        }
        controller->HidePage<UIGameOver>();
        // Hiding takes time as well. The wait lets the page reach Hidden before the next case
        // shows it again.
        RunSeconds(0.5f);
    }
}

TEST_F(GameOverTest, OneRevivePerRunTheSecondDeathShowsHomeAndAnInterstitialUntilAReplay) {
    ServeAds();
    Build();
    Die();
    RunSeconds(0.5f);
    ASSERT_TRUE(page->ReviveButtonButton()->Click());  // ads are answered with success: revived
    EXPECT_EQ(journal.front(), "OnRevive");
    controller->HidePage<UIGameOver>();
    RunSeconds(0.5f);

    Forget();
    // The counter still stands at 1 from the first revive, and hiding the page did not clear it.
    // This is why home replaces the revive button and an interstitial is requested instead of the
    // banner.
    Die();  // second death of the same run
    EXPECT_FALSE(Revive().ActiveSelf());
    EXPECT_TRUE(Home().ActiveSelf());
    EXPECT_EQ(AdCalls(), (Strings{"ShowInterAd ClassicGameOverFailed"}));
    // The wait of 3.6 s goes past the fade of the tap-to-continue text, which is complete by 3.55
    // s.
    RunSeconds(3.6f);
    ASSERT_TRUE(page->HomeButton()->Click());
    EXPECT_EQ(journal, (Strings{"OnReplayLevel", "CloseWudi"}));
    EXPECT_EQ(page->CountRevive(), 0) << "a replay starts a new run";
    RunSeconds(0.5f);

    Die();  // the replayed level: the revive is offered again
    EXPECT_TRUE(Revive().ActiveSelf());
    EXPECT_FALSE(Home().ActiveSelf());
}

TEST_F(GameOverTest, ReplayReportsByModeAndLeavesTheCounterAtZero) {
    struct Case {
        bool endless;
        Strings journal;
        const char* event;
        int sounds;
    };
    const Case cases[] = {
        {false, {"OnReplayLevel", "CloseWudi"}, UIGameOver::LevelReplayEvent, 1},
        {true, {"TriggerFinalDeath", "CloseWudi"}, UIGameOver::WuJinClickContinueEvent, 0},
    };
    Build();
    for (const Case& c : cases) {
        endless = c.endless;
        Die();
        RunSeconds(0.5f);
        // Ads are not served in this test, so the revive is called directly instead of through its
        // button. Whatever it writes down is dropped by Forget() before the replay is measured.
        page->Revive(false);
        controller->HidePage<UIGameOver>();
        RunSeconds(0.5f);
        Die();
        RunSeconds(3.6f);
        Forget();
        const int sounds = ButtonSounds();
        page->Replay();
        EXPECT_EQ(journal, c.journal) << c.event;
        EXPECT_EQ(sink->events, (Strings{c.event}));
        EXPECT_EQ(ButtonSounds(), sounds + c.sounds) << c.event;
        EXPECT_EQ(page->CountRevive(), 0) << c.event;
        RunSeconds(0.5f);
        // In endless mode the links just take notes and none of them hides the page, so the page
        // has to leave by itself. In classic mode the replay link hides it.
        EXPECT_EQ(page->State(), Kelvarin::UIPageState::Hidden) << c.event << ": the page is left either way";
    }
}

TEST_F(GameOverTest, HideFadesTheContentAndDarkensTheBackgroundBeforeReportingClosed) {
    ServeAds();
    Build();
    Die();
    RunSeconds(1.0f);
    Forget();
    controller->HidePage<UIGameOver>();
    EXPECT_EQ(AdCalls(), (Strings{"HiddenBanner"}));
    EXPECT_FALSE(TagLive(UIGamepadButtonTag::GameOver));
    // The content is gone after 0.25 s, yet the page still counts as Hiding. It becomes Hidden
    // within the next 0.1 s, with the background left black until another show turns it white.
    RunSeconds(0.25f);
    EXPECT_NEAR(page->ContentCanvasGroup()->alpha, 0.0f, 1e-4f);
    EXPECT_EQ(page->State(), Kelvarin::UIPageState::Hiding);
    RunSeconds(0.1f);
    EXPECT_EQ(page->State(), Kelvarin::UIPageState::Hidden);
    EXPECT_EQ(page->GetDotsBackground().backgroundImage.Get()->color, Engine::Color::Black());

    Die();
    EXPECT_EQ(page->GetDotsBackground().backgroundImage.Get()->color, Engine::Color::White())
        << "the next show draws the dots again";
}

TEST_F(GameOverTest, ReviveButtonRedrawsOnCurrencyChangesUntilClearedAndNotWhileAdsAreOff) {
    ServeAds();
    Build();
    Kelvarin::RewardedVideoButton& button = *page->ReviveButton();
    EXPECT_TRUE(button.IsInitialised());
    EXPECT_TRUE(button.AdsContentObject()->ActiveSelf());
    EXPECT_EQ(button.BackgroundImage()->sprite, "rounded");
    // The button has been drawn before this point, so later checks compare with this count and not
    // with zero.
    const int drawn = button.Redraws();
    coinsChanged.Raise();
    EXPECT_EQ(button.Redraws(), drawn + 1);
    ads->SetSkipAd(true);
    coinsChanged.Raise();
    EXPECT_EQ(button.Redraws(), drawn + 1) << "ads switched off: no redraw";
    // Ads go back on before Clear(); otherwise a missing redraw afterwards could be put down to
    // the ad switch instead of the lost subscription.
    ads->SetSkipAd(false);

    button.Clear();
    EXPECT_FALSE(button.IsInitialised());
    EXPECT_FALSE(button.GetGameObject().ActiveSelf());
    coinsChanged.Raise();
    EXPECT_EQ(button.Redraws(), drawn + 1) << "cleared: unsubscribed";
    // Clear() also switched the object off. It is switched on again so that a click without effect
    // shows that the listeners were removed, and not merely that the button was inactive.
    button.GetGameObject().SetActive(true);
    Forget();
    button.GetButton()->Click();
    EXPECT_TRUE(AdCalls().empty()) << "cleared: the click listeners are gone";
    EXPECT_TRUE(journal.empty());
}
