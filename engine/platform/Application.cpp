/*
 * Drives a Runtime frame by frame, either headless with a fixed time step or in an SDL window with
 * an OpenGL 3.3 core context. Run picks the loop and watches for termination signals meanwhile.
 * The windowed loop drains SDL events, runs one runtime frame, in which the renderer takes part as
 * a system, saves screenshots, swaps, and then checks the limits. Impl holds the window, context
 * and renderer, and its Shutdown must release them in a fixed order, after the renderer has left
 * the runtime. The text tools are created on demand and outlast a single run.
 */
#include "engine/platform/Application.h"

#include "engine/core/Log.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TextShaper.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>

namespace Engine {
namespace {

// The newest living Application; each one remembers the one before it in `previous`.
Application* currentApplication = nullptr;
// A signal handler may portably write little more than a volatile sig_atomic_t, so the signal only
// leaves a mark here and the loops look at it between frames.
volatile std::sig_atomic_t terminationRequested = 0;

extern "C" void OnTerminationSignal(int) { terminationRequested = 1; }

// Catches SIGTERM and SIGINT for the length of a run and puts the old handlers back after.
class TerminationWatch final {
public:
    // The flag is cleared before the handlers go in: a signal left from an earlier run does not
    // end this one, and one that arrives right after installation is not wiped.
    TerminationWatch() {
        terminationRequested = 0;
        oldTerm = std::signal(SIGTERM, OnTerminationSignal);
        oldInt = std::signal(SIGINT, OnTerminationSignal);
    }
    // std::signal returns SIG_ERR when it fails, which is not a handler that can be put back, so
    // the default action is restored in that case.
    ~TerminationWatch() {
        std::signal(SIGTERM, oldTerm == SIG_ERR ? SIG_DFL : oldTerm);
        std::signal(SIGINT, oldInt == SIG_ERR ? SIG_DFL : oldInt);
    }
    // A copy would put the old handlers back a second time, possibly in the middle of a run.
    TerminationWatch(const TerminationWatch&) = delete;
    TerminationWatch& operator=(const TerminationWatch&) = delete;
    [[nodiscard]] static bool Requested() { return terminationRequested != 0; }

private:
    void (*oldTerm)(int) = SIG_DFL;
    void (*oldInt)(int) = SIG_DFL;
};

// Tells the runtime only about real changes. Losing focus and being minimised can both arrive for
// one user action, and the pause at the end of a windowed run is followed by another in Run.
void SetPaused(Runtime& runtime, bool paused) {
    if (runtime.IsApplicationPaused() != paused) runtime.SetApplicationPaused(paused);
}

// Milliseconds too, so two presses within a second never overwrite each other.
std::string TimestampedScreenshotName() {
    // Seconds and milliseconds come from the same reading of the clock; two readings could
    // straddle a second and give a mismatched name.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    char name[64];
    // Milliseconds are padded to three digits (7 becomes 007), so names from the same second sort
    // in time order. The full name takes 34 characters, well within the buffer.
    std::snprintf(name, sizeof(name), "screenshot-%s-%03d.png", stamp, static_cast<int>(millis));
    return name;
}

// Mesa's CPU rasterisers, asked through the current context without linking GL here.
bool IsSoftwareRasteriser() {
    using GetString = const unsigned char* (*)(unsigned int);
    // Needs a current GL context, so it is called just after one is created. If the function or
    // the string cannot be had, the answer is false and the window keeps its samples.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    constexpr unsigned int GlRenderer = 0x1F01;
    const unsigned char* renderer = getString(GlRenderer);
    if (renderer == nullptr) return false;
    const std::string name(reinterpret_cast<const char*>(renderer));
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("Software Rasterizer") != std::string::npos;
}

}  // namespace

// What one windowed run owns, together with the text tools, which Shutdown leaves alone so that
// references handed out by Text() and Measurer() stay valid between runs.
struct Application::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    bool vsyncActive = false;
    bool minimised = false;
    // Members are destroyed in reverse order, so the measurer, built on the shaper, goes before
    // it. Keep this order.
    std::unique_ptr<TextShaper> text;
    std::unique_ptr<TtfTextMeasurer> measurer;
    std::unique_ptr<Renderer> renderer;
    std::string pendingScreenshot;
    // The size last given to the renderer, in pixels; zero means none has been given yet.
    int drawableWidth = 0;
    int drawableHeight = 0;

    ~Impl() { Shutdown(); }

    // The drawable can change without an event reaching us first (fullscreen on some window
    // managers, a resize inside the frame), so every frame asks.
    void FollowDrawableSize() {
        if (window == nullptr || renderer == nullptr) return;
        int w = 0;
        int h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        // An empty drawable keeps the last good viewport, and an unchanged size costs neither a
        // renderer call nor a log line.
        if (w <= 0 || h <= 0 || (w == drawableWidth && h == drawableHeight)) return;
        drawableWidth = w;
        drawableHeight = h;
        renderer->SetViewport(w, h);
        Log::InfoF("[Application]: drawing at {}x{}", w, h);
    }

    // Can be called repeatedly: each handle is tested and then cleared, so the destructor may
    // follow a run that already shut down. The renderer goes first, while its GL context still
    // exists; then the context, then the window it was made for.
    void Shutdown() {
        renderer.reset();
        // Forgetting the size makes the next run's first FollowDrawableSize set the viewport of
        // its new renderer, even if the window is just as large as before.
        drawableWidth = drawableHeight = 0;
        if (context != nullptr) SDL_GL_DeleteContext(context);
        context = nullptr;
        if (window != nullptr) SDL_DestroyWindow(window);
        window = nullptr;
        if (videoStarted) {
            // Listeners hear of the stop while SDL's subsystems are still up, though the window is
            // already gone.
            PlatformEvents::DispatchStopping();
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
            // The last one out releases SDL's own helpers (D-Bus and the like); audio may still run.
            if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
            videoStarted = false;
        }
    }
};

// `device` reads the member `options`, not the moved-from parameter, so `options` must be declared
// before `device` in the class.
Application::Application(Runtime& owner, ApplicationOptions applicationOptions)
    : runtime(owner), options(std::move(applicationOptions)), device(options.Language), impl(std::make_unique<Impl>()) {
    previous = currentApplication;
    currentApplication = this;
}

// Applications nest like a stack through `previous`, so they have to be destroyed in the reverse
// order of their creation.
Application::~Application() {
    impl.reset();
    if (currentApplication == this) currentApplication = previous;
}

Application* Application::TryCurrent() { return currentApplication; }

// When video is not running yet, the only sure test is to start it; it is stopped again at once,
// so the call leaves no subsystem behind.
bool Application::IsDisplayAvailable() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

bool Application::IsWindowed() const { return impl->window != nullptr; }

// Created on the first call and kept until the Application dies. It needs no window, and
// RunWindowed hands the same shaper to the renderer.
TextShaper& Application::Text() {
    if (!impl->text) impl->text = std::make_unique<TextShaper>();
    return *impl->text;
}

const TextMeasurer& Application::Measurer() {
    if (!impl->measurer) impl->measurer = std::make_unique<TtfTextMeasurer>(Text());
    return *impl->measurer;
}

RenderWorld& Application::World() { return RenderWorld::Of(runtime); }

// Zero or less means no limit. The windowed loop reads the value every frame, so a change takes
// effect at once, but only while vsync is not pacing the frames.
void Application::SetTargetFrameRate(int framesPerSecond) { options.TargetFrameRate = framesPerSecond > 0 ? framesPerSecond : 0; }

// Returns 0 when there is no window or the display's mode cannot be read, so callers must treat 0
// as unknown.
int Application::DisplayRefreshRate() const {
    if (impl->window == nullptr) return 0;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(impl->window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

// A negative value keeps the screen awake; any other value gives the timing back to the system's
// own setting.
void Application::SetSleepTimeout(int seconds) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (seconds < 0) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

void Application::ToggleFullscreen() {
    if (impl->window == nullptr) return;
    // SDL's desktop fullscreen flag contains the plain fullscreen bit as well, so the test is true
    // for either kind.
    const bool full = (SDL_GetWindowFlags(impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(impl->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Only noted here: the windowed loop saves it after the next frame is drawn. A second request
// before then replaces the first.
void Application::RequestScreenshot(std::string path) { impl->pendingScreenshot = std::move(path); }

// The result is absolute, so it still names the same file if the working directory changes before
// the frame is saved. A relative folder is resolved against the current one.
std::filesystem::path Application::NextScreenshotPath() const {
    const std::filesystem::path name = TimestampedScreenshotName();
    if (options.ScreenshotFolder.empty()) return std::filesystem::absolute(name);
    return std::filesystem::absolute(options.ScreenshotFolder / name);
}

// Measured in screen coordinates, the unit SetWindowSize takes; DrawableSize gives pixels. Both
// are zero without a window.
Vector2 Application::WindowSize() const {
    if (impl->window == nullptr) return Vector2(0.0f);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(impl->window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vector2 Application::DrawableSize() const {
    if (impl->window == nullptr) return Vector2(0.0f);
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(impl->window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Application::SetWindowSize(int width, int height) {
    if (impl->window == nullptr || width <= 0 || height <= 0) return;
    SDL_SetWindowSize(impl->window, width, height);
}

bool Application::IsFullscreen() const {
    return impl->window != nullptr && (SDL_GetWindowFlags(impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// The statistics start afresh with each run. A finished run always leaves the runtime paused,
// which for a headless run happens here; a run that failed to start leaves the pause state alone.
RunResult Application::Run() {
    stats = RunStats{};
    TerminationWatch watch;
    const RunResult result = options.Headless ? RunHeadless() : RunWindowed();
    if (result == RunResult::Finished) {
        if (TerminationWatch::Requested()) Log::Info("[Application]: termination signal received, stopping");
        SetPaused(runtime, true);
    }
    return result;
}

RunResult Application::RunHeadless() {
    if (!options.ScreenshotPath.empty()) {
        Log::ErrorF("[Application]: no screenshot '{}' in a headless run: nothing is drawn", options.ScreenshotPath);
    }
    const float frameSeconds = options.HeadlessFrameSeconds > 0.0f ? options.HeadlessFrameSeconds : 1.0f / 60.0f;
    const auto start = std::chrono::steady_clock::now();
    // The limit counts the runtime's own time from where it stands now, not the wall clock, so a
    // runtime that has already run still gets the full MaxSeconds.
    const float endTime = runtime.GetTime().time + options.MaxSeconds;
    while (!runtime.IsQuitRequested() && !TerminationWatch::Requested()) {
        if (options.MaxFrames > 0 && stats.Frames >= options.MaxFrames) break;
        // Summed float steps can land a hair below the end; the small tolerance keeps that from
        // costing an extra frame.
        if (options.MaxSeconds > 0.0f && runtime.GetTime().time + 1e-6f >= endTime) break;
        runtime.Frame(frameSeconds);
        ++stats.Frames;
    }
    // Wall-clock time, which can be far shorter than the game time simulated, since nothing here
    // waits between frames.
    stats.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return RunResult::Finished;
}

RunResult Application::RunWindowed() {
    Impl& s = *impl;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        // Copied now because the second attempt below may overwrite SDL's error text, and both
        // reasons are logged.
        const std::string reason = SDL_GetError();
        if (options.ScreenshotPath.empty() || !options.OffscreenFallbackForScreenshots) {
            Log::ErrorF("[Application]: no display to open a window on ({})", reason);
            return RunResult::NoDisplay;
        }
        // SDL chooses its video driver during initialisation, so the hint has to be set before the
        // retry.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::ErrorF("[Application]: no display ({}) and no offscreen driver ({})", reason, SDL_GetError());
            return RunResult::NoDisplay;
        }
        Log::InfoF("[Application]: no display ({}); drawing the screenshot offscreen", reason);
    }
    // Set only once video is up. From here on every exit must go through Shutdown, which uses this
    // flag to decide whether there is anything to stop.
    s.videoStarted = true;
    // Controllers and haptics are optional: failure is logged and the run goes on.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) {
        Log::InfoF("[Application]: no game controller support: {}", SDL_GetError());
    }
    // SDL reads these attributes when it creates the window and context, so setting them later
    // would have no effect on this run.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);  // the shadows' shade goes through it
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (options.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // One sample or fewer counts as none and 16 is the ceiling: 1 gives 0, 4 stays 4, 32 becomes
    // 16.
    const int wantedSamples = options.AntialiasingSamples > 1 ? std::min(options.AntialiasingSamples, 16) : 0;
    // With samples first; a driver without multisampled windows refuses the window or the
    // context, and the same window without them follows.
    bool software = false;
    // With 4 wanted, the passes ask for 4 and then 0. With none wanted both entries are 0, but the
    // first pass already either breaks out with a context or returns the failure, so nothing is
    // tried twice.
    for (const int samples : {wantedSamples, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        s.window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.Width, options.Height, flags);
        if (s.window != nullptr) s.context = SDL_GL_CreateContext(s.window);
        if (s.context != nullptr && samples > 0 && !options.AntialiasingOnSoftwareGL && IsSoftwareRasteriser()) {
            // Every sample is shaded, blended and copied by the CPU: a quarter of the frame rate
            // or worse for smoother edges. The same window without them.
            software = true;
            // Samples belong to the window's pixel format, so dropping them takes a new window as
            // well as a new context.
            SDL_GL_DeleteContext(s.context);
            s.context = nullptr;
            SDL_DestroyWindow(s.window);
            s.window = nullptr;
            continue;
        }
        if (s.context != nullptr) break;
        // Read before the window is destroyed, since further SDL calls may replace the message.
        const std::string reason = SDL_GetError();
        if (s.window != nullptr) SDL_DestroyWindow(s.window);
        s.window = nullptr;
        if (samples > 0) {
            Log::InfoF("[Application]: no {}x antialiased window here ({}); drawing without", samples, reason);
            continue;
        }
        Log::ErrorF("[Application]: cannot open a window with an OpenGL 3.3 core context: {}", reason);
        s.Shutdown();
        return RunResult::GraphicsFailed;
    }
    int gotSamples = 0;
    // Asks what the context really has, as a driver may grant a different number than requested;
    // the statistics report this one.
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &gotSamples);
    stats.AntialiasingSamples = gotSamples > 1 ? gotSamples : 0;
    if (stats.AntialiasingSamples > 0) Log::InfoF("[Application]: antialiasing {}x MSAA", stats.AntialiasingSamples);
    else if (software) Log::Info("[Application]: antialiasing off (a software rasteriser draws this window; --msaa asks for it anyway)");
    else Log::Info(wantedSamples > 0 ? "[Application]: antialiasing off (the machine gives no samples)" : "[Application]: antialiasing off");
    // True only if the driver accepted the swap interval. When it refuses, the frame limiter at
    // the end of the loop paces the frames instead.
    s.vsyncActive = options.VSync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.VSync) SDL_GL_SetSwapInterval(0);

    RenderWorld& world = RenderWorld::Of(runtime);
    s.renderer = std::make_unique<Renderer>(world, Text());
    if (!s.renderer->IsReady()) {
        s.Shutdown();
        return RunResult::GraphicsFailed;
    }
    s.FollowDrawableSize();
    // The runtime now calls the renderer in every Frame, so it must be removed again before
    // Shutdown destroys it.
    runtime.AddSystem(*s.renderer, Renderer::FrameOrder);
    PlatformEvents::DispatchStarted();

    // An explicit frame wins, then the last frame of a limited run, then the first: with
    // ScreenshotFrame 0 and MaxFrames 120 it is 120, with both 0 it is 1.
    const int screenshotFrame = options.ScreenshotFrame > 0 ? options.ScreenshotFrame : (options.MaxFrames > 0 ? options.MaxFrames : 1);
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    bool quit = false;
    SDL_Event event;
    while (!quit) {
        while (SDL_PollEvent(&event) != 0) {
            // Listeners see every event before the loop acts on it, the quit event included.
            PlatformEvents::Dispatch(&event);
            switch (event.type) {
                case SDL_QUIT: quit = true; break;
                case SDL_KEYDOWN:
                    // Key repeats are skipped, or holding F11 would flip the window back and
                    // forth.
                    if (event.key.repeat == 0 && event.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                    if (event.key.repeat == 0 && event.key.keysym.sym == SDLK_F12) s.pendingScreenshot = NextScreenshotPath().string();
                    break;
                case SDL_WINDOWEVENT:
                    switch (event.window.event) {
                        // Losing focus pauses the runtime but frames go on being run and drawn;
                        // only a minimised window stops them.
                        case SDL_WINDOWEVENT_FOCUS_LOST: SetPaused(runtime, true); break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED: SetPaused(runtime, false); break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            s.minimised = true;
                            SetPaused(runtime, true);
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                            s.minimised = false;
                            SetPaused(runtime, false);
                            break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // SDL can send both events for one resize; the second finds the size
                        // unchanged and does nothing.
                        case SDL_WINDOWEVENT_RESIZED: s.FollowDrawableSize(); break;
                        default: break;
                    }
                    break;
                default: break;
            }
        }
        if (quit || TerminationWatch::Requested()) break;
        if (s.minimised) {
            // Nothing to draw: wait for the window to come back without spinning, and do not
            // count the time away as one long frame.
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        s.FollowDrawableSize();
        // Sent once per frame, after the whole event queue is drained and before the runtime runs,
        // so listeners can finish their input state for this frame.
        PlatformEvents::DispatchPumped();
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        float delta = static_cast<float>(static_cast<double>(frameStart - last) / static_cast<double>(frequency));
        last = frameStart;
        // A long stall moves the game on by the cap at most: with a cap of 0.1, a 2 second hitch
        // counts as 0.1 seconds.
        if (delta > options.MaxFrameDeltaSeconds) delta = options.MaxFrameDeltaSeconds;
        runtime.Frame(delta);
        ++stats.Frames;
        const Uint64 frameDone = SDL_GetPerformanceCounter();
        // Covers the runtime's frame alone; swapping is counted separately below, and screenshots
        // and the limiter's wait are in neither figure.
        stats.FrameSeconds += static_cast<double>(frameDone - frameStart) / static_cast<double>(frequency);

        // Both kinds of screenshot are saved before the swap, because the back buffer's contents
        // are undefined after it.
        if (!options.ScreenshotPath.empty() && stats.Frames == screenshotFrame) {
            s.renderer->SaveScreenshot(options.ScreenshotPath);
            quit = true;
        }
        if (!s.pendingScreenshot.empty()) {
            s.renderer->SaveScreenshot(s.pendingScreenshot);
            s.pendingScreenshot.clear();
        }
        const Uint64 swapStart = SDL_GetPerformanceCounter();
        SDL_GL_SwapWindow(s.window);
        stats.PresentSeconds += static_cast<double>(SDL_GetPerformanceCounter() - swapStart) / static_cast<double>(frequency);

        // Here MaxSeconds is measured in real time, unlike in the headless loop, and includes time
        // spent minimised.
        const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency);
        if (runtime.IsQuitRequested()) quit = true;
        if (options.MaxFrames > 0 && stats.Frames >= options.MaxFrames) quit = true;
        if (options.MaxSeconds > 0.0f && elapsed >= options.MaxSeconds) quit = true;
        // The budget runs from the frame's start, so drawing and swapping count towards it. At 60
        // frames per second it is 16.67 ms: after 6 ms of work 10.67 are left, the sleep takes 9,
        // and the remaining 1.67 are spun.
        if (!s.vsyncActive && options.TargetFrameRate > 0) {
            const double frameBudget = 1.0 / options.TargetFrameRate;
            for (;;) {
                const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / static_cast<double>(frequency);
                if (spent >= frameBudget) break;
                const double left = frameBudget - spent;
                // Sleep most of the wait; the last millisecond is spun for an even pace.
                if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
            }
        }
    }
    stats.Seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency);
    // Must come before the pause and Shutdown: the runtime would otherwise keep a reference to a
    // destroyed renderer.
    runtime.RemoveSystem(*s.renderer);
    // Pause before the window goes, while the game can still draw nothing but save everything.
    SetPaused(runtime, true);
    s.Shutdown();
    return RunResult::Finished;
}

}  // namespace Engine
