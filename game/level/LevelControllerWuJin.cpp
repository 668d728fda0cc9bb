// The endless mode of the level controller: one room, waves of enemies at its anchors, a wave
// timer, the survival clock, one revivable death and a run that can be left and resumed.
#include "game/level/LevelController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/analytics/GameTracker.h"
#include "game/level/ActiveRoom.h"
#include "game/level/ILevelCharacter.h"
#include "game/level/LevelData.h"
#include "game/level/LevelsDatabase.h"
#include "game/level/NavMeshController.h"
#include "game/level/WuJinSaveData.h"
#include "game/persistence/CurrenciesController.h"
#include "game/persistence/GameData.h"
#include "game/persistence/GlobalSecondTimer.h"

#include <fmt/format.h>

namespace Kelvarin::LevelSystem {
namespace {

using Game::GameData::GameData;

template <typename F, typename... Args>
void Call(const F& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace

void LevelController::LoadWuJinLevel(int worldIndex, int levelIndex) {
    if (isLevelLoaded) return;
    if (levelsDatabase == nullptr) {
        Engine::Log::Error("[Level Controller] No levels database: the endless level cannot be built");
        return;
    }
    LevelData* level = levelsDatabase->GetWuJinLevel(worldIndex, levelIndex);
    if (level == nullptr || level->Rooms().empty()) {
        Engine::Log::ErrorF("[Level Controller] Endless level {} of world {} does not exist: it cannot be built",
                            levelIndex + 1, worldIndex + 1);
        return;
    }

    curTime = 0;
    wuJinRound = 0;
    isFirstDied = true;
    wuJinWaveStarting = false;
    wuJinCoinsBanked = 0;
    Call(hooks.HudSetTime, curTime);

    isWuJinLevel = true;
    isLevelLoaded = true;

    // The clock runs from the load, before the player presses anything.
    GlobalSecondTimer::onSecond = [] { OnTimeUpdate(); };
    GlobalSecondTimer::StartTimer();

    Call(hooks.ClearBuffs);
    EnterLevel(*level, worldIndex, levelIndex);

    // Endless enemies carry their own fixed coins: the split is kept for the level's records only.
    currentRoomIndex = 0;
    DistributeRewardBetweenRooms();
    // The slots of an earlier endless room must not add to this one's.
    anchorEnemies.clear();
    copyEnemies.clear();
    LoadRoom(0, true);

    StartTimer();

    StandOnPedestalUnlessVeryFirstLevel();
    OnLevelBuiltEvent.Raise();
}

void LevelController::OnWuJinRoomLoaded() {
    if (const WuJinSaveData* run = GameData::wuJinLevelSaveData.Value()) {
        // Negative values would only come from a hand-edited store; a run cannot go back in time.
        curTime = std::max(run->time, 0);
        wuJinRound = std::max(run->round, 0);
        Call(hooks.HudSetTime, curTime);
    }
    AddRandomEnemy(false);
}

void LevelController::AddRandomEnemy(bool isNeedReCalc) {
    ActiveRoom::ClearDeadEnemies();
    if (anchorEnemies.empty() || copyEnemies.empty()) {
        Engine::Log::Error("[Level Controller] The endless room has no anchor or no copy slot: no wave can come");
        return;
    }
    Engine::Random& rng = Engine::Runtime::Current().Rng();
    std::vector<int> counts(anchorEnemies.size(), 0);
    for (int i = 0; i < WuJinWaveSize; ++i) ++counts[static_cast<size_t>(rng.Range(0, static_cast<int>(counts.size())))];

    const int level = wuJinRound + 1;
    for (size_t anchor = 0; anchor < anchorEnemies.size(); ++anchor) {
        const EnemyEntityData& at = anchorEnemies[anchor];
        for (int n = 0; n < counts[anchor]; ++n) {
            const EnemyEntityData& kind =
                copyEnemies[static_cast<size_t>(rng.Range(0, static_cast<int>(copyEnemies.size())))];
            const EnemyEntityData slot(kind.EnemyType, at.Position, at.Rotation, kind.Scale, kind.IsElite, at.PathPoints,
                                       EnemyUsage::Config);
            ActiveRoom::SpawnEnemy(slot, false, true, level);
        }
    }
    // Survivors of the last wave start again with the new ones once the mesh holds them all. Until
    // then the new ones are not started and count as dead: a survivor killed meanwhile must not
    // end a wave that has not begun.
    if (isNeedReCalc) {
        wuJinWaveStarting = true;
        NavMeshController::RecalculateNavMesh([] {
            wuJinWaveStarting = false;
            ActiveRoom::ActivateEnemies();
        });
    }
}

void LevelController::StartTimer() {
    wuJinTimerLoop = wuJinRound;
    StopTimer();
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    if (runtime == nullptr) return;
    timer = runtime->Timers().Repeat(WuJinWaveSeconds, Engine::TimeBase::Game, [] {
        if (!isWuJinLevel || !isLevelLoaded) return;
        ++wuJinTimerLoop;
        // Only a wave not cleared since the timer started opens the choice on time.
        if (wuJinRound < wuJinTimerLoop) Call(hooks.ShowBufferSelect);
    });
}

void LevelController::StopTimer() {
    if (!timer.IsValid()) return;
    if (Engine::Runtime* runtime = Engine::Runtime::TryCurrent()) runtime->Timers().Cancel(timer);
    timer = {};
}

bool LevelController::HasWaveTimer() {
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    return timer.IsValid() && runtime != nullptr && runtime->Timers().IsActive(timer);
}

void LevelController::PauseWaveTimer() {
    if (Engine::Runtime* runtime = Engine::Runtime::TryCurrent(); runtime != nullptr && timer.IsValid()) {
        runtime->Timers().Pause(timer);
    }
}

void LevelController::ResumeWaveTimer() {
    if (Engine::Runtime* runtime = Engine::Runtime::TryCurrent(); runtime != nullptr && timer.IsValid()) {
        runtime->Timers().Resume(timer);
    }
}

void LevelController::OnTimeUpdate() {
    ++curTime;
    Call(hooks.HudSetTime, curTime);
}

void LevelController::OnPlayerFirstDiedInWuJin() {
    PauseWaveTimer();
    GlobalSecondTimer::StopTimer();
    Call(hooks.ShowFirstFailurePage);
    isFirstDied = false;
    GameTracker::TrackerEvent("player_died_wujin");
}

void LevelController::OnPlayerReceiveInWuJin() {
    GlobalSecondTimer::onSecond = [] { OnTimeUpdate(); };
    GlobalSecondTimer::StartTimer();
    ResumeWaveTimer();
}

void LevelController::StopWuJinClocks() {
    StopTimer();
    GlobalSecondTimer::StopTimer();
}

void LevelController::OnPlayerDiedInWuJin() {
    if (!isGameplayActive) return;
    StopWuJinClocks();
    GameTracker::TrackerEvent("level_fail_wujin");
    GameTracker::TrackerForFb("fb_mobile_rate");
    isGameplayActive = false;
    OnPlayerDiedEvent.Raise();
    GameData::wuJinLevelSaveData.SetValue(std::nullopt);
    SetMovementControl(false);

    if (curTime > GameData::wuJinBestTime.Value()) GameData::wuJinBestTime.SetValue(curTime);
    Call(hooks.ShowEndlessResult, FormatWuJinTime(curTime), FormatWuJinTime(GameData::wuJinBestTime.Value()),
         fmt::format("{}", wuJinCoinsBanked + lastLevelMoneyCollected), fmt::format("{}", wuJinRound + 1));

    if (lastLevelMoneyCollected != 0) CurrenciesController::Add(CurrencyType::Coin, lastLevelMoneyCollected);
    lastLevelMoneyCollected = 0;
}

bool LevelController::StoreWuJinRun(std::vector<Buffer::PlayerBuffer> buffers) {
    if (!isWuJinLevel || !isGameplayActive) return false;
    WuJinSaveData run;
    run.time = std::max(curTime, 0);
    run.round = wuJinRound;
    run.buffers = std::move(buffers);
    GameData::wuJinLevelSaveData.SetValue(std::move(run));
    if (lastLevelMoneyCollected != 0) {
        CurrenciesController::Add(CurrencyType::Coin, lastLevelMoneyCollected);
        wuJinCoinsBanked += lastLevelMoneyCollected;
        lastLevelMoneyCollected = 0;
        Call(hooks.HudSetCoins, WalletCoins());
    }
    return true;
}

std::string LevelController::FormatWuJinTime(int seconds) {
    const int clamped = std::max(seconds, 0);
    return fmt::format("{:02}:{:02}", clamped / 60, clamped % 60);
}

}  // namespace Kelvarin::LevelSystem
