#pragma once
// SaveController: the one save file of the game and its records, class-wide.
//
// The game controller calls Initialise once; owners then ask for their records by unique name
// and change them in place. Save() flushes the records on the main thread into a detached
// snapshot and hands it to the background writer, so the frame never waits for the disk and the
// write never sees changes made after the flush. Writes never overlap; the newest snapshot wins.
//
// Every change of what the player owns is noted (MarkAsSaveIsRequired, or the record's own
// MarkChanged); inside a running game the noted changes of a frame are written at the end of that
// frame, as one save. Without a runtime they wait for the next Save.
//
// Main thread only, except the file write itself.
//
//     auto* level = SaveController::GetSaveObject<LevelSave>("level");
//     level->LevelIndex++;
//     level->MarkChanged();   // written at the end of this frame
#include "engine/core/Event.h"
#include "game/persistence/BaseSaveWrapper.h"
#include "game/persistence/GlobalSave.h"
#include "game/persistence/SaveNameHash.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace Kelvarin {

class SaveController final {
public:
    static constexpr const char* SaveFileName = "save";
    // Game seconds between two periodic saves (only with useAutoSave).
    static constexpr float AutoSaveIntervalSeconds = 30.0f;

    SaveController() = delete;

    // Loads the file (or, with clearSave, starts an empty root) and marks the save loaded.
    // overrideTime -1 (any negative) means the engine clock's current game time. With
    // useAutoSave a game-time timer of the current runtime saves every 30 s.
    static void Initialise(bool useAutoSave, bool clearSave, float overrideTime);

    // The live record of that name, the same object for every request of the run. Null (logged
    // "Save controller has not been initialized") before Initialise.
    template <typename T>
    [[nodiscard]] static T* GetSaveObject(std::string_view uniqueName) {
        GlobalSave* root = LoadedRoot();
        return root != nullptr ? root->GetSaveObject<T>(SaveNameHash::Of(uniqueName), uniqueName) : nullptr;
    }
    template <typename T>
    [[nodiscard]] static T* GetSaveObject(std::int32_t hash) {
        GlobalSave* root = LoadedRoot();
        return root != nullptr ? root->GetSaveObject<T>(hash) : nullptr;
    }

    // Notes that a record changed. In a running game the save is written at the end of the
    // current frame (all the changes of one frame make one save); otherwise the next Save(false)
    // writes.
    static void MarkAsSaveIsRequired();
    [[nodiscard]] static bool IsSaveRequired();
    // Writes when forced, when a change was noted or when the previous write failed.
    static void Save(bool forceSave);
    static void DeleteSaveFile();

    [[nodiscard]] static bool IsSaveLoaded();
    // The file read again into a separate root (after any write in flight).
    [[nodiscard]] static std::unique_ptr<GlobalSave> GetGlobalSave();
    // Flushes `root` and writes it to the save file (in the background when the wrapper allows).
    // `root` may be destroyed as soon as this returns.
    static void SaveCustom(GlobalSave& root);
    static void UpdateTime(float time);
    [[nodiscard]] static std::int32_t LevelId();
    [[nodiscard]] static float GameTime();
    [[nodiscard]] static std::chrono::system_clock::time_point LastExitTime();

    // What the player has not been told yet about the last load: the save was restored from its
    // good copy, or progress was reset. None when there is nothing to tell. The notice lives in
    // the save until MarkLoadNoticeShown, so a run that ends before the menu tells it next time.
    [[nodiscard]] static SaveLoadIncident PendingLoadNotice();
    // The player has seen the notice: it is never shown again (saved at once).
    static void MarkLoadNoticeShown();

    // Raised after the file was loaded (not after a clear start).
    static inline Engine::Event<> OnSaveLoaded;

    // The file access in use. Without one set, the first use opens the default data folder.
    [[nodiscard]] static BaseSaveWrapper& ActiveWrapper();
    static void SetActiveWrapper(std::unique_ptr<BaseSaveWrapper> wrapper);
    // Shorthand: the default wrapper on `folder`.
    static void UseDataFolder(const std::filesystem::path& folder);

    // Blocks until no write is queued or running (shutdown, tests).
    static void WaitForPendingSave();
    // Back to "not loaded": waits for writes, drops the root, the wrapper, the periodic save and
    // every OnSaveLoaded handler. A new game scene and every test start with it.
    static void Reset();

private:
    [[nodiscard]] static GlobalSave* LoadedRoot();
    static void Load(float time);
    static void InitClear(float time);
    static void StartAutoSave();
};

}  // namespace Kelvarin
