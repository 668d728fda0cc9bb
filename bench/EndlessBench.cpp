// One physics step plus one frame of an endless wave of 50 mixed enemies in the shipped arena,
// with two buffs in force and the pilot fighting, at wave 10 and at wave 30: nothing the game
// does may grow with the waves. The run is the shipped game's own: a first launch stores a run
// at that wave (as leaving it would), the second lets the autopilot press the endless button and
// resume it. The character cannot die, so the wave stays in play; the counter "alive" tells how
// many of the 50 still stood at the end, "allocs/frame" the heap allocations per timed step.
#include "bench/AllocationCounter.h"
#include "bench/ShippedGame.h"

#include "game/buffs/BufferType.h"
#include "game/buffs/PlayerBuffer.h"
#include "game/character/CharacterBehaviour.h"
#include "game/level/ActiveRoom.h"
#include "game/level/LevelController.h"
#include "game/level/LevelSave.h"
#include "game/level/WuJinSaveData.h"
#include "game/persistence/GameData.h"
#include "game/persistence/SaveController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIMainMenu.h"

#include <benchmark/benchmark.h>

namespace {

using Kelvarin::LevelSystem::ActiveRoom;
using Kelvarin::LevelSystem::LevelController;

constexpr int TimedSteps = 1500;  // 30 game seconds: the wave stays nearly whole

bool MenuShown() {
    auto* pages = Kelvarin::UIController::TryInstance();
    return pages != nullptr && pages->IsPageDisplayed<Kelvarin::UIMainMenu>();
}

void StoreRunAtWave(const std::filesystem::path& folder, int wave) {
    Bench::ShippedGame first(folder, false);
    first.FramesUntil(MenuShown, 600);
    if (auto* save = Kelvarin::SaveController::GetSaveObject<Kelvarin::LevelSystem::LevelSave>("level")) {
        save->WorldIndex = 1;
        save->LevelIndex = 0;
        save->MarkChanged();
    }
    using Kelvarin::Buffer::BufferType;
    using Kelvarin::Buffer::PlayerBuffer;
    Game::GameData::GameData::wuJinLevelSaveData.SetValue(Kelvarin::LevelSystem::WuJinSaveData{
        .time = 60 * wave,
        .round = wave - 1,
        .buffers = {{BufferType::ShangHaiTiShen, 0.2f, PlayerBuffer::NoCountdown},
                    {BufferType::GongSu, 0.1f, PlayerBuffer::NoCountdown}}});
}

void Wave(benchmark::State& state, int wave) {
    Engine::Log::SetConsoleEnabled(false);
    Bench::DataFolder folder;
    StoreRunAtWave(folder.path, wave);
    Bench::ShippedGame game(folder.path, true, true);
    if (!game.Ok()) {
        state.SkipWithError("the shipped content did not load");
        return;
    }
    const bool inPlay = game.FramesUntil(
        [] {
            return LevelController::IsWuJinLevel() && LevelController::IsGameplayActive() &&
                   ActiveRoom::GetAliveEnemies().size() == static_cast<size_t>(LevelController::WuJinWaveSize);
        },
        3000);
    if (!inPlay || LevelController::WuJinRound() != wave - 1) {
        state.SkipWithError("the stored endless run did not resume");
        return;
    }
    Kelvarin::Strandfire::CharacterBehaviour::Links().IsInvincible = [] { return true; };
    const float step = game.runtime->GetTime().fixedDeltaTime;
    for (int i = 0; i < 150; ++i) game.runtime->Frame(step);  // the fight is under way

    const long before = static_cast<long>(BenchAllocations::Count());
    long steps = 0;
    for (auto _ : state) {
        game.runtime->Frame(step);
        ++steps;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(static_cast<long>(BenchAllocations::Count()) - before) / static_cast<double>(steps > 0 ? steps : 1);
    state.counters["alive"] = static_cast<double>(ActiveRoom::GetAliveEnemies().size());
    state.counters["wave"] = LevelController::WuJinRound() + 1;
}

void BM_EndlessWave50(benchmark::State& state) { Wave(state, static_cast<int>(state.range(0))); }

BENCHMARK(BM_EndlessWave50)->Arg(10)->Arg(30)->Iterations(TimedSteps)->Unit(benchmark::kMicrosecond);

}  // namespace
