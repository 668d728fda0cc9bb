#pragma once
// The key-value preferences store: ints, floats and texts by string key, kept in one SQLite
// database file in the data folder ("prefs.sqlite"). Every set is written at once (its own
// statement); Save() also flushes the database's log into the file. Main thread only.
//
// Types: a key holds the type it was last set with. GetInt of a float or text key and GetString
// of a number key give the fallback (no silent conversion of texts); GetFloat of an int key gives
// the int as a float. HasKey is true for any type.
//
// A database file that cannot be opened or is corrupt (checked when the store opens) is logged,
// moved aside as "prefs.sqlite.corrupt-YYYYMMDD-HHMMSS" and replaced by a fresh, empty store:
// the game goes on. A database locked by another process is not moved; the store then lives in
// memory for this run (logged), as it does when no file can be created at all.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Preferences final {
public:
    static constexpr const char* FileName = "prefs.sqlite";

    // Opens or creates the store in `databaseFile` (recovering as described above).
    explicit Preferences(std::filesystem::path databaseFile);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    [[nodiscard]] int GetInt(std::string_view key, int fallback = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float fallback = 0.0f) const;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    [[nodiscard]] bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Makes everything set so far durable in the database file.
    void Save();

    [[nodiscard]] const std::filesystem::path& File() const;
    // False when the store fell back to memory (nothing will survive this run).
    [[nodiscard]] bool IsPersistent() const;
    // Where a bad database file was moved when this store opened; none when it opened cleanly.
    [[nodiscard]] const std::optional<std::filesystem::path>& KeptAside() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Engine
