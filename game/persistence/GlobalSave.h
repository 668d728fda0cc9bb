#pragma once
// The save root: everything the save file holds, plus the working values of this run.
//
// Records live in slots in the order they were first requested. A record is decoded from its
// text only when first asked for and encoded only when it was asked for in this run, so records
// nobody touched keep their stored text byte for byte. Fields of the file this version does not
// know are kept as they were and written back.
#include "game/persistence/ISaveObject.h"
#include "game/persistence/SavedDataContainer.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Kelvarin {

// How a loaded root came to be, when it is not simply the file as it was: told to the player once.
enum class SaveLoadIncident {
    None = 0,
    // The file (or some of its records) could not be read; the last good copy filled the gap.
    RestoredFromBackup = 1,
    // The file (or some of its records) could not be read and no good copy could fill the gap:
    // what was lost starts from its defaults.
    ProgressReset = 2,
};

class GlobalSave final {
public:
    // A record text that failed to decode. It stays in the file, next to the record's fresh
    // defaults, so a player's progress lost to a bad record can still be recovered by hand.
    struct KeptAsideRecord {
        std::int32_t hash = 0;
        std::string name;  // empty when the record was requested by hash only
        std::string json;
        std::string reason;
    };

    GlobalSave() = default;
    GlobalSave(GlobalSave&&) noexcept = default;
    GlobalSave& operator=(GlobalSave&&) noexcept = default;
    GlobalSave(const GlobalSave&) = delete;
    GlobalSave& operator=(const GlobalSave&) = delete;

    // --- stored
    std::string buildId;    // not set by the game
    std::int32_t levelId = 0;  // not set by the game
    std::vector<SavedDataContainer> saveObjects;
    float gameTime = 0.0f;  // seconds
    std::chrono::system_clock::time_point lastExitTime{};
    std::vector<KeptAsideRecord> keptAsideRecords;
    // Top-level fields of the file that this version does not know (a later version's), in file
    // order; written back unchanged.
    nlohmann::ordered_json unknownFields = nlohmann::ordered_json::object();

    // --- working values of this run (engine clock seconds)
    float lastFlushTime = 0.0f;
    float Time = 0.0f;
    // Set by Decode: record slots of the file that were malformed and went to keptAsideRecords,
    // and every problem met (those slots, root fields of the wrong type), for the log.
    int rejectedSlots = 0;
    std::vector<std::string> decodeProblems;
    // Set by the file access that loaded this root.
    SaveLoadIncident loadIncident = SaveLoadIncident::None;
    // The record texts of the last good copy, by hash (set by the file access that loaded this
    // root): what a broken record of this root falls back to.
    std::vector<SavedDataContainer> fallbackRecords;
    // This run repaired something that the file on disk holds (a broken record, a value brought
    // into range): that file must not become the last good copy. Travels in snapshots; the save
    // controller clears it once a write has replaced the file.
    bool fileHoldsRepairs = false;

    // True when a slot for `hash` exists (requested or only stored).
    [[nodiscard]] bool HasSlot(std::int32_t hash) const;

    // Starts a run on this root: no record counts as restored, both clocks read `time`.
    void Init(float time);
    // Brings the stored texts up to date with the live records (main thread, before a write).
    void Flush();

    // The live record of `hash`: decoded from its text on first request, created with its
    // defaults when the root has no slot for it. Null (logged) when the slot already holds a
    // record of another type. `name` only makes log lines readable.
    template <typename T>
    [[nodiscard]] T* GetSaveObject(std::int32_t hash, std::string_view name = {}) {
        static_assert(std::is_base_of_v<ISaveObject, T> && std::is_default_constructible_v<T>,
                      "save records derive from ISaveObject and have a parameterless constructor");
        ISaveObject* object = Restore(hash, name, [] { return std::unique_ptr<ISaveObject>(std::make_unique<T>()); });
        auto* typed = dynamic_cast<T*>(object);
        if (object != nullptr && typed == nullptr) ReportTypeMismatch(hash, name);
        return typed;
    }

    // The stored fields only, detached from the live records: what a background write encodes
    // while the main thread goes on changing records.
    [[nodiscard]] GlobalSave Snapshot() const;

    // The file form: one JSON object, compact.
    [[nodiscard]] std::string Encode() const;
    // None when `bytes` is not a save root at all (not JSON, not an object, no readable record
    // list); `error` then says why. A malformed record slot rejects only that slot: its raw text
    // goes to keptAsideRecords (counted in rejectedSlots, told in decodeProblems) and every good
    // slot loads. Nothing is logged here.
    [[nodiscard]] static std::optional<GlobalSave> Decode(std::string_view bytes, std::string& error);

private:
    using Factory = std::unique_ptr<ISaveObject> (*)();
    ISaveObject* Restore(std::int32_t hash, std::string_view name, Factory factory);
    static void ReportTypeMismatch(std::int32_t hash, std::string_view name);
    static std::optional<GlobalSave> DecodeChecked(std::string_view bytes, std::string& error);
};

}  // namespace Kelvarin
