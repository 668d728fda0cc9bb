// The endless mode of the level controller on the fixture's endless world: four anchors, two
// copies (a Pistol, an elite Rifle of scale 1.3).
#include "game/level/LevelController.h"

#include "engine/core/Runtime.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/storage/Preferences.h"
#include "game/level/ActiveRoom.h"
#include "game/level/WuJinSaveData.h"
#include "game/persistence/GameData.h"
#include "game/persistence/GlobalSecondTimer.h"
#include "tests/game/level/LevelFlowFixture.h"
#include "tests/game/persistence/TempDataFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace Kelvarin::LevelSystem::Testing {
namespace {

using Game::GameData::GameData;

class EndlessWorld : public LevelFlowWorld {
public:
    EndlessWorld() {
        // Meshes land at the next frame however busy the machine is: the wave timer, which runs
        // from the load, must not pass 90 s while play waits for its mesh.
        Engine::NavigationWorld::For(runtime).SetWaitForBuilds(true);
        GameData::Reset();
        prefs = std::make_unique<Engine::Preferences>(folder / Engine::Preferences::FileName);
        GameData::Initialise(*prefs);
        LevelHooks& hooks = LevelController::Hooks();
        hooks.ShowBufferSelect = [this] { ++Choices; };
        hooks.HudSetTime = [this](int seconds) { Clock.push_back(seconds); };
        hooks.ShowFirstFailurePage = [this] { ++FailurePages; };
        hooks.ShowEndlessResult = [this](const std::string& time, const std::string& best, const std::string& coins,
                                         const std::string& wave) { Result = {time, best, coins, wave}; };
        SetSave(1, 0);  // not the very first level: the character waits on the pedestal
    }
    ~EndlessWorld() { GameData::Reset(); }

    // Builds the arena and starts play as the menu would.
    void LoadAndStart() {
        LevelController::LoadWuJinLevel(0, 0);
        ASSERT_TRUE(LevelController::IsWuJinLevel());
        bool started = false;
        const Engine::Subscription onStarted = LevelController::OnLevelStartedEvent.Subscribe([&] { started = true; });
        LevelController::OnGameStarted(true);
        for (int i = 0; i < 100000 && !started; ++i) {
            runtime.Frame(1.0f / 60.0f);
            std::this_thread::yield();
        }
        ASSERT_TRUE(started);
    }
    void Seconds(float seconds) { runtime.RunGameSeconds(seconds, 0.1f); }

    PersistenceTest::TempDataFolder folder;
    std::unique_ptr<Engine::Preferences> prefs;
    int Choices = 0;
    int FailurePages = 0;
    std::vector<int> Clock;
    std::vector<std::string> Result;
};

TEST(LevelControllerWuJin, AWaveIsFiftyEnemiesOverTheAnchorsOfKindsCopiedFromTheSamples) {
    EndlessWorld world;
    world.LoadAndStart();
    const RoomData& room = LevelController::CurrentLevelData()->Rooms()[0];
    std::set<std::pair<float, float>> anchors;
    for (const EnemyEntityData& slot : room.enemyEntities) {
        if (slot.Usage == EnemyUsage::AnchorPoint) anchors.insert({slot.Position.x, slot.Position.z});
    }
    ASSERT_EQ(LevelController::AnchorEnemies().size(), 4u);
    ASSERT_EQ(LevelController::CopyEnemies().size(), 2u);

    const std::vector<ProbeEnemy*> wave = LevelFlowWorld::Enemies();
    ASSERT_EQ(wave.size(), static_cast<size_t>(LevelController::WuJinWaveSize));
    std::set<std::pair<float, float>> used;
    for (const ProbeEnemy* enemy : wave) {
        EXPECT_EQ(enemy->Level, 1);
        EXPECT_GT(enemy->VisionRange, 1'000'000.0f);
        ASSERT_EQ(enemy->Drops.size(), 1u);
        EXPECT_EQ(enemy->Drops[0].amount, ActiveRoom::WuJinEnemyCoins);
        const Engine::Vector3 at = enemy->GetTransform().Position();
        // The anchor with a patrol starts its enemies half-way along it.
        used.insert({at.x, at.x == -6.0f && at.z == 26.0f ? 26.0f : at.z});
        const float scale = enemy->GetTransform().LocalScale().x;
        EXPECT_TRUE(scale == 1.0f || scale == 1.3f) << scale;
        EXPECT_GE(enemy->Initialisations, 1) << "the first wave starts with play";
    }
    EXPECT_EQ(used, anchors) << "fifty draws over four anchors use every one";

    // A cleared wave: its dead go, the next fifty are a level up, and survivors start again.
    LevelFlowWorld::KillAll();
    wave.front()->Dead = false;  // one survivor
    LevelController::SetWuJinRound(1);
    LevelController::AddRandomEnemy(true);
    ASSERT_TRUE(NavMeshController::IsRecalculating());
    for (int i = 0; i < 100000 && NavMeshController::IsRecalculating(); ++i) {
        world.runtime.Frame(1.0f / 60.0f);
        std::this_thread::yield();
    }
    world.runtime.Frame(1.0f / 60.0f);
    const std::vector<ProbeEnemy*> next = LevelFlowWorld::Enemies();
    ASSERT_EQ(next.size(), static_cast<size_t>(LevelController::WuJinWaveSize) + 1);
    int levelTwo = 0;
    for (const ProbeEnemy* enemy : next) {
        if (enemy->Level == 2) ++levelTwo;
        EXPECT_GE(enemy->Initialisations, 1);
    }
    EXPECT_EQ(levelTwo, LevelController::WuJinWaveSize);

    // Until its mesh is ready a new wave is not started (the shipped enemies count as dead then):
    // a survivor falling meanwhile does not end it.
    LevelController::AddRandomEnemy(true);
    ASSERT_TRUE(LevelController::IsWuJinWaveStarting());
    for (ProbeEnemy* enemy : LevelFlowWorld::Enemies()) enemy->Dead = true;
    LevelController::OnEnemyKilled(*LevelFlowWorld::Enemies().front());
    EXPECT_EQ(world.Choices, 0);
}

TEST(LevelControllerWuJin, TheWaveTimerOpensTheChoiceOnlyForAWaveNotClearedSinceItStarted) {
    EndlessWorld world;
    world.LoadAndStart();
    const float started = world.runtime.GetTime().time;
    const auto at = [&](float seconds) { world.Seconds(seconds - (world.runtime.GetTime().time - started)); };

    // The wave is cleared at 20 s: the choice opens at once; closing it resumes the old timer.
    at(20.0f);
    LevelFlowWorld::KillAll();
    LevelController::OnEnemyKilled(*LevelFlowWorld::Enemies().front());
    EXPECT_EQ(world.Choices, 1);
    LevelController::SetWuJinRound(1);
    LevelController::ResumeWaveTimer();
    // At 90 s the timer fires once since it started, but one wave was cleared: no choice.
    at(91.0f);
    EXPECT_EQ(LevelController::WuJinTimerLoop(), 1);
    EXPECT_EQ(world.Choices, 1);
    // At 180 s it has fired more often than waves were cleared.
    at(181.0f);
    EXPECT_EQ(world.Choices, 2);

    // Choosing restarts a full 90 s counted from the waves cleared so far.
    LevelController::SetWuJinRound(2);
    LevelController::StartTimer();
    EXPECT_EQ(LevelController::WuJinTimerLoop(), 2);
    at(260.0f);
    EXPECT_EQ(world.Choices, 2);
    at(272.0f);
    EXPECT_EQ(world.Choices, 3);

    // A paused timer (the choice is open, the first death) does not run out.
    LevelController::PauseWaveTimer();
    at(400.0f);
    EXPECT_EQ(world.Choices, 3);
}

TEST(LevelControllerWuJin, TheClockRunsFromTheLoadStandsStillWhenTimeIsFrozenAndStopsWithTheRun) {
    EndlessWorld world;
    LevelController::LoadWuJinLevel(0, 0);
    ASSERT_FALSE(world.Clock.empty());
    EXPECT_EQ(world.Clock.front(), 0);
    world.Seconds(3.05f);
    EXPECT_EQ(LevelController::CurTime(), 3) << "the clock runs before play starts";
    // Starting it again leaves one tick running.
    GlobalSecondTimer::StartTimer();
    GlobalSecondTimer::StartTimer();
    world.Seconds(2.0f);
    EXPECT_EQ(LevelController::CurTime(), 5);
    EXPECT_EQ(world.Clock.back(), 5);

    world.runtime.SetTimeScale(0.0f);
    for (int i = 0; i < 300; ++i) world.runtime.Frame(1.0f / 60.0f);
    EXPECT_EQ(LevelController::CurTime(), 5);
    world.runtime.SetTimeScale(1.0f);

    // Leaving the run takes both clocks with it.
    LevelController::UnloadLevel();
    EXPECT_FALSE(GlobalSecondTimer::IsRunning());
    EXPECT_FALSE(LevelController::HasWaveTimer());
    world.Seconds(2.0f);
    EXPECT_EQ(LevelController::CurTime(), 5);
}

TEST(LevelControllerWuJin, FirstDeathHoldsTheClocksAndTheReviveRunsThemOn) {
    EndlessWorld world;
    world.LoadAndStart();
    EXPECT_TRUE(LevelController::IsFirstDied());
    LevelController::OnPlayerFirstDiedInWuJin();
    EXPECT_FALSE(LevelController::IsFirstDied());
    EXPECT_EQ(world.FailurePages, 1);
    EXPECT_TRUE(LevelController::IsGameplayActive());
    const int clock = LevelController::CurTime();
    world.Seconds(100.0f);
    EXPECT_EQ(LevelController::CurTime(), clock);
    EXPECT_EQ(world.Choices, 0) << "the wave timer waits over the revive offer";

    LevelController::OnPlayerReceiveInWuJin();
    world.Seconds(2.05f);
    EXPECT_EQ(LevelController::CurTime(), clock + 2);
}

TEST(LevelControllerWuJin, TheRunsEndKeepsTheBestTimeOnlyWhenBeatenAndForgetsTheStoredRun) {
    struct Case {
        int runSeconds;
        int storedBest;
        int bestAfter;
    };
    for (const Case& c : {Case{250, 300, 300}, Case{301, 300, 301}, Case{1, 0, 1}}) {
        SCOPED_TRACE(c.runSeconds);
        EndlessWorld world;
        GameData::wuJinBestTime.SetValue(c.storedBest);
        GameData::wuJinLevelSaveData.SetValue(WuJinSaveData{.time = 3, .round = 1, .buffers = {}});
        world.LoadAndStart();
        EXPECT_EQ(LevelController::WuJinRound(), 1) << "the stored run is resumed";
        LevelController::SetCurTime(c.runSeconds);
        LevelController::OnCoinPicked(30);
        LevelController::OnPlayerDied();
        EXPECT_FALSE(LevelController::IsGameplayActive());
        EXPECT_EQ(GameData::wuJinBestTime.Value(), c.bestAfter);
        EXPECT_EQ(GameData::wuJinLevelSaveData.Value(), nullptr);
        EXPECT_EQ(world.Result, (std::vector<std::string>{LevelController::FormatWuJinTime(c.runSeconds),
                                                           LevelController::FormatWuJinTime(c.bestAfter), "30", "2"}));
        EXPECT_FALSE(GlobalSecondTimer::IsRunning());
        EXPECT_FALSE(LevelController::HasWaveTimer());
    }
}

TEST(LevelControllerWuJin, ClockTextHasTwoDigitsAtLeastAndMinutesAreNotCapped) {
    const std::map<int, std::string> cases = {
        {0, "00:00"}, {59, "00:59"}, {187, "03:07"}, {3725, "62:05"}, {6000, "100:00"}, {-4, "00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(LevelController::FormatWuJinTime(seconds), text) << seconds;
}

TEST(LevelControllerWuJin, ALoadWhileALevelIsLoadedOrOfAMissingLevelDoesNothing) {
    EndlessWorld world;
    LevelController::LoadLevel(0, 0);
    LevelController::LoadWuJinLevel(0, 0);
    EXPECT_FALSE(LevelController::IsWuJinLevel());
    EXPECT_FALSE(GlobalSecondTimer::IsRunning());
    LevelController::UnloadLevel();
    LevelController::LoadWuJinLevel(0, 3);
    EXPECT_FALSE(LevelController::IsLevelLoaded());
    EXPECT_TRUE(world.log.Contains("[Level Controller] Endless level 4 of world 1 does not exist: it cannot be built"));
    // The endless world index wraps over the endless worlds.
    LevelController::LoadWuJinLevel(5, 0);
    EXPECT_TRUE(LevelController::IsWuJinLevel());
}

}  // namespace
}  // namespace Kelvarin::LevelSystem::Testing
