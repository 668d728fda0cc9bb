#pragma once
// The real game in a real window, started as `strandfire` starts it (GameSession), and a script of
// steps that runs inside its frame loop: each step acts once (pushes SDL events, reads the game) and
// then waits, frame after frame, until its condition holds or its real-time limit passes. The run
// ends after the last step or the first one that timed out.
#include "app/GameSession.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Windowed {

// SDL events as a player's keyboard and mouse make them, into SDL's own queue: the window's input
// sink reads them as it reads real ones.
inline void PushKey(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    SDL_PushEvent(&e);
}

inline void PushMouseButton(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// A move with the left button held (a drag).
inline void PushMouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

class Script final : public Engine::FrameSystem {
public:
    using Clock = std::chrono::steady_clock;
    struct Step {
        std::string name;
        std::function<void()> act;
        std::function<bool()> until;
        double timeoutSeconds;
    };

    explicit Script(Engine::Runtime& owner) : runtime(owner) {}

    Script& Then(std::string name, std::function<void()> act, std::function<bool()> until = {}, double timeoutSeconds = 20.0) {
        steps.push_back({std::move(name), std::move(act), std::move(until), timeoutSeconds});
        return *this;
    }
    // Waits without acting.
    Script& WaitFor(std::string name, std::function<bool()> until, double timeoutSeconds = 30.0) {
        return Then(std::move(name), {}, std::move(until), timeoutSeconds);
    }
    // Lets `seconds` of real time pass.
    Script& Pause(std::string name, double seconds) {
        auto start = std::make_shared<Clock::time_point>();
        return Then(std::move(name), [start] { *start = Clock::now(); },
                    [start, seconds] { return std::chrono::duration<double>(Clock::now() - *start).count() >= seconds; },
                    seconds + 10.0);
    }

    void OnAfterUpdate(float) override {
        while (current < steps.size()) {
            Step& step = steps[current];
            if (!acted) {
                acted = true;
                startedAt = Clock::now();
                if (step.act) step.act();
            }
            if (!step.until || step.until()) {
                ++current;
                acted = false;
                continue;
            }
            if (std::chrono::duration<double>(Clock::now() - startedAt).count() > step.timeoutSeconds) {
                failed = "timed out at step '" + step.name + "'";
                runtime.RequestQuit();
            }
            return;
        }
        runtime.RequestQuit();
    }

    [[nodiscard]] bool Finished() const { return current == steps.size() && failed.empty(); }
    [[nodiscard]] const std::string& Failure() const { return failed; }

private:
    Engine::Runtime& runtime;
    std::vector<Step> steps;
    size_t current = 0;
    bool acted = false;
    Clock::time_point startedAt;
    std::string failed;
};

// A temporary data folder for one test.
struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(const std::string& tag) {
        path = std::filesystem::temp_directory_path() / ("strandfire-windowed-" + std::to_string(::getpid()) + "-" + tag);
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

inline Strandfire::LaunchOptions WindowOptions(const std::filesystem::path& dataFolder, int width, int height) {
    Strandfire::LaunchOptions o;
    o.dataDir = dataFolder.string();
    o.windowWidth = width;
    o.windowHeight = height;
    o.quiet = true;
    o.seconds = 120.0f;  // a hung script still ends
    return o;
}

// Runs the session with the script joined to its frame; false (the test skips) when no window can
// be opened here.
// The loading screen over the start; gone once the first room is built and its fade is over.
inline bool LoadingScreenGone() { return Engine::Runtime::Current().FindObject("[Loading]") == nullptr; }

// Takes the loading screen away at once, for tests that look at the pages under it (the
// loading screen has its own test).
inline void DropLoadingScreen() {
    if (Engine::GameObject* loading = Engine::Runtime::Current().FindObject("[Loading]")) loading->SetActive(false);
}

inline bool RunScripted(Strandfire::GameSession& session, Script& script) {
    if (!session.IsReady()) return false;
    if (session.GetApplication().Options().Headless) return false;
    session.GetRuntime().AddSystem(script, 500);
    int code = 0;
    {
#if defined(__SANITIZE_ADDRESS__)
        // SDL's video (D-Bus) and Mesa keep allocations for the life of the process.
        __lsan::ScopedDisabler thirdPartyAllocations;
#endif
        code = session.Run();
    }
    session.GetRuntime().RemoveSystem(script);
    EXPECT_EQ(code, 0);
    return session.GetApplication().Stats().Frames > 0;
}

}  // namespace Windowed
