/*
 * Sends each log line, under one process-wide mutex, to the console, an optional log file and
 * every registered LogCapture. A capture registers itself on construction, keeps its own copy of
 * the lines under its own mutex, and unregisters on destruction. The shared mutex is taken before
 * a capture's, never the other way round, so reading a capture cannot deadlock with a writer.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace Engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    // Atomic because SetConsoleEnabled changes it without taking the mutex.
    std::atomic<bool> consoleEnabled{true};
};

LogState& State() {
    static LogState state;
    return state;
}

// Creates the logger on first use with no lock of its own, so callers must hold the state mutex.
spdlog::logger& Console() {
    LogState& s = State();
    if (!s.console) {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        s.console = std::make_shared<spdlog::logger>("strandfire", sink);
        s.console->set_pattern("%^%L%$ %v");
    }
    return *s.console;
}

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.consoleEnabled.load()) {
        // The text is passed as an argument to "{}", so braces inside it are printed as they are.
        Console().log(level == LogLevel::Error ? spdlog::level::err : spdlog::level::info, "{}", text);
    }
    if (s.file) {
        s.file->log(level == LogLevel::Error ? spdlog::level::err : spdlog::level::info, "{}", text);
        s.file->flush();
    }
    // Captures receive the line even when the console is off and no file is set.
    for (LogCapture* capture : s.captures) capture->Add(level, text);
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

void Log::SetFile(const std::string& path, std::size_t maxBytes, std::size_t keptFiles) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Dropped first, so an empty path or a failed open leaves file logging off.
    s.file.reset();
    if (path.empty()) return;
    try {
        // Appends to the file of the last run and rotates once it passes the cap.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, keptFiles, false);
        s.file = std::make_shared<spdlog::logger>("strandfire-file", sink);
        s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e %L %v");
    } catch (const spdlog::spdlog_ex& e) {
        // Goes straight to the console logger: Log::Error would lock the mutex already held here.
        Console().error("[Log]: cannot open log file {}: {}", path, e.what());
    }
}

LogCapture::LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& s = State();
    // Waits for a Write in progress, which may still be calling Add on this capture.
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

void LogCapture::Add(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex);
    lines.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex);
    return lines;
}

bool LogCapture::Contains(std::string_view exactText) const { return Count(exactText) > 0; }

bool LogCapture::ContainsSubstring(std::string_view part) const {
    std::lock_guard lock(mutex);
    // An empty part matches as soon as one line exists.
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

int LogCapture::Count(std::string_view exactText) const {
    std::lock_guard lock(mutex);
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == exactText; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex);
    lines.clear();
}

}  // namespace Engine
