#pragma once
// The save file in the data folder, as compact JSON, replaced atomically on every write so a
// crash leaves the previous or the new file, never a torn one.
//
// A file that exists but cannot be decoded is moved aside ("save.corrupt-YYYYMMDD-HHMMSS"),
// reported, and the game goes on from the last good copy: "<file>.bak", refreshed at every load
// that decoded cleanly. Without a good copy it starts fresh.
#include "game/persistence/BaseSaveWrapper.h"

#include <filesystem>

namespace Kelvarin {

class DefaultSaveWrapper final : public BaseSaveWrapper {
public:
    static constexpr const char* BackupSuffix = ".bak";
    static constexpr const char* CorruptLabel = "corrupt";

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
    void RefreshBackup(const std::filesystem::path& backup, const std::string& goodBytes);
    [[nodiscard]] std::unique_ptr<GlobalSave> LoadBackup(const std::filesystem::path& backup);

    std::filesystem::path folder;
};

}  // namespace Kelvarin
