/*
 * Loads, writes and deletes the save file together with a backup beside it. Load decodes the main
 * file and copies its bytes to the backup; when reading or decoding fails, it tries to move the
 * file aside and falls back to the backup, then to a fresh save. Load thus returns a save on each
 * of its paths, and problems show only in the log. Save touches the main file alone, so the backup
 * holds the state of the last clean load, not of the last write.
 */
#include "game/persistence/DefaultSaveWrapper.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <system_error>

namespace Kelvarin {

DefaultSaveWrapper::DefaultSaveWrapper(std::filesystem::path dataFolder) : folder(std::move(dataFolder)) {}

std::filesystem::path DefaultSaveWrapper::PathOf(std::string_view fileName) const {
    return folder / std::string(fileName);
}

std::filesystem::path DefaultSaveWrapper::BackupOf(std::string_view fileName) const {
    return folder / (std::string(fileName) + BackupSuffix);
}

std::unique_ptr<GlobalSave> DefaultSaveWrapper::Load(std::string_view fileName) {
    const std::filesystem::path path = PathOf(fileName);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::make_unique<GlobalSave>();

    std::string error;
    std::optional<std::string> bytes = Engine::AtomicFile::Read(path);
    if (bytes) {
        if (std::optional<GlobalSave> root = GlobalSave::Decode(*bytes, error)) {
            // Only bytes that have just decoded reach the backup, so a damaged file does not
            // replace the last good copy.
            RefreshBackup(BackupOf(fileName), *bytes);
            return std::make_unique<GlobalSave>(std::move(*root));
        }
    } else {
        error = "the file cannot be read";
    }

    // The move has to come before the next save, which writes to the same path and would replace
    // the damaged bytes.
    if (const auto aside = Engine::AtomicFile::MoveAside(path, CorruptLabel)) {
        Engine::Log::ErrorF("[Save Controller]: Save file '{}' cannot be decoded ({}); it is kept aside as '{}'",
                            path.string(), error, aside->string());
    } else {
        Engine::Log::ErrorF(
            "[Save Controller]: Save file '{}' cannot be decoded ({}) and could not be moved aside; the next save "
            "replaces it",
            path.string(), error);
    }
    return LoadBackup(BackupOf(fileName));
}

std::unique_ptr<GlobalSave> DefaultSaveWrapper::LoadBackup(const std::filesystem::path& backup) {
    if (std::optional<std::string> bytes = Engine::AtomicFile::Read(backup)) {
        std::string error;
        if (std::optional<GlobalSave> root = GlobalSave::Decode(*bytes, error)) {
            Engine::Log::ErrorF("[Save Controller]: Starting from the last good copy of the save, '{}'",
                                backup.string());
            return std::make_unique<GlobalSave>(std::move(*root));
        }
        Engine::Log::ErrorF("[Save Controller]: The last good copy '{}' cannot be decoded either ({})",
                            backup.string(), error);
    }
    Engine::Log::Error("[Save Controller]: No good copy of the save exists; starting a fresh save");
    return std::make_unique<GlobalSave>();
}

void DefaultSaveWrapper::RefreshBackup(const std::filesystem::path& backup, const std::string& goodBytes) {
    // Rewriting an identical copy at every start would only cost an fsync.
    if (const std::optional<std::string> current = Engine::AtomicFile::Read(backup); current && *current == goodBytes) {
        return;
    }
    // A failed backup is only logged: the save itself has decoded, and Load still returns it.
    if (const Engine::StorageStatus status = Engine::AtomicFile::Write(backup, goodBytes); !status) {
        Engine::Log::ErrorF("[Save Controller]: Could not keep a good copy of the save: {}", status.Message);
    }
}

Engine::StorageStatus DefaultSaveWrapper::Save(const GlobalSave& root, std::string_view fileName) {
    return Engine::AtomicFile::Write(PathOf(fileName), root.Encode());
}

void DefaultSaveWrapper::Delete(std::string_view fileName) {
    // The backup goes too: left behind, it could bring deleted progress back when a later save
    // file fails to decode.
    for (const std::filesystem::path& path : {PathOf(fileName), BackupOf(fileName)}) {
        // Removing a file that does not exist sets no error, so a missing backup logs nothing.
        std::error_code ec;
        std::filesystem::remove(path, ec);
        if (ec) Engine::Log::ErrorF("[Save Controller]: Could not delete '{}': {}", path.string(), ec.message());
    }
}

}  // namespace Kelvarin
