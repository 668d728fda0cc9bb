// strandfire: parses flags, loads and checks the content, opens the data folder, builds the
// runtime and an Application, and runs it.
#include "app/LaunchOptions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSdlSink.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/render/RenderWorld.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/analytics/GameTracker.h"
#include "game/startup/GameContent.h"
#include "game/startup/GameBootstrap.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

Engine::ApplicationOptions ToApplicationOptions(const Strandfire::LaunchOptions& o) {
    Engine::ApplicationOptions a;
    // A phone held upright: the rooms are long corridors and the interface is laid out portrait.
    a.Width = 540;
    a.Height = 960;
    a.Headless = o.headless;
    a.Language = o.language;
    a.ScreenshotPath = o.screenshot;
    if (o.frames) a.MaxFrames = *o.frames;
    if (o.seconds) a.MaxSeconds = *o.seconds;
    return a;
}

// SDL happily opens its offscreen driver without any display; a player needs a real one.
bool HasDisplay() {
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) return false;
    return Engine::Application::IsDisplayAvailable();
}

// Unregisters the input sink before it dies, whatever way main ends.
struct SinkRegistration {
    Engine::PlatformEventSink& sink;
    explicit SinkRegistration(Engine::PlatformEventSink& s) : sink(s) { Engine::PlatformEvents::AddSink(sink); }
    ~SinkRegistration() { Engine::PlatformEvents::RemoveSink(sink); }
    SinkRegistration(const SinkRegistration&) = delete;
    SinkRegistration& operator=(const SinkRegistration&) = delete;
};

}  // namespace

int main(int argc, char** argv) {
    const Strandfire::ParseResult parsed = Strandfire::ParseCommandLine(argc, argv);
    if (parsed.status == Strandfire::ParseResult::Status::Exit) return parsed.exitCode;
    const Strandfire::LaunchOptions& options = parsed.options;
    Engine::Log::SetConsoleEnabled(!options.quiet);

    // Content first: nothing starts on content that does not load.
    Engine::ContentLibrary content(options.contentDir.empty() ? std::filesystem::path(STRANDFIRE_DATA_DIR)
                                                              : std::filesystem::path(options.contentDir));
    const Kelvarin::GameContentReport report = Kelvarin::LoadGameContent(content);
    if (!report.Ok()) {
        for (const std::string& e : report.errors) std::fprintf(stderr, "strandfire: content error: %s\n", e.c_str());
        return 1;
    }
    content.MakeCurrent();

    std::string folderError;
    const std::optional<Engine::DataFolder> dataFolder = Engine::DataFolder::Open(options.dataDir, &folderError);
    if (!dataFolder) {
        std::fprintf(stderr, "strandfire: cannot use the data folder: %s\n", folderError.c_str());
        return 1;
    }
    Engine::Log::SetFile(dataFolder->PathOf("strandfire.log").string());
    Kelvarin::GameTracker::AddSink(
        std::make_shared<Kelvarin::JsonLinesTrackerSink>(dataFolder->PathOf("analytics.jsonl").string()));

    Engine::ApplicationOptions appOptions = ToApplicationOptions(options);
    if (!appOptions.Headless && !HasDisplay() && appOptions.ScreenshotPath.empty()) {
        std::fprintf(stderr, "strandfire: no display found; running headless instead (see --help)\n");
        appOptions.Headless = true;
    }

    Engine::Runtime runtime(Engine::RuntimeOptions{.seed = options.seed});
    Engine::AudioSystem& audio =
        Engine::AudioSystem::Install(runtime, Engine::AudioOptions{.headless = appOptions.Headless, .seed = options.seed});
    audio.LoadRecipes(content.PathOf("Audio/Sounds.json").string());
    Engine::InputSdlSink input;
    const SinkRegistration inputRegistration(input);
    // Presses, drags and releases reach the interface first (buttons, scroll strips, joystick area).
    Engine::EventSystem& uiEvents = Engine::EventSystem::Of(runtime);
    const Engine::Subscription pointerToUi = Engine::InputSystem::Get(runtime).pointerEvents.Subscribe(
        [&uiEvents](const Engine::PointerEvent& e) { uiEvents.ProcessPointer(e); });

    Engine::Application app(runtime, appOptions);
    Kelvarin::GameBootOptions boot;
    boot.Content = &content;
    boot.Settings = report.settings.get();
    boot.DataFolder = dataFolder->Root();
    boot.DeviceLocale = [&app] { return app.Device().Locale(); };
    boot.Autoplay = options.autoplay;
    if (appOptions.Headless && !options.quiet) {
        boot.Progress = [&runtime](const std::string& line) {
            std::printf("[%7.2f s] %s\n", static_cast<double>(runtime.GetTime().time), line.c_str());
            std::fflush(stdout);
        };
    }
    Kelvarin::GameBootstrap game(runtime, std::move(boot));
    game.Start();
    // The interface is laid out for the window's size and drawn over the 3D view each frame.
    Engine::UiSystem& ui = Engine::UiSystem::Of(runtime);
    ui.SetTextMeasurer(&app.Measurer());
    Engine::RenderWorld& renderWorld = Engine::RenderWorld::Of(runtime);
    Engine::UiDrawList uiDrawList;
    renderWorld.SetScreenUiSource([&ui, &renderWorld, &uiDrawList]() -> const Engine::UiDrawList* {
        ui.SetScreenSize(renderWorld.ViewportSize());
        ui.BuildDrawList(uiDrawList);
        return &uiDrawList;
    });
    const Engine::RunResult result = app.Run();
    if (result == Engine::RunResult::NoDisplay) {
        std::fprintf(stderr, "strandfire: no display found; run with --headless\n");
        return 1;
    }
    if (result == Engine::RunResult::GraphicsFailed) {
        std::fprintf(stderr, "strandfire: could not create an OpenGL 3.3 window on this display\n");
        return 1;
    }
    const Engine::RunStats& stats = app.Stats();
    std::printf("%s\n", fmt::format("strandfire: ran {} frames, {:.2f} s of game time, in {:.3f} s (seed {}, data {})",
                                    runtime.GetTime().frameCount, runtime.GetTime().time, stats.Seconds, options.seed,
                                    dataFolder->Root().string())
                            .c_str());
    return 0;
}
