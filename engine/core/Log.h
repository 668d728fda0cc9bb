#pragma once
// The engine's log: information and error levels through spdlog. Callers write the game's own
// bracketed source prefixes into the message ("[Save Controller]: Game is saved!").
#include <fmt/format.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log final {
public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);

    template <typename... Args>
    static void InfoF(fmt::format_string<Args...> format, Args&&... args) {
        Info(fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void ErrorF(fmt::format_string<Args...> format, Args&&... args) {
        Error(fmt::format(format, std::forward<Args>(args)...));
    }

    // Console output on or off (tests and benchmarks keep the console quiet; captures still see lines).
    static void SetConsoleEnabled(bool enabled);
    // The log file is capped: past maxBytes it becomes "<name>.1<ext>" (the older ones move up
    // to "<name>.<keptFiles><ext>", the oldest is dropped) and a new one starts, so a data folder
    // used for years holds at most (keptFiles + 1) x maxBytes of log.
    static constexpr std::size_t DefaultFileMaxBytes = 5 * 1024 * 1024;
    static constexpr std::size_t DefaultKeptFiles = 3;

    // Also append every line to this file (empty path: stop), rotated as above.
    static void SetFile(const std::string& path, std::size_t maxBytes = DefaultFileMaxBytes,
                        std::size_t keptFiles = DefaultKeptFiles);
};

// Collects every log line written while it lives, from any thread, so tests can assert the exact
// texts. Captures nest; each sees the lines written during its own lifetime.
class LogCapture final {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::vector<LogLine> Lines() const;
    [[nodiscard]] bool Contains(std::string_view exactText) const;
    [[nodiscard]] bool ContainsSubstring(std::string_view part) const;
    [[nodiscard]] int Count(std::string_view exactText) const;
    void Clear();

    // Called by the log for every line.
    void Add(LogLevel level, std::string_view text);

private:
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

}  // namespace Engine
