// The save's cost on the main thread (flush + snapshot + hand-off to the writer) and on the writer
// (keeping the good copy, encode, atomic replace), for the save of a player who owns something of
// everything the shipped game has: the wallet, experience, campaign position, selections, the
// notice record, every character's step, every weapon's cards and every upgrade track's stage, all
// requested in the run (the game asks for every one of them at start-up, so every save encodes
// them all).
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "game/character/CharacterData.h"
#include "game/character/ProgressionDatabases.h"
#include "game/character/UpgradeSavableObject.h"
#include "game/character/UpgradeType.h"
#include "game/character/WeaponData.h"
#include "game/level/LevelSave.h"
#include "game/persistence/Currency.h"
#include "game/persistence/DefaultSaveWrapper.h"
#include "game/persistence/ExperienceSave.h"
#include "game/persistence/GlobalSave.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveNoticeSave.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace Kelvarin;

namespace {

struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "strandfire-savebench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~BenchFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// Asks for every record of the shipped game and gives each a value; how many there are.
int RequestShippedRecords() {
    int count = 0;
    const auto take = [&count](auto* record) {
        ++count;
        return record;
    };
    take(SaveController::GetSaveObject<Currency::Save>(Currency::SaveName(LevelSystem::CurrencyType::Coin)))->amount = 48'250;
    take(SaveController::GetSaveObject<ExperienceSave>(ExperienceSave::UniqueName))->currentExperiencePoints = 1'930;
    take(SaveController::GetSaveObject<LevelSystem::LevelSave>(LevelSystem::LevelSave::UniqueName))->LevelIndex = 6;
    take(SaveController::GetSaveObject<Strandfire::CharacterGlobalSave>(Strandfire::CharacterGlobalSave::UniqueName));
    take(SaveController::GetSaveObject<Strandfire::GlobalWeaponsSave>(Strandfire::GlobalWeaponsSave::UniqueName))
        ->selectedWeaponIndex = 2;
    take(SaveController::GetSaveObject<SaveNoticeSave>(SaveNoticeSave::UniqueName));
    for (const Strandfire::Character& character : ProgressionDatabases::Characters()->Characters()) {
        take(SaveController::GetSaveObject<Strandfire::CharacterSave>(character.SaveName()))->UpgradeLevel = 3;
    }
    for (const Strandfire::WeaponData& weapon : ProgressionDatabases::Weapons()->weapons) {
        take(SaveController::GetSaveObject<Strandfire::WeaponSave>(weapon.SaveName()))->CardsAmount = 7;
    }
    for (const auto& track : ProgressionDatabases::Upgrades()->Upgrades()) {
        const std::string name = "upgrades:" + std::string(Upgrades::UpgradeEnumName(track->Type()));
        take(SaveController::GetSaveObject<Upgrades::UpgradeSavableObject>(name))->upgradeLevel = 4;
    }
    return count;
}

// A file with every record, then a run that has requested them all, as the game does.
int PrepareRun(const std::filesystem::path& folder) {
    Engine::ContentLibrary content(STRANDFIRE_DATA_DIR);
    std::vector<std::string> errors;
    std::vector<std::string> checked;
    ProgressionDatabases::Load(content, errors, checked);
    if (!errors.empty()) std::fprintf(stderr, "SaveBench: content errors, first: %s\n", errors.front().c_str());
    SaveController::Reset();
    SaveController::UseDataFolder(folder);
    SaveController::Initialise(false, true, 0.0f);
    RequestShippedRecords();
    SaveController::Save(true);
    SaveController::Reset();
    SaveController::UseDataFolder(folder);
    SaveController::Initialise(false, false, 0.0f);
    return RequestShippedRecords();
}

void BM_SaveOnMainThread(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    BenchFolder folder;
    const int records = PrepareRun(folder.path);
    auto* coins = SaveController::GetSaveObject<Currency::Save>("currency:0");
    for (auto _ : state) {
        // One purchase's worth of change, then the save the frame's end makes of it.
        coins->amount += 1;
        SaveController::MarkAsSaveIsRequired();
        SaveController::Save(false);
        state.PauseTiming();
        SaveController::WaitForPendingSave();
        state.ResumeTiming();
    }
    state.counters["records"] = records;
    SaveController::Reset();
    ProgressionDatabases::Clear();
}
BENCHMARK(BM_SaveOnMainThread)->Unit(benchmark::kMicrosecond);

void BM_SaveFileWrite(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    BenchFolder folder;
    PrepareRun(folder.path);
    std::unique_ptr<GlobalSave> root = SaveController::GetGlobalSave();
    DefaultSaveWrapper wrapper(folder.path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(wrapper.Save(*root, "save"));
    }
    SaveController::Reset();
    ProgressionDatabases::Clear();
}
BENCHMARK(BM_SaveFileWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
