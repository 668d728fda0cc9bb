// The endless mode through the shipped game: the menu's endless button, waves, the buff choice
// between them, the revivable and the final death, and a run left and resumed after a restart.
#include "tests/scenarios/GameScenario.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/buffs/BufferManager.h"
#include "game/buffs/UIChestReward.h"
#include "game/buffs/UIOpenChestPanel.h"
#include "game/character/CharacterBehaviour.h"
#include "game/enemies/BaseEnemyBehavior.h"
#include "game/level/ActiveRoom.h"
#include "game/level/LevelController.h"
#include "game/level/LevelSave.h"
#include "game/persistence/CurrenciesController.h"
#include "game/persistence/GameData.h"
#include "game/persistence/GlobalSecondTimer.h"
#include "game/persistence/SaveController.h"
#include "game/ui/RewardedVideoButton.h"
#include "game/ui/UIController.h"
#include "game/ui/UIEndlessGameOver.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIMainMenu.h"

#include <fstream>
#include <iterator>

using Kelvarin::CurrenciesController;
using Kelvarin::UIController;
using Kelvarin::Buffer::BufferManager;
using Kelvarin::Buffer::BufferType;
using Kelvarin::LevelSystem::ActiveRoom;
using Kelvarin::LevelSystem::CurrencyType;
using Kelvarin::LevelSystem::LevelController;
using Kelvarin::Strandfire::BaseEnemyBehavior;
using Kelvarin::Strandfire::CharacterBehaviour;
using GameData = Game::GameData::GameData;

namespace {

// Gives null both when there is no UIController and when the page is not the one shown, so it
// serves as a condition to wait on and as a getter. Tests fetch the page through it again after
// each change of page.
template <typename Page>
Page* Displayed() {
    UIController* pages = UIController::TryInstance();
    return pages != nullptr && pages->IsPageDisplayed<Page>() ? pages->GetPage<Page>() : nullptr;
}

bool MenuShown() { return Displayed<Kelvarin::UIMainMenu>() != nullptr; }

// Frames of 1/60 s until `done`, for moments the game's time stands still (the buff choice).
bool FramesUntil(Scenario::Launch& game, const std::function<bool()>& done, int maxFrames = 600) {
    // The condition is checked before each frame and once more after the last, so one that already
    // holds runs no frame at all. The default of 600 frames makes ten seconds at 1/60 s.
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        game.runtime->Frame(1.0f / 60.0f);
    }
    return done();
}

// A player who finished the first world: the endless button is open.
void FinishWorldOne(const std::filesystem::path& data) {
    // This launch ends with the function, before the caller starts its own on the same folder; the
    // progress reaches that next game through the stored save alone.
    Scenario::Launch first(data);
    ASSERT_TRUE(first.RunUntil(MenuShown, 6.0f));
    auto* save = Kelvarin::SaveController::GetSaveObject<Kelvarin::LevelSystem::LevelSave>("level");
    ASSERT_NE(save, nullptr);
    // Both indices count from zero, so world 1 and level 0 are what the game calls LEVEL 2-1, the
    // first level after the finished world.
    save->WorldIndex = 1;
    save->LevelIndex = 0;
    // The fields above are written directly, so the save object has to be told that it changed.
    save->MarkChanged();
}

// Presses the menu's endless button and waits until the run's enemies are in play.
void StartEndless(Scenario::Launch& game) {
    // The ASSERT macros return from the function they stand in and need it to return void, which
    // is why this helper reports through them and not through a result.
    ASSERT_TRUE(game.RunUntil(MenuShown, 6.0f));
    Kelvarin::UIMainMenu* menu = Displayed<Kelvarin::UIMainMenu>();
    ASSERT_NE(menu->EndlessButton(), nullptr);
    ASSERT_TRUE(menu->EndlessButton()->IsInteractable());
    ASSERT_TRUE(menu->EndlessButton()->Click());
    // The click only begins the start, so the wait is for the progress line. The whole list is
    // searched: a line from an earlier endless run in the same launch would match as well, so use
    // this once per launch.
    ASSERT_TRUE(game.RunUntil(
        [&] {
            return std::any_of(game.progress.begin(), game.progress.end(),
                               [](const std::string& line) { return line.starts_with("endless run started"); });
        },
        10.0f))
        << ::testing::PrintToString(game.progress);
    ASSERT_TRUE(LevelController::IsWuJinLevel());
    ASSERT_TRUE(LevelController::IsGameplayActive());
}

// Returns a separate list, so a caller can kill enemies while walking through it even if the
// room's own list of the living changes. Enemies that are not a BaseEnemyBehavior are skipped.
std::vector<BaseEnemyBehavior*> AliveEnemies() {
    std::vector<BaseEnemyBehavior*> alive;
    for (auto* enemy : ActiveRoom::GetAliveEnemies()) {
        if (auto* e = dynamic_cast<BaseEnemyBehavior*>(enemy)) alive.push_back(e);
    }
    return alive;
}

// Ten times the maximum health is meant to kill each enemy with one hit. The point passed along
// lies one unit above and one unit back on z from the enemy, and the vector points forward along
// z.
void KillWave() {
    for (BaseEnemyBehavior* enemy : AliveEnemies()) {
        const Engine::Vector3 at = enemy->GetTransform().Position();
        enemy->TakeDamage(enemy->MaxHealth() * 10.0f, at + Engine::Vector3(0.0f, 1.0f, -1.0f), {0.0f, 0.0f, 1.0f});
    }
}

// The wave's enemies, all alive and of one level.
void ExpectWave(int level) {
    // A wrong count is recorded without stopping, so the levels are still checked; it is also what
    // catches an empty wave, for which the loop has nothing to test. The first wrong level ends
    // the check.
    const std::vector<BaseEnemyBehavior*> alive = AliveEnemies();
    EXPECT_EQ(alive.size(), static_cast<size_t>(LevelController::WuJinWaveSize));
    for (const BaseEnemyBehavior* enemy : alive) ASSERT_EQ(enemy->Level(), level);
}

// Takes the first option that needs no ad.
bool ChooseFreeBuff(Kelvarin::Buffer::UIOpenChestPanel& choice) {
    // An option that is absent, needs an ad or has no button is passed over. If none of the three
    // is left, the panel's close button is clicked instead. The result is false when there is no
    // button to click or the click is refused.
    for (int i = 0; i < 3; ++i) {
        Kelvarin::Buffer::UIChestReward* option = choice.Option(i);
        if (option == nullptr || option->Reward().IsPlayAd() || option->GetMoreButton() == nullptr) continue;
        return option->GetMoreButton()->Click();
    }
    return choice.CloseChestPanel() != nullptr && choice.CloseChestPanel()->Click();
}

// Counts over the whole file, so events of earlier launches on the same folder are included, and a
// missing file gives zero. Tests call it while the game still runs, so it relies on events
// reaching the file as they happen.
int CountEvent(const std::filesystem::path& data, const std::string& name) {
    std::ifstream in(data / "analytics.jsonl");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int count = 0;
    // The quotes belong to the search text, so a name that is merely part of a longer one is not
    // counted.
    const std::string needle = "\"" + name + "\"";
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
    return count;
}

// Coins picked up during an endless run are not in this amount yet; they are added when the run is
// left or finally lost. The tests therefore read it after OnCoinPicked and still expect the full
// sum on top.
int Wallet() { return CurrenciesController::Get(CurrencyType::Coin); }

// Call this only once a level or run has started, since it needs a living instance. A function
// that returns a value cannot use ASSERT, hence the EXPECT.
CharacterBehaviour& Character() {
    CharacterBehaviour* character = CharacterBehaviour::Instance();
    EXPECT_NE(character, nullptr);
    return *character;
}

}  // namespace

TEST(EndlessScenario, AClearedWaveOpensTheChoiceAndTheNextWaveIsOneLevelStronger) {
    Scenario::DataFolder data;
    FinishWorldOne(data.path);
    Scenario::Launch game(data.path);
    StartEndless(game);
    EXPECT_EQ(CountEvent(data.path, "level_start_wujin"), 1);
    // Rounds count from zero and enemy levels from one: round 0 fields level 1 here, and round 1
    // fields level 2 after the choice.
    EXPECT_EQ(LevelController::WuJinRound(), 0);
    ExpectWave(1);
    // The clock has been running since the arena was built.
    EXPECT_GE(LevelController::CurTime(), 1);
    EXPECT_TRUE(Kelvarin::GlobalSecondTimer::IsRunning());
    Kelvarin::UIGame* hud = Displayed<Kelvarin::UIGame>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->TimerFrame()->ActiveSelf());
    EXPECT_EQ(hud->CurrentTimer()->text, LevelController::FormatWuJinTime(LevelController::CurTime()));

    KillWave();
    Kelvarin::Buffer::UIOpenChestPanel* choice = nullptr;
    ASSERT_TRUE(FramesUntil(game, [&] { return (choice = Displayed<Kelvarin::Buffer::UIOpenChestPanel>()) != nullptr; }));
    // The game stands still over the choice, and so do both clocks.
    const int clockAtChoice = LevelController::CurTime();
    // These 120 frames make two seconds, enough for a clock counting whole seconds to move if it
    // were still running.
    for (int i = 0; i < 120; ++i) game.runtime->Frame(1.0f / 60.0f);
    EXPECT_EQ(LevelController::CurTime(), clockAtChoice);

    ASSERT_TRUE(ChooseFreeBuff(*choice));
    ASSERT_TRUE(FramesUntil(game, [] { return Displayed<Kelvarin::Buffer::UIOpenChestPanel>() == nullptr; }));
    EXPECT_EQ(LevelController::WuJinRound(), 1);
    // The dead of wave 1 made room for wave 2, one level stronger, started once its mesh is
    // built; its timer starts over.
    ASSERT_TRUE(game.RunUntil([] { return !LevelController::IsWuJinWaveStarting(); }, 10.0f));
    ExpectWave(2);
    EXPECT_EQ(LevelController::WuJinTimerLoop(), 1);
    // The run's clock must go on from where the choice stopped it; only the wave's timer starts
    // over.
    ASSERT_TRUE(game.RunUntil([&] { return LevelController::CurTime() > clockAtChoice; }, 3.0f));
}

TEST(EndlessScenario, TheFirstDeathOffersTheReviveAndTheRunGoesOn) {
    Scenario::DataFolder data;
    FinishWorldOne(data.path);
    Scenario::Launch game(data.path);
    StartEndless(game);
    CharacterBehaviour& character = Character();
    // The hit is far above the maximum health, yet the first death of a run must leave the
    // character revivable, so the checks below look for a stopped clock and not for a dead
    // character.
    character.TakeDamage(character.MaxHealth() * 10.0f);
    EXPECT_FALSE(CharacterBehaviour::IsDead);  // it stays up for the revive
    EXPECT_FALSE(LevelController::IsFirstDied());
    EXPECT_FALSE(Kelvarin::GlobalSecondTimer::IsRunning());
    const int clockAtDeath = LevelController::CurTime();

    Kelvarin::UIGameOver* over = nullptr;
    ASSERT_TRUE(game.RunUntil([&] { return (over = Displayed<Kelvarin::UIGameOver>()) != nullptr; }, 3.0f));
    EXPECT_EQ(CountEvent(data.path, "player_died_wujin"), 1);
    EXPECT_EQ(LevelController::CurTime(), clockAtDeath);
    ASSERT_TRUE(over->ReviveButtonButton() != nullptr && over->ReviveButtonButton()->GetGameObject().ActiveInHierarchy());
    // This folder has no ad network written into it, so the revive follows the click without a
    // house ad to close.
    ASSERT_TRUE(over->ReviveButtonButton()->Click());

    ASSERT_TRUE(game.RunUntil([] { return Displayed<Kelvarin::UIGame>() != nullptr; }, 3.0f));
    EXPECT_EQ(CountEvent(data.path, "level_revive_wujin"), 1);
    // The reference taken before the death is still used here, because the revive restores the
    // same character instead of making a new one.
    EXPECT_FLOAT_EQ(character.CurrentHealth(), character.MaxHealth());
    EXPECT_TRUE(BufferManager::Instance()->HasBuffer(BufferType::WuDi));
    // Two more seconds on top of the value at death show that the clock both restarted and kept
    // its count. The limit of four leaves room for a second already begun.
    ASSERT_TRUE(game.RunUntil([&] { return LevelController::CurTime() >= clockAtDeath + 2; }, 4.0f));
    EXPECT_TRUE(LevelController::IsGameplayActive());
}

TEST(EndlessScenario, TheFinalDeathPaysTheCoinsShowsTheResultAndForgetsTheStoredRun) {
    Scenario::DataFolder data;
    FinishWorldOne(data.path);
    Scenario::Launch game(data.path);
    // A run stored earlier (left at 10 s): the final death deletes it.
    GameData::wuJinLevelSaveData.SetValue(Kelvarin::LevelSystem::WuJinSaveData{.time = 10, .round = 0, .buffers = {}});
    // The run resumes at 10 s, so its final time is above this best time of 5 and must replace it.
    // Both values have to be stored before the run starts.
    GameData::wuJinBestTime.SetValue(5);
    StartEndless(game);
    LevelController::OnCoinPicked(70);
    const int walletBefore = Wallet();

    CharacterBehaviour& character = Character();
    character.TakeDamage(character.MaxHealth() * 10.0f);  // the revivable death
    Kelvarin::UIGameOver* over = nullptr;
    ASSERT_TRUE(game.RunUntil([&] { return (over = Displayed<Kelvarin::UIGameOver>()) != nullptr; }, 3.0f));
    // Giving up: continue becomes pressable after its delay.
    ASSERT_TRUE(game.RunUntil([&] { return over->ContinueButton()->IsInteractable(); }, 6.0f));
    // Read before the click, because the click ends the run, and this value is what the best time
    // and both timers on the result page are compared with.
    const int runTime = LevelController::CurTime();
    ASSERT_TRUE(over->ContinueButton()->Click());

    Kelvarin::UIEndlessGameOver* result = nullptr;
    ASSERT_TRUE(game.RunUntil([&] { return (result = Displayed<Kelvarin::UIEndlessGameOver>()) != nullptr; }, 3.0f));
    EXPECT_EQ(CountEvent(data.path, "wujin_click_continue"), 1);
    EXPECT_EQ(CountEvent(data.path, "level_fail_wujin"), 1);
    EXPECT_TRUE(CharacterBehaviour::IsDead);
    EXPECT_EQ(Wallet(), walletBefore + 70);
    // A null value means that no run is stored.
    EXPECT_EQ(GameData::wuJinLevelSaveData.Value(), nullptr);
    EXPECT_EQ(GameData::wuJinBestTime.Value(), runTime);
    EXPECT_EQ(result->CurrentTimer()->text, LevelController::FormatWuJinTime(runTime));
    EXPECT_EQ(result->BestTimer()->text, LevelController::FormatWuJinTime(runTime));
    EXPECT_EQ(result->CurrentGetCoin()->text, "+70");
    // The stored round 0 is shown as level 1.
    EXPECT_EQ(result->CurrentLevel()->text, "LEVEL 1");

    // Home: back to the menu, nothing stored, nothing paid twice.
    ASSERT_TRUE(result->BackHome()->Click());
    ASSERT_TRUE(game.RunUntil(MenuShown, 6.0f));
    EXPECT_FALSE(LevelController::IsWuJinLevel());
    EXPECT_EQ(GameData::wuJinLevelSaveData.Value(), nullptr);
    EXPECT_EQ(Wallet(), walletBefore + 70);
}

TEST(EndlessScenario, ARunLeftAtTwoMinutesInWaveFourResumesAfterARestartWithItsBuffsAndItsCoinsPaid) {
    Scenario::DataFolder data;
    FinishWorldOne(data.path);
    int walletAfterLeaving = 0;
    {
        Scenario::Launch game(data.path);
        StartEndless(game);
        // Time and round are set directly instead of being played. Round 4 is the fifth wave,
        // which is why level 5 is expected after the restart.
        LevelController::SetCurTime(120);
        LevelController::SetWuJinRound(4);
        BufferManager::Instance()->ApplyBuffer({.bufferType = BufferType::ShangHaiTiShen, .value = 0.2f, .duration = -1});
        BufferManager::Instance()->ApplyBuffer({.bufferType = BufferType::GongSu, .value = 0.1f, .duration = -1});
        LevelController::OnCoinPicked(40);
        const int walletBefore = Wallet();
        // Pause and exit to the menu.
        Kelvarin::UIGame* hud = Displayed<Kelvarin::UIGame>();
        ASSERT_NE(hud, nullptr);
        hud->OnPauseButtonClicked();
        ASSERT_TRUE(hud->PauseExitButton()->Click());
        EXPECT_EQ(CountEvent(data.path, "wujin_level_exit"), 1);
        // The wait counts frames and not game time, since the game was paused just before.
        ASSERT_TRUE(FramesUntil(game, MenuShown, 600));
        // Both clocks went with the run; its coins are in the wallet.
        EXPECT_FALSE(Kelvarin::GlobalSecondTimer::IsRunning());
        EXPECT_FALSE(LevelController::HasWaveTimer());
        EXPECT_EQ(Wallet(), walletBefore + 40);
        walletAfterLeaving = Wallet();
        const auto* run = GameData::wuJinLevelSaveData.Value();
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->time, 120);
        EXPECT_EQ(run->round, 4);
        EXPECT_EQ(run->buffers.size(), 2u);
    }
    Scenario::Launch game(data.path);
    ASSERT_TRUE(game.RunUntil(MenuShown, 6.0f));
    // Checked before the run is resumed, so it shows that the payment made on leaving was itself
    // saved.
    EXPECT_EQ(Wallet(), walletAfterLeaving);
    StartEndless(game);
    // The lower bound proves that the clock resumed and did not begin at zero; the upper one
    // allows the few seconds that pass before the enemies are in play.
    EXPECT_GE(LevelController::CurTime(), 120);
    EXPECT_LE(LevelController::CurTime(), 125);
    EXPECT_EQ(LevelController::WuJinRound(), 4);
    ExpectWave(5);
    EXPECT_TRUE(BufferManager::Instance()->HasBuffer(BufferType::ShangHaiTiShen));
    EXPECT_TRUE(BufferManager::Instance()->HasBuffer(BufferType::GongSu));
    // The banner announces the wave the run comes back at.
    Kelvarin::UIGame* hud = Displayed<Kelvarin::UIGame>();
    ASSERT_NE(hud, nullptr);
    // The spaces around the number keep 15 or 50 from matching.
    EXPECT_NE(hud->FirstTipText()->text.find(" 5 "), std::string::npos) << hud->FirstTipText()->text;
    EXPECT_EQ(Wallet(), walletAfterLeaving);  // the coins were paid once
}

TEST(EndlessScenario, ARunStillOffersItsReviveAfterACampaignDeathUsedOne) {
    Scenario::DataFolder data;
    FinishWorldOne(data.path);
    Scenario::WriteAdNetwork(data.path);  // each revive plays a rewarded house ad
    Scenario::Launch game(data.path);
    ASSERT_TRUE(game.RunUntil(MenuShown, 6.0f));
    // A campaign level lost with its revive used, then left for the menu.
    Displayed<Kelvarin::UIMainMenu>()->PlayButton();
    ASSERT_TRUE(game.RunUntil([] { return Displayed<Kelvarin::UIGame>() != nullptr; }, 6.0f));
    ASSERT_TRUE(game.RunUntil([&] { return game.Said("level LEVEL 2-1 started"); }, 6.0f))
        << ::testing::PrintToString(game.progress);
    Character().TakeDamage(Character().MaxHealth() * 10.0f);
    Kelvarin::UIGameOver* campaignOver = nullptr;
    ASSERT_TRUE(game.RunUntil([&] { return (campaignOver = Displayed<Kelvarin::UIGameOver>()) != nullptr; }, 3.0f));
    ASSERT_TRUE(campaignOver->ReviveButtonButton()->Click());
    ASSERT_TRUE(Scenario::CloseHouseAd(game));
    ASSERT_TRUE(game.RunUntil([] { return Displayed<Kelvarin::UIGame>() != nullptr; }, 3.0f));
    // Makes sure that the campaign really used up a revive; without that the endless part below
    // would prove nothing.
    ASSERT_GT(campaignOver->CountRevive(), 0);
    game.RunSeconds(1.0f);
    Kelvarin::UIGame* hud = Displayed<Kelvarin::UIGame>();
    ASSERT_NE(hud, nullptr);
    // The exit handler is called directly here, without opening the pause first.
    hud->OnPauseExitButtonClicked();
    ASSERT_TRUE(FramesUntil(game, MenuShown, 600));

    StartEndless(game);
    CharacterBehaviour& character = Character();
    character.TakeDamage(character.MaxHealth() * 10.0f);
    Kelvarin::UIGameOver* over = nullptr;
    ASSERT_TRUE(game.RunUntil([&] { return (over = Displayed<Kelvarin::UIGameOver>()) != nullptr; }, 3.0f));
    // The campaign's revive count must not carry over into the run, or the button would be hidden
    // at this first death.
    ASSERT_TRUE(over->ReviveButtonButton()->GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(over->ReviveButtonButton()->Click());
    ASSERT_TRUE(Scenario::CloseHouseAd(game));
    ASSERT_TRUE(game.RunUntil([] { return Displayed<Kelvarin::UIGame>() != nullptr; }, 3.0f));
    EXPECT_FLOAT_EQ(character.CurrentHealth(), character.MaxHealth());
}

TEST(EndlessScenario, AGameClosedDuringARunKeepsTheRunAndPaysItsCoinsOnce) {
    Scenario::DataFolder data;
    FinishWorldOne(data.path);
    int walletAtClose = 0;
    {
        Scenario::Launch game(data.path);
        StartEndless(game);
        LevelController::SetCurTime(50);
        LevelController::SetWuJinRound(2);
        LevelController::OnCoinPicked(25);
        // The 25 coins are still with the run and not in the wallet, so they are added by hand to
        // get the amount expected after closing.
        walletAtClose = Wallet() + 25;
    }  // the window closed: the platform pauses the game first
    Scenario::Launch game(data.path);
    ASSERT_TRUE(game.RunUntil(MenuShown, 6.0f));
    EXPECT_EQ(Wallet(), walletAtClose);
    const auto* run = GameData::wuJinLevelSaveData.Value();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->time, 50);
    EXPECT_EQ(run->round, 2);
    StartEndless(game);
    EXPECT_EQ(LevelController::WuJinRound(), 2);
    // The resumed run begins with nothing collected. If it brought the 25 coins back, they would
    // be paid a second time when it ends.
    EXPECT_EQ(LevelController::LastLevelMoneyCollected(), 0);
    EXPECT_EQ(Wallet(), walletAtClose);
}
