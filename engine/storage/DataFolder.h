#pragma once
// The persistent data folder: where the save file, the preferences store and the analytics log
// live. Chosen, first match wins:
//   1. an explicit folder (the --data-dir flag),
//   2. the STRANDFIRE_DATA_DIR environment variable (when not empty),
//   3. $XDG_DATA_HOME/strandfire (when XDG_DATA_HOME is an absolute path),
//   4. $HOME/.local/share/strandfire.
// Relative explicit or environment paths are taken relative to the working directory.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class DataFolderSource { Explicit, Environment, XdgDataHome, Home };

class DataFolder final {
public:
    static constexpr const char* EnvironmentVariable = "STRANDFIRE_DATA_DIR";
    static constexpr const char* FolderName = "strandfire";

    // getenv by default; tests pass their own.
    using EnvironmentLookup = std::function<const char*(const char* name)>;

    struct Choice {
        std::filesystem::path Path;
        DataFolderSource Source;
    };

    // Which folder would be used (nothing is created). None when no rule applies (no HOME).
    [[nodiscard]] static std::optional<Choice> Resolve(const std::filesystem::path& explicitFolder,
                                                       const EnvironmentLookup& environment = {});
    // Resolves and creates the folder. None when it cannot be made or no file can be written in
    // it (tried with a file made and removed again); the reason is logged and,
    // when `error` is given, written there.
    [[nodiscard]] static std::optional<DataFolder> Open(const std::filesystem::path& explicitFolder = {},
                                                        std::string* error = nullptr,
                                                        const EnvironmentLookup& environment = {});

    DataFolder(std::filesystem::path folder, DataFolderSource folderSource)
        : root(std::move(folder)), source(folderSource) {}

    [[nodiscard]] const std::filesystem::path& Root() const { return root; }
    [[nodiscard]] DataFolderSource Source() const { return source; }
    // <root>/<fileName> ("save", "prefs.sqlite", "analytics.jsonl").
    [[nodiscard]] std::filesystem::path PathOf(std::string_view fileName) const { return root / std::string(fileName); }

private:
    std::filesystem::path root;
    DataFolderSource source;
};

}  // namespace Engine
