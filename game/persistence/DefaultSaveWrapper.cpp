#include "game/persistence/DefaultSaveWrapper.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <system_error>

namespace Kelvarin {
namespace {

void LogDecodeProblems(const GlobalSave& root, const std::filesystem::path& path) {
    for (const std::string& problem : root.decodeProblems) {
        Engine::Log::ErrorF("[Save Controller]: '{}': {}", path.string(), problem);
    }
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace

DefaultSaveWrapper::DefaultSaveWrapper(std::filesystem::path dataFolder) : folder(std::move(dataFolder)) {}

std::filesystem::path DefaultSaveWrapper::PathOf(std::string_view fileName) const {
    return folder / std::string(fileName);
}

std::filesystem::path DefaultSaveWrapper::BackupOf(std::string_view fileName) const {
    return folder / (std::string(fileName) + BackupSuffix);
}

std::unique_ptr<GlobalSave> DefaultSaveWrapper::Load(std::string_view fileName) {
    const std::filesystem::path path = PathOf(fileName);
    const std::filesystem::path backup = BackupOf(fileName);
    if (!Exists(path)) {
        if (!Exists(backup)) return std::make_unique<GlobalSave>();  // a first start
        Engine::Log::ErrorF("[Save Controller]: Save file '{}' is missing but its last good copy exists", path.string());
        return LoadBackup(backup);
    }

    std::string error;
    std::optional<std::string> bytes = Engine::AtomicFile::Read(path);
    if (bytes) {
        if (std::optional<GlobalSave> root = GlobalSave::Decode(*bytes, error)) {
            auto loaded = std::make_unique<GlobalSave>(std::move(*root));
            LogDecodeProblems(*loaded, path);
            if (loaded->rejectedSlots > 0) RecoverRejectedRecords(*loaded, backup);
            return loaded;
        }
    } else {
        error = "the file cannot be read";
    }

    if (const auto aside = Engine::AtomicFile::MoveAside(path, CorruptLabel)) {
        Engine::Log::ErrorF("[Save Controller]: Save file '{}' cannot be decoded ({}); it is kept aside as '{}'",
                            path.string(), error, aside->string());
    } else {
        Engine::Log::ErrorF(
            "[Save Controller]: Save file '{}' cannot be decoded ({}) and could not be moved aside; the next save "
            "replaces it",
            path.string(), error);
    }
    return LoadBackup(backup);
}

std::unique_ptr<GlobalSave> DefaultSaveWrapper::LoadBackup(const std::filesystem::path& backup) {
    if (std::optional<std::string> bytes = Engine::AtomicFile::Read(backup)) {
        std::string error;
        if (std::optional<GlobalSave> root = GlobalSave::Decode(*bytes, error)) {
            Engine::Log::ErrorF("[Save Controller]: Starting from the last good copy of the save, '{}'",
                                backup.string());
            LogDecodeProblems(*root, backup);
            auto restored = std::make_unique<GlobalSave>(std::move(*root));
            restored->loadIncident = SaveLoadIncident::RestoredFromBackup;
            return restored;
        }
        Engine::Log::ErrorF("[Save Controller]: The last good copy '{}' cannot be decoded either ({})",
                            backup.string(), error);
    }
    Engine::Log::Error("[Save Controller]: No good copy of the save exists; starting a fresh save");
    auto fresh = std::make_unique<GlobalSave>();
    fresh->loadIncident = SaveLoadIncident::ProgressReset;
    return fresh;
}

void DefaultSaveWrapper::RecoverRejectedRecords(GlobalSave& root, const std::filesystem::path& backup) {
    // Slots are only ever added to a save, so every record of the copy that the file lacks is
    // one the file lost.
    int recovered = 0;
    if (const std::optional<std::string> bytes = Engine::AtomicFile::Read(backup)) {
        std::string error;
        if (const std::optional<GlobalSave> copy = GlobalSave::Decode(*bytes, error)) {
            for (const SavedDataContainer& slot : copy->saveObjects) {
                if (root.HasSlot(slot.hash)) continue;
                SavedDataContainer& restored = root.saveObjects.emplace_back();
                restored.hash = slot.hash;
                restored.json = slot.json;
                ++recovered;
                Engine::Log::ErrorF("[Save Controller]: Record hash {} is taken from the last good copy '{}'", slot.hash,
                                    backup.string());
            }
        }
    }
    if (recovered == 0) {
        Engine::Log::ErrorF(
            "[Save Controller]: {} malformed record(s) could not be taken from a good copy; they start from their "
            "defaults",
            root.rejectedSlots);
    }
    root.loadIncident = recovered > 0 ? SaveLoadIncident::RestoredFromBackup : SaveLoadIncident::ProgressReset;
}

void DefaultSaveWrapper::KeepAsBackup(const std::filesystem::path& file, const std::filesystem::path& backup) {
    const std::optional<std::string> previous = Engine::AtomicFile::Read(file);
    if (!previous) return;
    std::string error;
    const std::optional<GlobalSave> decoded = GlobalSave::Decode(*previous, error);
    // A damaged file never replaces a good copy.
    if (!decoded || !decoded->decodeProblems.empty()) return;
    // Rewriting an identical copy would only cost an fsync.
    if (const std::optional<std::string> current = Engine::AtomicFile::Read(backup); current && *current == *previous) {
        return;
    }
    if (const Engine::StorageStatus status = Engine::AtomicFile::Write(backup, *previous); !status) {
        Engine::Log::ErrorF("[Save Controller]: Could not keep a good copy of the save: {}", status.Message);
    }
}

Engine::StorageStatus DefaultSaveWrapper::Save(const GlobalSave& root, std::string_view fileName) {
    const std::filesystem::path path = PathOf(fileName);
    const std::filesystem::path backup = BackupOf(fileName);
    KeepAsBackup(path, backup);
    const std::string bytes = root.Encode();
    Engine::StorageStatus status = Engine::AtomicFile::Write(path, bytes);
    if (status && !Exists(backup)) {
        // The first file of a data folder: it is its own good copy until the next write.
        if (const Engine::StorageStatus copy = Engine::AtomicFile::Write(backup, bytes); !copy) {
            Engine::Log::ErrorF("[Save Controller]: Could not keep a good copy of the save: {}", copy.Message);
        }
    }
    return status;
}

void DefaultSaveWrapper::Delete(std::string_view fileName) {
    for (const std::filesystem::path& path : {PathOf(fileName), BackupOf(fileName)}) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        if (ec) Engine::Log::ErrorF("[Save Controller]: Could not delete '{}': {}", path.string(), ec.message());
    }
}

}  // namespace Kelvarin
