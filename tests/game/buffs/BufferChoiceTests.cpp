/*
 * Drives the buff choice page from opening to outcome and checks what it does to the game around
 * it. Options come either from a real draw through ShowBufferSelect or from a fixed list through
 * ShowOptions; a click then passes through the choice controller, which grants the buff at once or
 * waits for a rewarded ad. Time matters throughout: the page needs about a third of a second to
 * pop up before it stops the game, and about as long to disappear. Tests therefore run the runtime
 * for half a second between steps that depend on a settled page. The last tests cover the endless
 * mode, where outcomes also steer the wave timer and a saved run brings its buffs back.
 */
#include "game/buffs/BufferChoiceController.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/buffs/UIChestReward.h"
#include "game/buffs/UIOpenChestPanel.h"
#include "game/persistence/GameData.h"
#include "tests/game/buffs/BuffTestWorld.h"

namespace {

using namespace BuffTest;
using Kelvarin::LevelSystem::LevelController;

class BufferChoiceTest : public BuffWorld {
public:
    RecordingRounds rounds;

    // The choice with these options (instead of a draw) and the standard handlers.
    void ShowOptions(std::vector<ChestReward> options) {
        // The zeros ask for the character's and the gun's own numbers, 100 and 10 here. The
        // handlers are assigned by hand because this path goes around ShowBufferSelect.
        page->ShowInit(options, 0, 0);
        page->onClickReward = [](const ChestReward& option) { BufferChoiceController::ClickReward(option); };
        page->onClose = [] { BufferChoiceController::OnCloseReward(); };
    }
    // An offer carries the whole multiplier, unlike Grant, which takes the increment: picking this
    // one leaves GetBufferValue at 1.2, the same as Grant with 0.2.
    static ChestReward Free() { return ChestReward::FromOffer(PlayerBuffer{.bufferType = BufferType::GongSu, .value = 1.2f}); }
    // A factor of 1.5 marks a strong offer, so picking it goes through a rewarded ad.
    static ChestReward Paid() { return ChestReward::FromOffer(PlayerBuffer{.bufferType = BufferType::HpTiShen, .value = 1.5f}); }
    static ChestReward Seconds() { return ChestReward::FromOffer(PlayerBuffer{.bufferType = BufferType::WuDi, .value = 8.0f}); }
    bool ClickOption(int index) { return page->Option(index)->GetMoreButton()->Click(); }
    [[nodiscard]] float TimeScale() const { return runtime.GetTime().timeScale; }
    [[nodiscard]] bool PageDrawn() const { return page->GetCanvas()->IsEnabled(); }
};

// ----------------------------------------------------------------------------------------- page

TEST_F(BufferChoiceTest, ThePageShowsTheDrawAndStopsTheGameOnceItHasPoppedUp) {
    ServeAds();
    // Leaves the list of ad calls empty, so the comparisons below see just what the page itself
    // asks for.
    Forget();
    BufferChoiceController::ShowBufferSelect();
    ASSERT_TRUE(page->ChestStatus());
    EXPECT_TRUE(PageDrawn());
    EXPECT_TRUE(controller->IsPageDisplayed<UIOpenChestPanel>());
    EXPECT_EQ(AdCalls(), (Strings{"HiddenBanner"}));
    for (int i = 0; i < UIOpenChestPanel::OptionsCount; ++i) {
        const UIChestReward& option = *page->Option(i);
        EXPECT_EQ(option.Describes()->text, option.Reward().Describes());
        EXPECT_EQ(option.AdIcon()->ActiveSelf(), option.Reward().IsPlayAd());
        // The page's icons are indexed by the numeric value of the buff type, so their order must
        // match the enum.
        const auto& icon = page->RewardIcons()[static_cast<size_t>(option.Reward().GetBufferType())];
        ASSERT_TRUE(icon) << "the shipped page has an icon for every type";
        EXPECT_EQ(option.Icon()->sprite, icon->sprite);
        EXPECT_EQ(option.Icon()->color, icon->color);
    }
    // Opening the page writes these numbers with a leading space; an update after a grant writes
    // them without one, as the next test shows.
    EXPECT_EQ(page->HpText()->text, " 100");
    EXPECT_EQ(page->AtkText()->text, " 10");
    EXPECT_EQ(page->InvincibleText()->text, "3s Invincible");
    // The game still runs here. It stops between 0.25 s and 0.35 s after opening, after the banner
    // is back.
    EXPECT_EQ(TimeScale(), 1.0f);

    RunSeconds(0.25f);
    EXPECT_EQ(AdCalls(), (Strings{"HiddenBanner", "ShowBanner"}));
    EXPECT_EQ(TimeScale(), 1.0f);
    RunSeconds(0.1f);
    EXPECT_EQ(TimeScale(), 0.0f);

    // A second request while it shows keeps the first options.
    const std::string first = page->Option(0)->Describes()->text;
    // ShowInit is ignored while the page is up. Otherwise a second trigger would swap the options
    // under the player's finger.
    page->ShowInit({Seconds(), Seconds(), Seconds()}, 0, 0);
    EXPECT_EQ(page->Option(0)->Describes()->text, first);
    page->Hide();
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(BufferChoiceTest, TheNumbersOfTheCallerReplaceTheCharactersAndGrantsKeepThemCurrent) {
    // 250 replaces the character's health, while the 0 for attack falls back to the gun's first
    // damage number, 10.
    page->ShowInit({Free(), Free(), Free()}, 250, 0);
    EXPECT_EQ(page->HpText()->text, " 250");
    EXPECT_EQ(page->AtkText()->text, " 10");
    manager->ApplyBuffer(Grant(BufferType::ShangHaiTiShen, 0.5f));
    // 10 x (1 + 0.5) = 15: the open page follows the grant without being shown again.
    EXPECT_EQ(page->AtkText()->text, "15");
}

// ------------------------------------------------------------------------------------- outcomes

TEST_F(BufferChoiceTest, AFreeOptionGrantsItselfAndThreeSecondsOfInvincibility) {
    ShowOptions({Seconds(), Free(), Paid()});
    // Long enough for the pop-up to finish and stop the game, so the time scale of 1 checked below
    // proves that the choice started it again.
    RunSeconds(0.5f);
    ASSERT_TRUE(ClickOption(1));
    EXPECT_EQ(Events("select_GongSu_buffer"), 1);
    EXPECT_FLOAT_EQ(manager->GetBufferValue(BufferType::GongSu), 1.2f);
    EXPECT_FLOAT_EQ(gun->FireRateBeiLv(), 1.2f);
    // The clicked option was GongSu, so this entry can come only from the bonus that goes with a
    // choice, not from the unpicked 8 s offer.
    ASSERT_TRUE(Entry(BufferType::WuDi));
    EXPECT_EQ(Entry(BufferType::WuDi)->duration, 3);
    EXPECT_EQ(openWudi, 1);
    EXPECT_FALSE(page->ChestStatus());
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(page->Option(0)->IsListening()) << "the options take no clicks once the page hides";
    RunSeconds(0.3f);
    EXPECT_FALSE(PageDrawn());
    EXPECT_FALSE(controller->IsPageDisplayed<UIOpenChestPanel>());

    // The invincibility reads 2, 1 and ends at the third tick.
    Strings shown;
    // Whatever the runs above gathered towards the countdown is short of a second, so each
    // Ticks(1) still takes exactly one off: 3 becomes 2, then 1, then the entry ends.
    for (int tick = 0; tick < 3; ++tick) {
        Ticks(1);
        shown.push_back(HudInvincible());
    }
    EXPECT_EQ(shown, (Strings{"2", "1", "hidden"}));
    EXPECT_EQ(closeWudi, 1);
}

TEST_F(BufferChoiceTest, AnAdOptionIsGrantedOnlyWhenTheAdSucceeds) {
    ServeAds();
    ShowOptions({Seconds(), Free(), Paid()});
    RunSeconds(0.5f);
    Forget();
    ASSERT_TRUE(ClickOption(2));
    EXPECT_EQ(AdCalls(), (Strings{"ShowRewardAd GetBuffer"}));
    EXPECT_EQ(Events("select_HpTiShen_buffer"), 1);
    // 100 x 1.5: the network answers inside the click, so the grant is in force when Click
    // returns.
    EXPECT_FLOAT_EQ(character->MaxHealth(), 150.0f);
    EXPECT_EQ(Entry(BufferType::WuDi)->duration, 3);
    EXPECT_FALSE(page->RequestErrorTip()->ActiveSelf());

    // A failed ad grants nothing, not even the invincibility, and says so for 3 s over the game.
    manager->OnEnterGame();
    network->rewardSucceeds = false;
    // Lets the earlier page finish hiding, as ShowInit does nothing on a page that still shows.
    RunSeconds(0.5f);
    ShowOptions({Paid(), Paid(), Paid()});
    RunSeconds(0.5f);
    ASSERT_TRUE(ClickOption(0));
    EXPECT_TRUE(manager->GetAllBuffer().empty());
    EXPECT_FALSE(page->ChestStatus()) << "the page closes all the same";
    EXPECT_EQ(TimeScale(), 1.0f);
    RunSeconds(0.5f);
    EXPECT_FALSE(PageDrawn());
    Engine::GameObject* tip = page->RequestErrorTip();
    // ActiveInHierarchy also needs the parents to be active, so the notice has to hang outside
    // what the page switches off.
    EXPECT_TRUE(tip->ActiveInHierarchy()) << "the notice does not go with the page";
    RunSeconds(2.3f);  // 2.8 s
    EXPECT_TRUE(tip->ActiveInHierarchy());
    // 0.5 + 2.3 + 0.3 = 3.1 s since the failure, just past the 3 s.
    RunSeconds(0.3f);
    EXPECT_FALSE(tip->ActiveSelf());
}

TEST_F(BufferChoiceTest, ClosingGrantsOnlyTheInvincibility) {
    ShowOptions({Seconds(), Free(), Paid()});
    RunSeconds(0.5f);
    ASSERT_TRUE(page->CloseChestPanel()->Click());
    EXPECT_EQ(Events("close_buffer"), 1);
    // A single entry rules out that one of the three options came along with the invincibility.
    ASSERT_EQ(manager->GetAllBuffer().size(), 1u);
    EXPECT_EQ(Entry(BufferType::WuDi)->duration, 3);
    EXPECT_FALSE(page->ChestStatus());
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(BufferChoiceTest, AChoiceBeforeThePopUpHasGrownInLeavesTheGameRunning) {
    ShowOptions({Seconds(), Free(), Paid()});
    // The stop is still pending at 0.1 s, so the click has to cancel it.
    RunSeconds(0.1f);
    ASSERT_TRUE(ClickOption(0));
    // Well past the moment the stop was due; had it survived the choice, the scale would now be 0
    // with no page left to restore it.
    RunSeconds(1.0f);
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(BufferChoiceTest, WhileAnAdIsAwaitedTheOtherButtonsDoNothing) {
    DeferAds();
    ShowOptions({Paid(), Free(), Free()});
    RunSeconds(0.5f);
    ASSERT_TRUE(ClickOption(0));
    EXPECT_TRUE(page->ChestStatus()) << "the page waits for the ad with the game stopped";
    EXPECT_EQ(TimeScale(), 0.0f);
    // Click returns true because the button still listens. It is the handler that ignores it,
    // which the empty table and the missing analytics events show.
    EXPECT_TRUE(ClickOption(1));
    EXPECT_TRUE(page->CloseChestPanel()->Click());
    EXPECT_TRUE(manager->GetAllBuffer().empty());
    // Runs the stored callback on the spot, so the grant, the bonus and the closing are done when
    // it returns.
    deferred->Answer(true);
    EXPECT_FLOAT_EQ(manager->GetBufferValue(BufferType::HpTiShen), 1.5f);
    EXPECT_EQ(Entry(BufferType::WuDi)->duration, 3) << "one invincibility, from the ad's answer";
    EXPECT_EQ(Events("select_GongSu_buffer"), 0);
    EXPECT_EQ(Events("close_buffer"), 0);
    EXPECT_EQ(deferred->calls.size(), 1u);
}

// -------------------------------------------------------------------------------- endless rounds

TEST_F(BufferChoiceTest, InAnEndlessLevelEveryOutcomeStartsTheNextRound) {
    ServeAds();
    LevelController::SetWuJinLevel(true);
    // Starts from 4 so that a round counted up can be told from one that was reset.
    LevelController::SetWuJinRound(4);
    BufferChoiceController::SetWuJinRounds(&rounds);
    struct Case {
        const char* outcome;
        bool adSucceeds;
        Strings calls;
    };
    // Picking an option ends in StartTimer even when the ad fails, while closing ends in
    // ResumeWaveTimer. Each outcome adds one batch of enemies.
    const Case cases[] = {
        {"free option", true, {"PauseWaveTimer", "AddRandomEnemy(1)", "StartTimer"}},
        {"ad option", false, {"PauseWaveTimer", "AddRandomEnemy(1)", "StartTimer"}},
        {"close", true, {"PauseWaveTimer", "AddRandomEnemy(1)", "ResumeWaveTimer"}},
    };
    int round = 4;
    for (const Case& c : cases) {
        rounds.calls.clear();
        network->rewardSucceeds = c.adSucceeds;
        BufferChoiceController::ShowBufferSelect();
        RunSeconds(0.5f);
        // The shipped list's strong offer is the one that costs an ad; the other two are free.
        int adOption = -1;
        int freeOption = -1;
        // The conditional yields one of the two variables to assign to. With two free options,
        // freeOption ends on the later one.
        for (int i = 0; i < UIOpenChestPanel::OptionsCount; ++i) {
            (page->Option(i)->Reward().IsPlayAd() ? adOption : freeOption) = i;
        }
        ASSERT_GE(adOption, 0);
        ASSERT_GE(freeOption, 0);
        const std::string outcome = c.outcome;
        bool clicked = false;
        if (outcome == "free option") clicked = ClickOption(freeOption);
        if (outcome == "ad option") clicked = ClickOption(adOption);
        if (outcome == "close") clicked = page->CloseChestPanel()->Click();
        ASSERT_TRUE(clicked) << c.outcome;
        EXPECT_EQ(rounds.calls, c.calls) << c.outcome;
        // The macro evaluates its arguments once, so the expected round goes 5, 6, 7 over the
        // three cases.
        EXPECT_EQ(LevelController::WuJinRound(), ++round) << c.outcome;
        // Gives the page time to hide, or the next ShowBufferSelect would meet a page that still
        // shows.
        RunSeconds(0.5f);
    }
}

TEST_F(BufferChoiceTest, AnEndlessRunResumesWithTheBuffsItSaved) {
    BufferChoiceController::ConnectLevelHooks(LevelController::Hooks());
    Kelvarin::LevelSystem::WuJinSaveData run;
    // Saved entries hold increments, so 0.2 comes back as a factor of 1.2.
    run.buffers = {Grant(BufferType::GongSu, 0.2f), Grant(BufferType::WuDi, 5.0f, 5)};
    Game::GameData::GameData::wuJinLevelSaveData.SetValue(run);
    LevelController::Hooks().RecoverBuffer();
    EXPECT_FLOAT_EQ(manager->GetBufferValue(BufferType::GongSu), 1.2f);
    EXPECT_EQ(Entry(BufferType::WuDi)->duration, 5);

    // Empties the table, so buffs from the first recovery cannot be mistaken for a result of the
    // second.
    manager->OnEnterGame();
    Game::GameData::GameData::wuJinLevelSaveData.SetValue(std::nullopt);
    LevelController::Hooks().RecoverBuffer();
    EXPECT_TRUE(manager->GetAllBuffer().empty()) << "no saved run, nothing to bring back";
}

}  // namespace
