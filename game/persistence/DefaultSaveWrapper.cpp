/*
 * Loads and writes the save file together with a second, last good copy beside it. Load tries the
 * main file first, fills lost records from the copy, and turns to the copy alone when the file is
 * missing or unreadable; with neither it returns an empty root. Save first moves the outgoing
 * file's content into the copy, then replaces the file, so the order of those two steps matters.
 * Apart from the folder path the object holds no state, and what happened during a load travels in
 * the returned root.
 */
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

// The error_code overload does not throw; a path that cannot be examined counts as absent.
bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// The save file or its copy: a regular file within the cap, never a FIFO or a device.
Engine::AtomicFile::BoundedRead ReadSaveFile(const std::filesystem::path& path) {
    return Engine::AtomicFile::ReadRegular(path, DefaultSaveWrapper::MaxFileBytes);
}

std::optional<std::string> ReadGoodCopy(const std::filesystem::path& backup) {
    Engine::AtomicFile::BoundedRead read = ReadSaveFile(backup);
    // A missing copy is normal and stays silent, while a copy that is there but unreadable is
    // logged. The caller gets an empty optional in both cases.
    if (!read.bytes && read.problem != Engine::AtomicFile::ReadProblem::Missing) {
        Engine::Log::ErrorF("[Save Controller]: The last good copy is not used: {}", read.message);
    }
    return std::move(read.bytes);
}

}  // namespace

DefaultSaveWrapper::DefaultSaveWrapper(std::filesystem::path dataFolder) : folder(std::move(dataFolder)) {}

std::filesystem::path DefaultSaveWrapper::PathOf(std::string_view fileName) const {
    return folder / std::string(fileName);
}

std::filesystem::path DefaultSaveWrapper::BackupOf(std::string_view fileName) const {
    // The suffix goes after the whole name, so "save.json" has its copy in "save.json.bak".
    return folder / (std::string(fileName) + BackupSuffix);
}

std::unique_ptr<GlobalSave> DefaultSaveWrapper::Load(std::string_view fileName) {
    using Engine::AtomicFile;
    const std::filesystem::path path = PathOf(fileName);
    const std::filesystem::path backup = BackupOf(fileName);
    AtomicFile::BoundedRead read = ReadSaveFile(path);
    if (read.problem == AtomicFile::ReadProblem::Missing) {
        // A dangling link is missing too: what it names cannot be read.
        std::error_code ec;
        // is_symlink looks at the link itself and not at its target, which tells a dangling link
        // from a file that is really absent.
        if (!std::filesystem::is_symlink(path, ec)) {
            // This root carries no incident, unlike the fresh one from LoadBackup, because no
            // progress was lost.
            if (!Exists(backup)) return std::make_unique<GlobalSave>();  // a first start
            Engine::Log::ErrorF("[Save Controller]: Save file '{}' is missing but its last good copy exists",
                                path.string());
            return LoadBackup(backup);
        }
        // Changing the problem sends the link down the same path as a damaged file: it is moved
        // aside under the "corrupt" label and the copy is loaded.
        read.problem = AtomicFile::ReadProblem::NotRegular;
        read.message = fmt::format("'{}' is a link to nothing", path.string());
    }

    std::string error;
    if (read.bytes) {
        if (std::optional<GlobalSave> root = GlobalSave::Decode(*read.bytes, error)) {
            auto loaded = std::make_unique<GlobalSave>(std::move(*root));
            LogDecodeProblems(*loaded, path);
            // The copy is read even when the file decoded without trouble, because its records are
            // also the fallback for values later found out of range. If it does not decode,
            // fallbackRecords is left unfilled and the load still succeeds.
            if (const std::optional<std::string> copyBytes = ReadGoodCopy(backup)) {
                std::string copyError;
                if (std::optional<GlobalSave> copy = GlobalSave::Decode(*copyBytes, copyError)) {
                    loaded->fallbackRecords = std::move(copy->saveObjects);
                }
            }
            // Must come after fallbackRecords is filled, since the lost records are taken from
            // there.
            if (loaded->rejectedSlots > 0) RecoverRejectedRecords(*loaded);
            return loaded;
        }
    } else {
        error = read.message;
    }

    const bool tooLarge = read.problem == AtomicFile::ReadProblem::TooLarge;
    const char* what = tooLarge ? "is too large" : "cannot be decoded";
    // Moving the file away keeps its content from being overwritten by the next save. If the move
    // fails, loading goes on from the copy all the same.
    if (const auto aside = AtomicFile::MoveAside(path, tooLarge ? TooLargeLabel : CorruptLabel)) {
        Engine::Log::ErrorF("[Save Controller]: Save file '{}' {} ({}); it is kept aside as '{}'", path.string(), what,
                            error, aside->string());
    } else {
        Engine::Log::ErrorF(
            "[Save Controller]: Save file '{}' {} ({}) and could not be moved aside; the next save replaces it",
            path.string(), what, error);
    }
    return LoadBackup(backup);
}

// Reached only when the main file gave no root, so either result carries an incident:
// RestoredFromBackup for a copy that decodes, ProgressReset for an empty root.
std::unique_ptr<GlobalSave> DefaultSaveWrapper::LoadBackup(const std::filesystem::path& backup) {
    if (std::optional<std::string> bytes = ReadGoodCopy(backup)) {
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

// Example: the copy holds hashes 1, 2 and 3, and the file kept 1 and 3 with one slot rejected.
// Hash 2 is appended from the copy and the incident becomes RestoredFromBackup.
void DefaultSaveWrapper::RecoverRejectedRecords(GlobalSave& root) {
    // Slots are only ever added to a save, so every record of the copy that the file lacks is
    // one the file lost.
    int recovered = 0;
    for (const SavedDataContainer& slot : root.fallbackRecords) {
        if (root.HasSlot(slot.hash)) continue;
        SavedDataContainer& restored = root.saveObjects.emplace_back();
        restored.hash = slot.hash;
        // Copied and not moved, so fallbackRecords stays complete for later use.
        restored.json = slot.json;
        ++recovered;
        Engine::Log::ErrorF("[Save Controller]: Record hash {} is taken from the last good copy", slot.hash);
    }
    if (recovered == 0) {
        Engine::Log::ErrorF(
            "[Save Controller]: {} malformed record(s) could not be taken from a good copy; they start from their "
            "defaults",
            root.rejectedSlots);
    }
    // One recovered record is enough for RestoredFromBackup, even if more slots were rejected;
    // ProgressReset means that none came back.
    root.loadIncident = recovered > 0 ? SaveLoadIncident::RestoredFromBackup : SaveLoadIncident::ProgressReset;
}

// Must run before the file is replaced, as it reads the old content from disk. A file that is
// missing, too large or not regular yields no bytes and leaves the copy alone.
void DefaultSaveWrapper::KeepAsBackup(const std::filesystem::path& file, const std::filesystem::path& backup) {
    const std::optional<std::string> previous = ReadSaveFile(file).bytes;
    if (!previous) return;
    std::string error;
    const std::optional<GlobalSave> decoded = GlobalSave::Decode(*previous, error);
    // A damaged file never replaces a good copy.
    if (!decoded || !decoded->decodeProblems.empty()) return;
    // Rewriting an identical copy would only cost an fsync.
    if (const std::optional<std::string> current = ReadSaveFile(backup).bytes; current && *current == *previous) {
        return;
    }
    // A failure here is only logged, so the save itself still goes ahead.
    if (const Engine::StorageStatus status = Engine::AtomicFile::Write(backup, *previous); !status) {
        Engine::Log::ErrorF("[Save Controller]: Could not keep a good copy of the save: {}", status.Message);
    }
}

// Example with saves A, B and C in an empty folder: A is written to both files, B leaves A in the
// copy, and C leaves B there. The copy thus trails the file by one write.
Engine::StorageStatus DefaultSaveWrapper::Save(const GlobalSave& root, std::string_view fileName) {
    const std::filesystem::path path = PathOf(fileName);
    const std::filesystem::path backup = BackupOf(fileName);
    // A file whose records this run had to repair is no good copy; the copy stays as it is.
    if (!root.fileHoldsRepairs) KeepAsBackup(path, backup);
    const std::string bytes = root.Encode();
    Engine::StorageStatus status = Engine::AtomicFile::Write(path, bytes);
    // Checked only after a successful write, so bytes that did not reach the main file are not
    // made the good copy.
    if (status && !Exists(backup)) {
        // The first file of a data folder: it is its own good copy until the next write.
        if (const Engine::StorageStatus copy = Engine::AtomicFile::Write(backup, bytes); !copy) {
            Engine::Log::ErrorF("[Save Controller]: Could not keep a good copy of the save: {}", copy.Message);
        }
    }
    // Reports the main file alone; trouble with the copy does not turn a written save into a
    // failed one.
    return status;
}

void DefaultSaveWrapper::Delete(std::string_view fileName) {
    // Both have to go: if the copy stayed behind, the next Load would find the file missing and
    // bring the deleted progress back.
    for (const std::filesystem::path& path : {PathOf(fileName), BackupOf(fileName)}) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        // Removing a file that does not exist sets no error, so deleting twice logs nothing.
        if (ec) Engine::Log::ErrorF("[Save Controller]: Could not delete '{}': {}", path.string(), ec.message());
    }
}

}  // namespace Kelvarin
