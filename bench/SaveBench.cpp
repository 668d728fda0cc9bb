// The save's cost on the main thread (flush + snapshot + hand-off) and on the writer (encode +
// atomic replace), for a save of 60 records of which 10 were requested in the run, about what a
// player with every weapon, upgrade track and character has.
#include "engine/core/Log.h"
#include "game/persistence/DefaultSaveWrapper.h"
#include "game/persistence/GlobalSave.h"
#include "game/persistence/SaveController.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>

using namespace Kelvarin;

namespace {

class CounterSave final : public ISaveObject {
public:
    int upgradeLevel = 0;
    int cardsAmount = 0;
    [[nodiscard]] nlohmann::ordered_json ToJson() const override {
        return {{"upgradeLevel", upgradeLevel}, {"cardsAmount", cardsAmount}};
    }
    void FromJson(const nlohmann::ordered_json& json) override {
        upgradeLevel = json.value("upgradeLevel", 0);
        cardsAmount = json.value("cardsAmount", 0);
    }
};

constexpr int StoredRecords = 60;
constexpr int RequestedRecords = 10;

struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "strandfire-savebench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~BenchFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// A file of 60 records, then a run that requests 10 of them.
void PrepareRun(const std::filesystem::path& folder) {
    SaveController::Reset();
    SaveController::UseDataFolder(folder);
    SaveController::Initialise(false, true, 0.0f);
    for (int i = 0; i < StoredRecords; ++i) {
        benchmark::DoNotOptimize(SaveController::GetSaveObject<CounterSave>(fmt::format("upgrades:{}", i)));
    }
    SaveController::Save(true);
    SaveController::Reset();
    SaveController::UseDataFolder(folder);
    SaveController::Initialise(false, false, 0.0f);
    for (int i = 0; i < RequestedRecords; ++i) {
        SaveController::GetSaveObject<CounterSave>(fmt::format("upgrades:{}", i))->upgradeLevel = i;
    }
}

void BM_SaveOnMainThread(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    BenchFolder folder;
    PrepareRun(folder.path);
    for (auto _ : state) {
        SaveController::Save(true);
        state.PauseTiming();
        SaveController::WaitForPendingSave();
        state.ResumeTiming();
    }
    SaveController::Reset();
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
}
BENCHMARK(BM_SaveFileWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
