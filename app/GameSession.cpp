#include "app/GameSession.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSdlSink.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/render/TextShaper.h"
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
#include <optional>

namespace Strandfire {
namespace {

Engine::ApplicationOptions ToApplicationOptions(const LaunchOptions& o, const std::filesystem::path& dataFolder) {
    Engine::ApplicationOptions a;
    // A phone held upright by default: the rooms are long corridors. Any other size works too;
    // the interface lays itself out for the window it gets.
    a.Width = o.windowWidth;
    a.Height = o.windowHeight;
    a.Fullscreen = o.fullscreen;
    a.Headless = o.headless;
    a.Language = o.language;
    a.ScreenshotPath = o.screenshot;
    a.ScreenshotFolder = dataFolder;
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

// Unregisters the input sink before it dies, whatever way the session ends.
struct SinkRegistration {
    Engine::PlatformEventSink& sink;
    explicit SinkRegistration(Engine::PlatformEventSink& s) : sink(s) { Engine::PlatformEvents::AddSink(sink); }
    ~SinkRegistration() { Engine::PlatformEvents::RemoveSink(sink); }
    SinkRegistration(const SinkRegistration&) = delete;
    SinkRegistration& operator=(const SinkRegistration&) = delete;
};

}  // namespace

struct GameSession::Impl {
    LaunchOptions options;
    int exitCode = 0;
    std::unique_ptr<Engine::ContentLibrary> content;
    Kelvarin::GameContentReport report;
    std::optional<Engine::DataFolder> dataFolder;
    Engine::ApplicationOptions appOptions;
    // Declared in the order they are made; destroyed in reverse.
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::InputSdlSink> input;
    std::unique_ptr<SinkRegistration> inputRegistration;
    Engine::Subscription pointerToUi;
    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Kelvarin::GameBootstrap> game;
    Engine::UiDrawList uiDrawList;
    Engine::Subscription textLanguage;

    bool Start();
};

bool GameSession::Impl::Start() {
    // Content first: nothing starts on content that does not load.
    content = std::make_unique<Engine::ContentLibrary>(options.contentDir.empty() ? std::filesystem::path(STRANDFIRE_DATA_DIR)
                                                                                   : std::filesystem::path(options.contentDir));
    report = Kelvarin::LoadGameContent(*content);
    if (!report.Ok()) {
        for (const std::string& e : report.errors) std::fprintf(stderr, "strandfire: content error: %s\n", e.c_str());
        exitCode = 1;
        return false;
    }
    content->MakeCurrent();

    std::string folderError;
    dataFolder = Engine::DataFolder::Open(options.dataDir, &folderError);
    if (!dataFolder) {
        std::fprintf(stderr, "strandfire: cannot use the data folder: %s\n", folderError.c_str());
        exitCode = 1;
        return false;
    }
    Engine::Log::SetFile(dataFolder->PathOf("strandfire.log").string());
    Kelvarin::GameTracker::AddSink(
        std::make_shared<Kelvarin::JsonLinesTrackerSink>(dataFolder->PathOf("analytics.jsonl").string()));

    appOptions = ToApplicationOptions(options, dataFolder->Root());
    if (!appOptions.Headless && !HasDisplay() && appOptions.ScreenshotPath.empty()) {
        std::fprintf(stderr, "strandfire: no display found; running headless instead (see --help)\n");
        appOptions.Headless = true;
    }

    runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{.seed = options.seed});
    Engine::AudioSystem& audio =
        Engine::AudioSystem::Install(*runtime, Engine::AudioOptions{.headless = appOptions.Headless, .seed = options.seed});
    audio.LoadRecipes(content->PathOf("Audio/Sounds.json").string());
    input = std::make_unique<Engine::InputSdlSink>();
    inputRegistration = std::make_unique<SinkRegistration>(*input);
    // Presses, drags and releases reach the interface first (buttons, scroll strips, joystick area).
    Engine::EventSystem& uiEvents = Engine::EventSystem::Of(*runtime);
    pointerToUi = Engine::InputSystem::Get(*runtime).pointerEvents.Subscribe(
        [&uiEvents](const Engine::PointerEvent& e) { uiEvents.ProcessPointer(e); });

    app = std::make_unique<Engine::Application>(*runtime, appOptions);
    Kelvarin::GameBootOptions boot;
    boot.Content = content.get();
    boot.Settings = report.settings.get();
    boot.DataFolder = dataFolder->Root();
    boot.DeviceLocale = [this] { return app->Device().Locale(); };
    boot.LocaleOverridesPick = !options.language.empty();
    boot.Autoplay = options.autoplay;
    boot.AutoplayEndless = options.endless;
    // A window plays to the player's hands; without one the run repeats exactly for its seed.
    boot.Deterministic = appOptions.Headless;
    if (appOptions.Headless && !options.quiet) {
        boot.Progress = [this](const std::string& line) {
            std::printf("[%7.2f s] %s\n", static_cast<double>(runtime->GetTime().time), line.c_str());
            std::fflush(stdout);
        };
    }
    game = std::make_unique<Kelvarin::GameBootstrap>(*runtime, std::move(boot));
    game->Start();
    // The interface is laid out for the window's drawable size and drawn over the 3D view, every
    // frame: a resize or fullscreen reaches it on the next frame.
    Engine::UiSystem& ui = Engine::UiSystem::Of(*runtime);
    ui.SetTextMeasurer(&app->Measurer());
    // The fonts follow the language the game shows (the CJK face differs per language).
    app->Text().SetLanguage(ui.TextLanguage());
    textLanguage = ui.onTextLanguageChanged.Subscribe([this](const std::string& language) { app->Text().SetLanguage(language); });
    Engine::RenderWorld& renderWorld = Engine::RenderWorld::Of(*runtime);
    renderWorld.SetScreenUiSource([&ui, &renderWorld, this]() -> const Engine::UiDrawList* {
        ui.SetScreenSize(renderWorld.ViewportSize());
        ui.BuildDrawList(uiDrawList);
        return &uiDrawList;
    });
    return true;
}

GameSession::GameSession(const LaunchOptions& options) : impl(std::make_unique<Impl>()) {
    impl->options = options;
    if (!impl->Start()) {
        // What was made is undone in reverse, as a finished run would.
        impl->game.reset();
        impl->app.reset();
    }
}

GameSession::~GameSession() {
    if (impl->runtime) Engine::RenderWorld::Of(*impl->runtime).SetScreenUiSource({});
    impl->game.reset();
    impl->app.reset();
    impl->pointerToUi = Engine::Subscription();
    impl->inputRegistration.reset();
    impl->input.reset();
    impl->runtime.reset();
    Kelvarin::GameTracker::Reset();
    Engine::Log::SetFile("");
}

bool GameSession::IsReady() const { return impl->game != nullptr; }

Engine::Runtime& GameSession::GetRuntime() { return *impl->runtime; }

Engine::Application& GameSession::GetApplication() { return *impl->app; }

const std::filesystem::path& GameSession::DataFolder() const { return impl->dataFolder->Root(); }

int GameSession::Run() {
    if (!IsReady()) return impl->exitCode != 0 ? impl->exitCode : 1;
    const Engine::RunResult result = impl->app->Run();
    if (result == Engine::RunResult::NoDisplay) {
        std::fprintf(stderr, "strandfire: no display found; run with --headless\n");
        return 1;
    }
    if (result == Engine::RunResult::GraphicsFailed) {
        std::fprintf(stderr, "strandfire: could not create an OpenGL 3.3 window on this display\n");
        return 1;
    }
    const Engine::RunStats& stats = impl->app->Stats();
    std::printf("%s\n", fmt::format("strandfire: ran {} frames, {:.2f} s of game time, in {:.3f} s (seed {}, data {})",
                                    impl->runtime->GetTime().frameCount, impl->runtime->GetTime().time, stats.Seconds,
                                    impl->options.seed, impl->dataFolder->Root().string())
                            .c_str());
    return 0;
}

}  // namespace Strandfire
