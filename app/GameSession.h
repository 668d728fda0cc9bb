#pragma once
// One run of the game as the executable makes it: content loaded and checked, the data folder
// opened (log, analytics, screenshots), the runtime with audio, the SDL input sink and the
// pointer routing to the interface, the Application (window or headless), the shipped start-up
// (GameBootstrap) and the interface drawn over the 3D view at the window's size.
//
// With `record` set the session is written down as it runs (SessionRecorder) and saved when Run()
// ends; with `replay` set it is built from a recording instead of the flags and Run() plays the
// recording back headless (SessionReplayer), printing what differs.
//
// `strandfire` builds one and runs it; the windowed tests build one the same way, add their own
// frame systems to GetRuntime() and run it, so what they play is what a player plays.
#include "app/LaunchOptions.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {
class Application;
class Runtime;
}  // namespace Engine

namespace Strandfire {

class GameSession final {
public:
    // Sets everything up and starts the game's first scene. Errors that stop the start are
    // printed to stderr; IsReady() is then false and Run() returns the exit code.
    explicit GameSession(const LaunchOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    [[nodiscard]] bool IsReady() const;
    // Runs the frame loop to its end and prints the summary line; the process's exit code.
    int Run();

    // Valid while IsReady().
    [[nodiscard]] Engine::Runtime& GetRuntime();
    [[nodiscard]] Engine::Application& GetApplication();
    [[nodiscard]] const std::filesystem::path& DataFolder() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Strandfire
