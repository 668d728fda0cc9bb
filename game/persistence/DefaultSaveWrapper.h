#pragma once
// The save file in the data folder, as compact JSON, replaced atomically on every write so a
// crash leaves the previous or the new file, never a torn one.
//
// The last good copy, "<file>.bak": every write first keeps the file it replaces there (when
// that file decodes cleanly), so the copy is never more than one write behind. The first write
// of a data folder makes the copy from the new file.
//
// Loading:
// - a file that decodes: loaded. A malformed record slot rejects only that slot; the records the
//   file lost that way are taken from the good copy when it has them.
// A file is the good copy only when it decoded without any fallback: not after a broken slot, a
// broken record or a value this run had to bring into range.
// - a file that exists but cannot be decoded, or is no regular file (a FIFO, a link to a device):
//   moved aside ("save.corrupt-YYYYMMDD-HHMMSS"), reported, and the good copy is loaded; without
//   one the game starts fresh. A file over MaxFileBytes is never read whole: it goes aside as
//   "save.too-large-..." the same way.
// - a record whose values are out of range falls back to the good copy's record (GlobalSave).
// - no file but a good copy (the file was moved aside in a run that ended before its next
//   write): the good copy is loaded.
// The loaded root's loadIncident says which of these happened, for the player's notice.
#include "game/persistence/BaseSaveWrapper.h"

#include <cstdint>
#include <filesystem>

namespace Kelvarin {

class DefaultSaveWrapper final : public BaseSaveWrapper {
public:
    static constexpr const char* BackupSuffix = ".bak";
    static constexpr const char* CorruptLabel = "corrupt";
    static constexpr const char* TooLargeLabel = "too-large";
    // A real save is a few kilobytes; this leaves room for years of records and kept-aside texts.
    static constexpr std::uintmax_t MaxFileBytes = 4u * 1024u * 1024u;

    explicit DefaultSaveWrapper(std::filesystem::path dataFolder);

    [[nodiscard]] std::unique_ptr<GlobalSave> Load(std::string_view fileName) override;
    [[nodiscard]] Engine::StorageStatus Save(const GlobalSave& root, std::string_view fileName) override;
    // Removes the file and its good copy.
    void Delete(std::string_view fileName) override;
    [[nodiscard]] bool UseThreads() const override { return true; }

    [[nodiscard]] const std::filesystem::path& Folder() const { return folder; }

private:
    [[nodiscard]] std::filesystem::path PathOf(std::string_view fileName) const;
    [[nodiscard]] std::filesystem::path BackupOf(std::string_view fileName) const;
    // The root in the good copy; a fresh root when there is none that decodes. Either way marked
    // with its incident.
    [[nodiscard]] static std::unique_ptr<GlobalSave> LoadBackup(const std::filesystem::path& backup);
    // Fills the slots that `root` lost to malformed records from the good copy's records.
    static void RecoverRejectedRecords(GlobalSave& root);
    // Copies the file about to be replaced to the good copy, when it decodes cleanly.
    static void KeepAsBackup(const std::filesystem::path& file, const std::filesystem::path& backup);

    std::filesystem::path folder;
};

}  // namespace Kelvarin
