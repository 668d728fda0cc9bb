/*
 * Owns the one live save root and decides when it is written. Load or InitClear provides the root,
 * and changed records raise a flag that is acted on at the end of the frame or by the periodic
 * timer. Save then encodes the live records into the root and either submits a detached snapshot
 * to the writer or writes directly, as the active wrapper asks. Work that deletes or rereads the
 * file, or swaps the wrapper, first waits for the writer to be idle.
 */
#include "game/persistence/SaveController.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/DataFolder.h"
#include "game/persistence/DefaultSaveWrapper.h"
#include "game/persistence/SaveFileWriter.h"
#include "game/persistence/SaveNoticeSave.h"

#include <algorithm>

namespace Kelvarin {
namespace {

// Writes the changes noted during a frame once, after everything else of the frame has run, so
// the records of one purchase (coins and upgrade) reach the file together.
class SaveAtFrameEnd final : public Engine::FrameSystem {
public:
    static constexpr int FrameOrder = 10'000;  // after every other system's frame end

    void OnFrameEnd() override {
        // Checking the flag here keeps a failed write from being retried every frame: Save clears
        // the flag, so the retry waits for the next change, a forced save or the periodic timer.
        if (SaveController::IsSaveRequired()) SaveController::Save(false);
    }
};

struct State {
    std::unique_ptr<GlobalSave> root;
    bool loaded = false;
    bool saveRequired = false;
    std::unique_ptr<BaseSaveWrapper> wrapper;
    Engine::TimerHandle autoSave;
    Engine::Runtime* autoSaveRuntime = nullptr;
    bool repairsSubmitted = false;  // the last submitted write replaced a file that held repairs
    std::uint64_t generation = 0;  // a periodic timer of an earlier generation does nothing
    // Last member: destroyed first at exit, so a write in flight finishes while the wrapper lives.
    SaveFileWriter writer;
};

// Built on first use, so a caller running during static initialisation still finds it ready.
State& S() {
    static State state;
    return state;
}

float EngineClockNow() {
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    return runtime != nullptr ? runtime->GetTime().time : 0.0f;
}

}  // namespace

// A negative overrideTime means the engine clock; 0 is a real override.
void SaveController::Initialise(bool useAutoSave, bool clearSave, float overrideTime) {
    const float time = overrideTime < 0.0f ? EngineClockNow() : overrideTime;
    if (clearSave) {
        InitClear(time);
    } else {
        Load(time);
    }
    if (useAutoSave) StartAutoSave();
}

void SaveController::Load(float time) {
    State& s = S();
    // Loading again does nothing until Reset, so live records and pointers to them are not
    // replaced midway.
    if (s.loaded) return;
    s.root = ActiveWrapper().Load(SaveFileName);
    s.root->Init(time);
    Engine::Log::Info("[Save Controller]: Save is loaded!");
    // LoadedRoot hands out the root only once this is set, so it comes before the notice record is
    // requested and the listeners are told.
    s.loaded = true;
    if (const SaveLoadIncident incident = s.root->loadIncident; incident != SaveLoadIncident::None) {
        // Owed to the player until the menu shows it; the worse of two unseen incidents is told.
        if (auto* notice = GetSaveObject<SaveNoticeSave>(SaveNoticeSave::UniqueName)) {
            // Relies on the enumeration growing with severity: a stored 1 and a new 2 give 2, and
            // a stored 2 stays 2 when a 1 arrives.
            notice->pendingNotice = std::max(notice->pendingNotice, static_cast<int>(incident));
        }
        // The repaired save replaces the broken file at once.
        MarkAsSaveIsRequired();
    }
    OnSaveLoaded.Raise();
}

// Replaces only the root in memory; the file on disk stays as it is until the next write.
void SaveController::InitClear(float time) {
    State& s = S();
    s.writer.WaitIdle();
    s.root = std::make_unique<GlobalSave>();
    s.root->Init(time);
    Engine::Log::Info("[Save Controller]: Created clear save!");
    s.loaded = true;
}

void SaveController::StartAutoSave() {
    State& s = S();
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    if (runtime == nullptr) {
        Engine::Log::Error("[Save Controller]: No runtime is running; the periodic save is not started");
        return;
    }
    if (s.autoSave.IsValid() && s.autoSaveRuntime == runtime) return;
    // Reset raises the generation, so a timer it could not cancel, because another runtime was
    // current, still fires but no longer saves.
    const std::uint64_t generation = s.generation;
    s.autoSaveRuntime = runtime;
    s.autoSave = runtime->Timers().Repeat(AutoSaveIntervalSeconds, Engine::TimeBase::Game, [generation] {
        if (S().generation == generation) Save(false);
    });
}

GlobalSave* SaveController::LoadedRoot() {
    State& s = S();
    if (!s.loaded || s.root == nullptr) {
        Engine::Log::Error("Save controller has not been initialized");
        return nullptr;
    }
    return s.root.get();
}

void SaveController::MarkAsSaveIsRequired() {
    S().saveRequired = true;
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    // Each runtime gets the frame-end system once, on its first change. Without a runtime only the
    // flag is set, and the write waits for a call to Save.
    if (runtime != nullptr && runtime->GetSystem<SaveAtFrameEnd>() == nullptr) {
        runtime->AdoptSystem(std::make_unique<SaveAtFrameEnd>(), SaveAtFrameEnd::FrameOrder);
    }
}

bool SaveController::IsSaveRequired() { return S().saveRequired; }

void SaveController::Save(bool forceSave) {
    State& s = S();
    if (!forceSave && !s.saveRequired && !s.writer.LastWriteFailed()) return;
    if (s.root == nullptr) return;
    // A failed write left the repaired file on disk: the retry must still not copy it.
    if (s.writer.LastWriteFailed() && s.repairsSubmitted) s.root->fileHoldsRepairs = true;
    // Must come before the snapshot or direct write, which use the stored texts and not the live
    // records.
    s.root->Flush();
    BaseSaveWrapper& wrapper = ActiveWrapper();
    if (wrapper.UseThreads()) {
        s.writer.Submit(s.root->Snapshot(), wrapper, SaveFileName);
        // From here on the file holds the repaired records, unless this write fails (see above).
        s.repairsSubmitted = s.root->fileHoldsRepairs;
        // Cleared only after the snapshot has taken its copy of the flag and repairsSubmitted has
        // remembered it for a possible retry.
        s.root->fileHoldsRepairs = false;
    } else if (s.writer.WriteNow(*s.root, wrapper, SaveFileName)) {
        // After a failed direct write the flag stays set, so the next attempt still knows about
        // the repairs.
        s.root->fileHoldsRepairs = false;
    }
    Engine::Log::Info("[Save Controller]: Game is saved!");
    s.saveRequired = false;
}

// Writes the given root to the regular save file but leaves the controller's own root and flag
// alone, so a later Save of that root overwrites it.
void SaveController::SaveCustom(GlobalSave& root) {
    State& s = S();
    root.Flush();
    BaseSaveWrapper& wrapper = ActiveWrapper();
    if (wrapper.UseThreads()) {
        s.writer.Submit(root.Snapshot(), wrapper, SaveFileName);
    } else {
        (void)s.writer.WriteNow(root, wrapper, SaveFileName);
    }
}

void SaveController::DeleteSaveFile() {
    // A write still in flight could otherwise put the file back after it was deleted.
    S().writer.WaitIdle();
    ActiveWrapper().Delete(SaveFileName);
}

bool SaveController::IsSaveLoaded() { return S().loaded; }

SaveLoadIncident SaveController::PendingLoadNotice() {
    if (!S().loaded) return SaveLoadIncident::None;
    const auto* notice = GetSaveObject<SaveNoticeSave>(SaveNoticeSave::UniqueName);
    if (notice == nullptr) return SaveLoadIncident::None;
    // The number comes from a save record, so it is matched against the known values instead of
    // cast: a 7 gives None.
    switch (notice->pendingNotice) {
        case static_cast<int>(SaveLoadIncident::RestoredFromBackup): return SaveLoadIncident::RestoredFromBackup;
        case static_cast<int>(SaveLoadIncident::ProgressReset): return SaveLoadIncident::ProgressReset;
        default: return SaveLoadIncident::None;
    }
}

void SaveController::MarkLoadNoticeShown() {
    if (!S().loaded) return;
    auto* notice = GetSaveObject<SaveNoticeSave>(SaveNoticeSave::UniqueName);
    // With nothing pending, returning here avoids a needless write.
    if (notice == nullptr || notice->pendingNotice == 0) return;
    notice->pendingNotice = 0;
    notice->MarkChanged();
}

// Reads a second root from the file, owned by the caller and separate from the live one. Waiting
// first lets a submitted save reach the disk before the read.
std::unique_ptr<GlobalSave> SaveController::GetGlobalSave() {
    S().writer.WaitIdle();
    std::unique_ptr<GlobalSave> root = ActiveWrapper().Load(SaveFileName);
    root->Init(EngineClockNow());
    return root;
}

void SaveController::UpdateTime(float time) {
    if (GlobalSave* root = S().root.get()) root->Time = time;
}

// This getter and the two below quietly give zero values when there is no root, unlike LoadedRoot,
// which logs an error.
std::int32_t SaveController::LevelId() {
    const GlobalSave* root = S().root.get();
    return root != nullptr ? root->levelId : 0;
}

float SaveController::GameTime() {
    const GlobalSave* root = S().root.get();
    return root != nullptr ? root->gameTime : 0.0f;
}

std::chrono::system_clock::time_point SaveController::LastExitTime() {
    const GlobalSave* root = S().root.get();
    return root != nullptr ? root->lastExitTime : std::chrono::system_clock::time_point{};
}

BaseSaveWrapper& SaveController::ActiveWrapper() {
    State& s = S();
    // Created on first need, so a wrapper set beforehand keeps the default data folder from being
    // opened. Setting a null wrapper brings the default back at the next use.
    if (s.wrapper == nullptr) {
        std::string error;
        std::optional<Engine::DataFolder> folder = Engine::DataFolder::Open({}, &error);
        if (!folder) {
            // Saves then fail (logged at every write) and the game plays on from defaults.
            Engine::Log::ErrorF("[Save Controller]: No data folder for the save file: {}", error);
        }
        s.wrapper = std::make_unique<DefaultSaveWrapper>(folder ? folder->Root() : std::filesystem::path());
    }
    return *s.wrapper;
}

void SaveController::SetActiveWrapper(std::unique_ptr<BaseSaveWrapper> wrapper) {
    State& s = S();
    // A submitted write was given the old wrapper by reference, so it must finish before that
    // wrapper is destroyed.
    s.writer.WaitIdle();
    s.wrapper = std::move(wrapper);
}

void SaveController::UseDataFolder(const std::filesystem::path& folder) {
    SetActiveWrapper(std::make_unique<DefaultSaveWrapper>(folder));
}

void SaveController::WaitForPendingSave() { S().writer.WaitIdle(); }

// Waits first because the wrapper is destroyed below. Changes not yet submitted are dropped, and
// pointers to live records end with the root.
void SaveController::Reset() {
    State& s = S();
    s.writer.WaitIdle();
    s.writer.ClearFailure();
    ++s.generation;
    // The remembered runtime may be gone, so its pointer is only compared, and used just when it
    // is the current one.
    if (s.autoSave.IsValid() && Engine::Runtime::TryCurrent() == s.autoSaveRuntime) {
        s.autoSaveRuntime->Timers().Cancel(s.autoSave);
    }
    s.autoSave = {};
    s.autoSaveRuntime = nullptr;
    s.root.reset();
    s.loaded = false;
    s.saveRequired = false;
    s.repairsSubmitted = false;
    s.wrapper.reset();
    OnSaveLoaded.Clear();
}

}  // namespace Kelvarin
