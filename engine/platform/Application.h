#pragma once
// Runs the runtime's frame loop with one of two drivers:
//   headless  fixed frame time, as fast as possible; SDL's video and audio are never started.
//   windowed  an SDL window with an OpenGL 3.3 core context, real time (frame delta clamped),
//             vsync or a target frame rate, events pumped to the PlatformEvents sinks, the
//             renderer drawing in the frame's render step.
// Every frame is drawn at the window's current drawable size: the viewport, the render world's
// projection and the UI screen size follow resizes and fullscreen at once.
// Keys of the window: F11 toggles fullscreen, F12 saves a time-stamped screenshot into
// `ScreenshotFolder` (logged with its path). Window minimised or
// focus lost pauses the application (behaviours hear OnApplicationPause(true)), restored or
// focus back resumes it; every end of the run (window closed, SIGTERM, SIGINT, frame or time
// limit, RequestQuit) pauses first, so the game saves there.
#include "engine/core/Runtime.h"
#include "engine/math/Math.h"
#include "engine/platform/DeviceServices.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

class RenderWorld;
class TextShaper;
class TextMeasurer;

struct ApplicationOptions {
    int Width = 1280;
    int Height = 720;
    std::string Title = "Strandfire";
    bool VSync = true;
    int TargetFrameRate = 0;  // frames per second; 0: as fast as vsync (or the machine) allows
    bool Fullscreen = false;
    // Multisampled edges: samples per pixel (0 or 1: off). A machine that cannot give them gets
    // a window without, and the log says which it got.
    int AntialiasingSamples = 4;
    // A software rasteriser (Mesa's llvmpipe) pays for every sample on the CPU: it draws without
    // them unless this asks for them anyway (an explicit --msaa, a benchmark of their cost).
    bool AntialiasingOnSoftwareGL = false;
    bool Headless = false;
    float HeadlessFrameSeconds = 1.0f / 60.0f;
    float MaxFrameDeltaSeconds = 0.1f;  // a stalled frame does not jump the game further than this
    // Saves the frame given by ScreenshotFrame (the last frame of MaxFrames when 0, or the first
    // frame when there is no frame limit) as a PNG and ends the run.
    std::string ScreenshotPath;
    int ScreenshotFrame = 0;
    // Where F12 writes "screenshot-<date>-<time>-<ms>.png" (the data folder); empty: the working folder.
    std::filesystem::path ScreenshotFolder;
    // Without a display, a screenshot run draws through SDL's offscreen (EGL) driver instead.
    bool OffscreenFallbackForScreenshots = true;
    std::string Language;  // --lang; empty: the system's
    int MaxFrames = 0;     // 0: no limit
    float MaxSeconds = 0.0f;  // real seconds windowed, game seconds headless; 0: no limit
};

enum class RunResult {
    Finished,        // the loop ran and ended
    NoDisplay,       // a window was asked for and no display exists: run headless instead
    GraphicsFailed,  // a display exists but no OpenGL 3.3 context (or the shaders failed)
};

struct RunStats {
    int Frames = 0;
    double Seconds = 0.0;  // real time of the loop
    double FrameSeconds = 0.0;    // of which in Runtime::Frame (game, physics, building the draw)
    double PresentSeconds = 0.0;  // of which in the buffer swap (where a software GL rasterises)
    int AntialiasingSamples = 0;  // of the window the last run drew in; 0: edges not antialiased
    [[nodiscard]] double FramesPerSecond() const { return Seconds > 0.0 ? Frames / Seconds : 0.0; }
};

class Application final {
public:
    Application(Runtime& runtime, ApplicationOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Whether SDL can open its video driver here (X11, Wayland or one named by SDL_VIDEODRIVER).
    [[nodiscard]] static bool IsDisplayAvailable();
    // The application that is running (or made last), null when none exists.
    [[nodiscard]] static Application* TryCurrent();

    RunResult Run();
    [[nodiscard]] const RunStats& Stats() const { return stats; }
    [[nodiscard]] const ApplicationOptions& Options() const { return options; }
    [[nodiscard]] bool IsWindowed() const;

    [[nodiscard]] DeviceServices& Device() { return device; }
    // Fonts for measuring and drawing text; opened on first use (also headless).
    [[nodiscard]] TextShaper& Text();
    [[nodiscard]] const TextMeasurer& Measurer();
    [[nodiscard]] RenderWorld& World();

    // Screen settings. The refresh rate is the display's, 0 when unknown (headless).
    void SetTargetFrameRate(int framesPerSecond);
    [[nodiscard]] int TargetFrameRate() const { return options.TargetFrameRate; }
    [[nodiscard]] int DisplayRefreshRate() const;
    // Negative: the screen never sleeps while the game runs; otherwise the system decides.
    void SetSleepTimeout(int seconds);
    void ToggleFullscreen();
    // Saves the next drawn frame (windowed only).
    void RequestScreenshot(std::string path);
    // The path F12 writes to now: ScreenshotFolder / a name with the local date and time.
    [[nodiscard]] std::filesystem::path NextScreenshotPath() const;
    // The window's size in screen coordinates and its drawable size in pixels; zero when
    // there is no window.
    [[nodiscard]] Vector2 WindowSize() const;
    [[nodiscard]] Vector2 DrawableSize() const;
    // Asks the window for a new size (screen coordinates); the frames after it draw at it.
    void SetWindowSize(int width, int height);
    [[nodiscard]] bool IsFullscreen() const;

private:
    struct Impl;
    RunResult RunHeadless();
    RunResult RunWindowed();

    Runtime& runtime;
    ApplicationOptions options;
    DeviceServices device;
    RunStats stats;
    std::unique_ptr<Impl> impl;
    Application* previous = nullptr;
};

}  // namespace Engine
