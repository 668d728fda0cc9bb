// Whole-game runs on the shipped content: start-up, menu, a level through its rooms, restarts.
#include "tests/scenarios/GameScenario.h"

#include "game/level/ActiveRoom.h"
#include "game/level/LevelController.h"
#include "game/level/LevelSave.h"
#include "game/persistence/SaveController.h"
#include "game/startup/GameController.h"
#include "game/startup/GameLoading.h"
#include "game/ui/UIController.h"
#include "game/ui/UIMainMenu.h"

using Kelvarin::LevelSystem::LevelController;

namespace {

bool MenuShown() {
    auto* pages = Kelvarin::UIController::TryInstance();
    return pages != nullptr && pages->IsPageDisplayed<Kelvarin::UIMainMenu>();
}

}  // namespace

TEST(LevelSpineScenario, FreshStartBuildsLevelOneAndStartsItByItself) {
    Scenario::DataFolder data;
    Scenario::Launch game(data.path);
    // The level is built behind the loading screen, which stays for at least 2 s.
    float loadingFinishedAt = -1.0f;
    const Engine::Subscription onLoaded = Kelvarin::GameLoading::OnLoadingFinished.Subscribe(
        [&] { loadingFinishedAt = game.runtime->GetTime().time; });
    ASSERT_TRUE(game.RunUntil(MenuShown, 3.0f));
    EXPECT_TRUE(LevelController::IsLevelLoaded());
    EXPECT_EQ(LevelController::GetCurrentAreaText(), "LEVEL 1-1");
    // A new player is started on 1-1 without touching anything.
    ASSERT_TRUE(game.RunUntil([&] { return game.Said("level LEVEL 1-1 started"); }, 5.0f));
    EXPECT_TRUE(LevelController::IsGameplayActive());
    EXPECT_TRUE(Kelvarin::GameController::IsGameActive());
    EXPECT_GE(loadingFinishedAt, Kelvarin::GameLoading::MINIMUM_LOADING_TIME - 0.05f);

    const auto names = Scenario::AnalyticsNames(data.path);
    const std::vector<std::string> start = {"level_start", "level_start_1_1", "level_start_d0"};
    EXPECT_NE(std::search(names.begin(), names.end(), start.begin(), start.end()), names.end());
}

TEST(LevelSpineScenario, ExitsChainTheRoomsAndTheLastOneHandsOverToCompletion) {
    Scenario::DataFolder data;
    // Rooms without their enemies: each counts as cleared at once.
    Scenario::Launch game(data.path, /*autoplay=*/false, [](Engine::Runtime&) {
        Kelvarin::LevelSystem::ActiveRoom::SetEnemyFactory(
            [](const Kelvarin::LevelSystem::EnemyEntityData&, Engine::Transform&) -> Engine::GameObject* { return nullptr; });
    });
    ASSERT_TRUE(game.RunUntil([&] { return game.Said("level LEVEL 1-1 started"); }, 10.0f));
    const int rooms = static_cast<int>(LevelController::CurrentLevelData()->Rooms().size());
    ASSERT_GE(rooms, 2);
    int roomsLoaded = 1;  // room 0 was built behind the menu
    int completed = 0;
    const Engine::Subscription onRoom = LevelController::OnRoomLoadedEvent.Subscribe([&](int) { ++roomsLoaded; });
    const Engine::Subscription onCompleted = LevelController::OnLevelCompletedEvent.Subscribe([&] { ++completed; });
    for (int room = 0; room < rooms; ++room) {
        EXPECT_EQ(LevelController::CurrentRoomIndex(), room);
        // The developer command opens the exit of the clear room and walks out.
        ASSERT_TRUE(LevelController::ExitRoomDev()) << "room " << room;
        if (room + 1 < rooms) {
            // Behind the curtain the next room is placed; play goes on once its mesh is ready.
            ASSERT_TRUE(game.RunUntil([&] { return roomsLoaded == room + 2; }, 10.0f)) << "room " << room + 1;
            game.RunSeconds(1.0f);
        }
    }
    ASSERT_TRUE(game.RunUntil([&] { return completed > 0; }, 5.0f));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(roomsLoaded, rooms);
    EXPECT_TRUE(game.Said("entered room 2 of " + std::to_string(rooms))) << ::testing::PrintToString(game.progress);
}

TEST(LevelSpineScenario, RestartKeepsTheCampaignPosition) {
    Scenario::DataFolder data;
    {
        Scenario::Launch first(data.path);
        ASSERT_TRUE(first.RunUntil(MenuShown, 6.0f));
        auto* save = Kelvarin::SaveController::GetSaveObject<Kelvarin::LevelSystem::LevelSave>("level");
        ASSERT_NE(save, nullptr);
        save->LevelIndex = 2;  // as if two levels had been completed
        Kelvarin::SaveController::MarkAsSaveIsRequired();
    }  // quitting pauses the game, which writes the save
    ASSERT_TRUE(std::filesystem::exists(data.path / "save"));
    Scenario::Launch second(data.path);
    ASSERT_TRUE(second.RunUntil(MenuShown, 6.0f));
    EXPECT_EQ(LevelController::GetCurrentAreaText(), "LEVEL 1-3");
    // Not a new player any more: nothing starts until play is pressed.
    second.RunSeconds(3.0f);
    EXPECT_FALSE(LevelController::IsGameplayActive());
}

TEST(LevelSpineScenario, AutoplayPressesPlayForAReturningPlayer) {
    Scenario::DataFolder data;
    {
        Scenario::Launch first(data.path);
        ASSERT_TRUE(first.RunUntil(MenuShown, 6.0f));
        Kelvarin::SaveController::GetSaveObject<Kelvarin::LevelSystem::LevelSave>("level")->LevelIndex = 1;
        Kelvarin::SaveController::MarkAsSaveIsRequired();
    }
    Scenario::Launch second(data.path, /*autoplay=*/true);
    ASSERT_TRUE(second.RunUntil([] { return LevelController::IsGameplayActive(); }, 10.0f));
    EXPECT_EQ(LevelController::GetCurrentAreaText(), "LEVEL 1-2");
}

TEST(LevelSpineScenario, ACorruptSaveIsKeptAsideAndTheGameStarts) {
    Scenario::DataFolder data;
    {
        std::ofstream broken(data.path / "save");
        broken << "{\"this is\": not a save";
    }
    Engine::LogCapture log;
    Scenario::Launch game(data.path);
    ASSERT_TRUE(game.RunUntil(MenuShown, 6.0f));
    EXPECT_EQ(LevelController::GetCurrentAreaText(), "LEVEL 1-1");
    EXPECT_TRUE(log.ContainsSubstring("cannot be decoded"));
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(data.path)) {
        keptAside |= entry.path().filename().string().rfind("save.corrupt-", 0) == 0;
    }
    EXPECT_TRUE(keptAside);
}
