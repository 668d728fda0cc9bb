#pragma once
// Where the save root goes: the file access behind the save controller, replaceable so tools and
// tests can put something else there.
#include "engine/storage/StorageStatus.h"
#include "game/persistence/GlobalSave.h"

#include <memory>
#include <string_view>

namespace Kelvarin {

class BaseSaveWrapper {
public:
    virtual ~BaseSaveWrapper() = default;

    // The root stored under `fileName`; a new empty root when there is none. Never null.
    [[nodiscard]] virtual std::unique_ptr<GlobalSave> Load(std::string_view fileName) = 0;
    // Writes `root` (a snapshot the caller no longer touches). With UseThreads() this runs on
    // the background writer, one call at a time.
    [[nodiscard]] virtual Engine::StorageStatus Save(const GlobalSave& root, std::string_view fileName) = 0;
    virtual void Delete(std::string_view fileName) = 0;
    // True when Save may run off the main thread.
    [[nodiscard]] virtual bool UseThreads() const = 0;
};

}  // namespace Kelvarin
