// The campaign loop as a player lives it, with the autopilot on the controls and on the pages:
// a level played to its end, the completion page, the pay, the next campaign position, the save.
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/TrainingDummy.h"

#include "game/level/ActiveRoom.h"
#include "game/level/LevelController.h"
#include "game/level/LevelData.h"
#include "game/level/LevelSave.h"
#include "game/persistence/CurrenciesController.h"
#include "game/persistence/ExperienceController.h"
#include "game/persistence/SaveController.h"
#include "game/startup/GameAutoplay.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIMainMenu.h"

#include <algorithm>
#include <string>
#include <typeindex>

using Kelvarin::LevelSystem::LevelController;

namespace {

bool MenuShown() {
    auto* pages = Kelvarin::UIController::TryInstance();
    return pages != nullptr && pages->IsPageDisplayed<Kelvarin::UIMainMenu>();
}

void FillRoomsWithTargets(Engine::Runtime& runtime) {
    Kelvarin::LevelSystem::ActiveRoom::SetEnemyFactory(Scenario::TrainingDummy::Factory(runtime));
}

}  // namespace

TEST(CampaignScenario, AFreshSaveCompletesLevelOneAndIsPaidItsCoinsAndExperience) {
    Scenario::DataFolder data;
    int coinsReward = 0;
    int xpReward = 0;
    {
        Scenario::Launch game(data.path, /*autoplay=*/true, FillRoomsWithTargets);
        ASSERT_TRUE(game.RunUntil([&] { return game.Said("level LEVEL 1-1 started"); }, 10.0f));
        const auto* level = LevelController::CurrentLevelData();
        ASSERT_NE(level, nullptr);
        coinsReward = level->GetCoinsReward();
        xpReward = level->XPAmount();
        ASSERT_GT(coinsReward, 0);
        ASSERT_GT(xpReward, 0);

        // Every room cleared and left; the pilot then presses continue on the completion page
        // (and on the character suggestion, if one comes) and lands on the menu of level 1-2.
        ASSERT_TRUE(game.RunUntil([&] { return game.Said("level LEVEL 1-1 completed"); }, 240.0f))
            << ::testing::PrintToString(game.progress);
        ASSERT_TRUE(game.RunUntil([] { return MenuShown() && LevelController::IsLevelLoaded(); }, 30.0f));
        EXPECT_EQ(LevelController::GetCurrentAreaText(), "LEVEL 1-2");
        const auto* save = LevelController::GetLevelSave();
        EXPECT_EQ(save->WorldIndex, 0);
        EXPECT_EQ(save->LevelIndex, 1);
        // The training targets drop nothing: the wallet holds exactly the level's designer coins.
        EXPECT_EQ(Kelvarin::CurrenciesController::Get(Kelvarin::LevelSystem::CurrencyType::Coin), coinsReward);
        ASSERT_NE(Kelvarin::ExperienceController::Instance(), nullptr);
        EXPECT_EQ(Kelvarin::ExperienceController::Instance()->ExperiencePoints(), xpReward);
        bool reported = false;
        for (const std::string& line : game.progress) reported |= line.rfind("autoplay LEVEL 1-1: completed", 0) == 0;
        EXPECT_TRUE(reported) << ::testing::PrintToString(game.progress);
    }
    // The completion was saved on the way back to the menu: a restart carries on from there.
    Scenario::Launch again(data.path);
    ASSERT_TRUE(again.RunUntil(MenuShown, 6.0f));
    EXPECT_EQ(LevelController::GetCurrentAreaText(), "LEVEL 1-2");
    EXPECT_EQ(Kelvarin::ExperienceController::Instance()->ExperiencePoints(), xpReward);
    EXPECT_GE(Kelvarin::CurrenciesController::Get(Kelvarin::LevelSystem::CurrencyType::Coin), 0);

    const auto names = Scenario::AnalyticsNames(data.path);
    const std::vector<std::string> end = {"level_end", "level_end_1_1", "level_end_d0"};
    EXPECT_NE(std::search(names.begin(), names.end(), end.begin(), end.end()), names.end());
}

TEST(CampaignScenario, AHopelessFightEndsInADeathARevivedDeathAndAReplayOfTheSameLevel) {
    Scenario::ContentCopy content;
    // Level 1-1's enemies at level 90 hit for 198: the character cannot survive long.
    ASSERT_TRUE(content.Replace("Levels/World_01.json", "\"enemiesLevel\": 1,", "\"enemiesLevel\": 90,"));
    Scenario::DataFolder data;
    Scenario::Launch game(data.path, /*autoplay=*/true, {}, content.root);
    ASSERT_TRUE(game.report.Ok());
    ASSERT_TRUE(game.RunUntil([] { return Kelvarin::UIController::TryInstance() != nullptr; }, 5.0f));
    int failurePages = 0;
    int levelStarts = 0;
    const Engine::Subscription onStart = LevelController::OnLevelStartedEvent.Subscribe([&] { ++levelStarts; });
    const Engine::Subscription onPage =
        Kelvarin::UIController::TryInstance()->OnPageOpenedEvent.Subscribe([&](Kelvarin::UIPage&, std::type_index type) {
            if (type == std::type_index(typeid(Kelvarin::UIGameOver))) ++failurePages;
        });

    // Died, revived from the failure page, died again, replayed: the level starts a second time.
    ASSERT_TRUE(game.RunUntil([&] { return levelStarts >= 2; }, 300.0f)) << ::testing::PrintToString(game.progress);
    EXPECT_EQ(failurePages, 2);
    const auto names = Scenario::AnalyticsNames(data.path);
    EXPECT_EQ(std::count(names.begin(), names.end(), "player_death"), 2);
    EXPECT_EQ(std::count(names.begin(), names.end(), "level_revive"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "level_replay"), 1);
    EXPECT_EQ(LevelController::GetCurrentAreaText(), "LEVEL 1-1");  // the campaign did not move
    EXPECT_EQ(LevelController::GetLevelSave()->LevelIndex, 0);
}

TEST(CampaignScenario, TheAutopilotCompletesWorldOneWithUpgradesBoughtBetweenLevelsAcrossARestart) {
    Scenario::DataFolder data;
    // Plays levels `first`..`last` of world 1; after each the test pays for upgrades and buys
    // them the way the upgrade pages do.
    const auto playLevels = [](Scenario::Launch& game, int first, int last) {
        for (int level = first; level <= last; ++level) {
            const std::string name = "LEVEL 1-" + std::to_string(level);
            ASSERT_TRUE(game.RunUntil([&] { return game.Said("level " + name + " completed"); }, 1200.0f))
                << name << ": " << ::testing::PrintToString(game.progress);
            ASSERT_TRUE(game.RunUntil([] { return MenuShown() && LevelController::IsLevelLoaded(); }, 30.0f)) << name;
            Kelvarin::CurrenciesController::Add(Kelvarin::LevelSystem::CurrencyType::Coin, 1500);
            Kelvarin::GameAutoplay::SpendCoins();
        }
    };
    {
        Scenario::Launch game(data.path, /*autoplay=*/true);
        playLevels(game, 1, 5);
        if (HasFatalFailure()) return;
    }  // quit after the boss of 1-5; the next launch carries on
    Scenario::Launch game(data.path, /*autoplay=*/true);
    ASSERT_TRUE(game.RunUntil(MenuShown, 6.0f));
    EXPECT_EQ(LevelController::GetCurrentAreaText(), "LEVEL 1-6");
    playLevels(game, 6, 10);
    if (HasFatalFailure()) return;
    EXPECT_EQ(LevelController::GetLevelSave()->WorldIndex, 1);
    EXPECT_EQ(LevelController::GetLevelSave()->LevelIndex, 0);
    EXPECT_EQ(LevelController::GetCurrentAreaText(), "LEVEL 2-1");
}
