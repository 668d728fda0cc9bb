/*
 * Builds a running game in one constructor and lets a benchmark step it until a condition holds.
 * DataFolder owns the directory on disk while ShippedGame keeps only its path, so one folder can
 * serve several launches and must outlive them. A caller checks Ok after construction, then calls
 * FramesUntil.
 */
#pragma once
// The shipped game, headless, as `strandfire --headless` starts it, for benchmarks that measure
// whole flows: content, runtime, start-up, a temporary data folder removed afterwards.
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/startup/GameBootstrap.h"
#include "game/startup/GameContent.h"
#include "game/level/GameSettings.h"

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Bench {

// A data folder that outlives several launches.
class DataFolder final {
public:
    // The process id keeps concurrent processes apart, and leftovers under a reused id are wiped
    // first. A second DataFolder in the same process names the same path and empties it.
    DataFolder() {
        path = std::filesystem::temp_directory_path() / ("strandfire-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~DataFolder() { std::filesystem::remove_all(path); }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    std::filesystem::path path;
};

class ShippedGame final {
public:
    ShippedGame(const std::filesystem::path& dataFolder, bool autoplay, bool endless = false, std::uint64_t seed = 7)
        : content(STRANDFIRE_DATA_DIR), report(Kelvarin::LoadGameContent(content)), folder(dataFolder) {
        // Leaves runtime and game null, which Ok reports; FramesUntil dereferences runtime, so it
        // must not be called then.
        if (!report.Ok()) return;
        content.MakeCurrent();
        runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{.seed = seed});
        Engine::AudioSystem::Get(*runtime).LoadRecipes(content.PathOf("Audio/Sounds.json").string());
        Kelvarin::GameBootOptions options;
        options.Content = &content;
        options.Settings = report.settings.get();
        options.DataFolder = folder;
        options.Autoplay = autoplay;
        options.AutoplayEndless = endless;
        options.Deterministic = true;
        game = std::make_unique<Kelvarin::GameBootstrap>(*runtime, std::move(options));
        game->Start();
    }
    ~ShippedGame() {
        if (runtime) runtime->SetApplicationPaused(true);
        // The game was built on a reference to the runtime, so it is destroyed first.
        game.reset();
        runtime.reset();
    }
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    [[nodiscard]] bool Ok() const { return runtime != nullptr; }

    // Frames of `frameSeconds` until `done` holds or `maxFrames` ran.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames, float frameSeconds = 1.0f / 60.0f) {
        // A condition that already holds costs no frame; the check after the loop covers the last
        // one.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            runtime->Frame(frameSeconds);
        }
        return done();
    }

    // Stays ahead of report, whose initialiser reads it.
    Engine::ContentLibrary content;
    Kelvarin::GameContentReport report;
    std::filesystem::path folder;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Kelvarin::GameBootstrap> game;
};

}  // namespace Bench
