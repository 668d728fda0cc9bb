/*
 * Turns parsed launch options into one run of the game and takes it apart again. Impl::Start
 * builds the pieces in order of need and stops at the first failure, leaving a message on stderr
 * and an exit code; Run then either plays the recording back or runs the live frame loop and saves
 * its recording. A replay first overwrites the options from its recording, so the rest of the
 * setup is mostly one path for both. The log file, tracker sinks and game clock are set through
 * static calls, not owned members, so the destructor has to clear them by hand.
 */
#include "app/GameSession.h"

#include "app/SessionRecorder.h"
#include "app/SessionRecording.h"
#include "app/SessionReplayer.h"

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
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/analytics/GameTracker.h"
#include "game/persistence/GameUtil.h"
#include "game/core/GraphicsSettings.h"
#include "game/startup/GameContent.h"
#include "game/startup/GameBootstrap.h"

#include <fmt/format.h>

#include <unistd.h>

#include <chrono>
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
    // An unset limit leaves the ApplicationOptions default in place. Antialiasing is not filled in
    // here because Start needs the loaded content to choose it.
    if (o.frames) a.MaxFrames = *o.frames;
    if (o.seconds) a.MaxSeconds = *o.seconds;
    return a;
}

// SDL happily opens its offscreen driver without any display; a player needs a real one.
bool HasDisplay() {
    // A variable that exists but is empty counts as unset.
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    // SDL is asked only when one of the three variables is set. With DISPLAY="" and the other two
    // missing, the answer is false before SDL is reached; SDL_VIDEODRIVER alone is enough to go on
    // and ask.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) return false;
    return Engine::Application::IsDisplayAvailable();
}

// Unregisters the input sink before it dies, whatever way the session ends.
struct SinkRegistration {
    // Held by reference, so the sink must outlive this object.
    Engine::PlatformEventSink& sink;
    explicit SinkRegistration(Engine::PlatformEventSink& s) : sink(s) { Engine::PlatformEvents::AddSink(sink); }
    ~SinkRegistration() { Engine::PlatformEvents::RemoveSink(sink); }
    // A copy would remove the same sink a second time when it is destroyed.
    SinkRegistration(const SinkRegistration&) = delete;
    SinkRegistration& operator=(const SinkRegistration&) = delete;
};

}  // namespace

struct GameSession::Impl {
    LaunchOptions options;
    // Stays 0 until Start fails: 1 for content, data folder or file errors, 2 for an unreadable
    // recording or a replay folder that already holds game files.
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
    // A member rather than a local, because the render world is handed a pointer to it.
    Engine::UiDrawList uiDrawList;
    // --replay: the recording played, and a data folder of the replay's own when none was given.
    std::optional<SessionRecording> replayed;
    // Set only when LoadReplay chose a temporary folder itself. That makes it the sign that the
    // folder's files may be overwritten and the folder deleted at the end.
    std::filesystem::path replayFolder;
    // --record: the data folder's files as the session found them, taken before the game reads them.
    std::vector<RecordedFile> startFiles;
    std::unique_ptr<SessionRecorder> recorder;
    std::unique_ptr<SessionReplayer> replayer;
    // True once the game clock holds a closure with a raw pointer to the runtime, which the
    // destructor must then replace.
    bool clockPinned = false;
    Engine::Subscription textLanguage;

    bool Start();
    bool LoadReplay();
    bool TakeStartFiles();
    bool PutBackStartFiles();
    void PinClock(std::int64_t startSeconds);
    int RunReplay();
    int FinishRecording();
};

// Has to run before the rest of Start reads the options, since seed, language and data folder are
// all taken from them later.
bool GameSession::Impl::LoadReplay() {
    std::string error;
    replayed = ReadRecording(options.replay, error);
    if (!replayed) {
        std::fprintf(stderr, "strandfire: replay: %s\n", error.c_str());
        exitCode = 2;
        return false;
    }
    // The recording decides everything that changes the game; the replay is always headless.
    options.seed = replayed->seed;
    options.autoplay = replayed->autoplay;
    options.endless = replayed->endless;
    options.noAds = replayed->noAds;
    options.dev = replayed->dev;
    // Takes the locale that was in effect, not the recorded --lang value, so a session recorded
    // without --lang still replays in the language of the device it ran on.
    options.language = replayed->locale;
    options.headless = true;
    options.frames.reset();
    options.seconds.reset();
    options.screenshot.clear();
    if (options.dataDir.empty()) {
        // Never the player's own folder: the replay starts from the recorded save.
        replayFolder = std::filesystem::temp_directory_path() / fmt::format("strandfire-replay-{}", ::getpid());
        std::error_code ec;
        // Clears what an earlier process with the same id may have left. The error_code overload
        // keeps a failure from throwing.
        std::filesystem::remove_all(replayFolder, ec);
        options.dataDir = replayFolder.string();
    }
    return true;
}

// Copies the save and its companion files into memory so the recording can carry them. A file that
// exists but cannot be read in full ends the session, because a replay without it would start from
// a different state.
bool GameSession::Impl::TakeStartFiles() {
    for (const std::string& name : SessionRecording::DataFileNames()) {
        const std::filesystem::path path = dataFolder->PathOf(name);
        const Engine::AtomicFile::BoundedRead read = Engine::AtomicFile::ReadRegular(path, SessionRecording::MaxDataFileBytes);
        // Tested before the bytes are: a missing file is normal on a first run, and it is simply
        // left out of the recording.
        if (read.problem == Engine::AtomicFile::ReadProblem::Missing) continue;
        if (!read.bytes) {
            std::fprintf(stderr, "strandfire: record: cannot take '%s' into the recording: %s\n", path.string().c_str(),
                         read.message.c_str());
            exitCode = 1;
            return false;
        }
        startFiles.push_back({name, *read.bytes});
    }
    return true;
}

// Brings the data folder to the state the recording began with. In a folder named by the player,
// any one of the game's files is enough to refuse; in the replay's own folder they are replaced.
bool GameSession::Impl::PutBackStartFiles() {
    const std::vector<std::string>& names = SessionRecording::DataFileNames();
    if (replayFolder.empty()) {
        // A folder the player named may hold their own save: a replay never overwrites one.
        for (const std::string& name : names) {
            std::error_code ec;
            if (!std::filesystem::exists(dataFolder->PathOf(name), ec)) continue;
            std::fprintf(stderr, "strandfire: replay: the data folder '%s' already holds '%s'; a replay starts from the "
                         "recorded files, so give it an empty folder or none\n", dataFolder->Root().string().c_str(), name.c_str());
            exitCode = 2;
            return false;
        }
    }
    // Removing every known name first means that a file the recording does not list is absent here
    // too, as it was when recording began.
    for (const std::string& name : names) {
        std::error_code ec;
        std::filesystem::remove(dataFolder->PathOf(name), ec);
    }
    for (const RecordedFile& file : replayed->files) {
        const Engine::StorageStatus status = Engine::AtomicFile::Write(dataFolder->PathOf(file.name), file.bytes);
        if (!status.Ok) {
            std::fprintf(stderr, "strandfire: replay: cannot write '%s': %s\n", dataFolder->PathOf(file.name).string().c_str(),
                         status.Message.c_str());
            exitCode = 1;
            return false;
        }
    }
    return true;
}

// Used by recording and replay alike. With startSeconds 1000 and 2.5 s of unscaledTime, the game
// reads 1002.5 s after the epoch, whatever the machine's clock says.
void GameSession::Impl::PinClock(std::int64_t startSeconds) {
    // The calendar the game reads (day index, the time the save notes) runs with the frames'
    // real time from the recorded start, so the replay sees the same days and times.
    Engine::Runtime* clockOf = runtime.get();
    Kelvarin::GameUtil::SetClock([clockOf, startSeconds] {
        const std::chrono::duration<double> elapsed(static_cast<double>(clockOf->GetTime().unscaledTime));
        return std::chrono::system_clock::time_point(std::chrono::seconds(startSeconds)) +
               std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
    });
    clockPinned = true;
}

// Every failing return comes before `game` is created, which is what lets IsReady test that one
// pointer. Members not reached yet stay empty, and the destructor copes with that.
bool GameSession::Impl::Start() {
    if (!options.replay.empty() && !LoadReplay()) return false;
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
    // Hashing the content is only worth its cost when a recording is written or compared; the 0 of
    // a plain run is not used.
    const std::uint64_t contentHash = (replayed || !options.record.empty()) ? ContentHash(content->Root()) : 0;
    // Only a warning: the replay still runs, and its checkpoints show whether the difference
    // matters.
    if (replayed && contentHash != replayed->contentHash) {
        std::fprintf(stderr, "strandfire: replay: warning: the content is not the one '%s' was recorded on; its checkpoints may differ\n",
                     options.replay.c_str());
    }

    std::string folderError;
    dataFolder = Engine::DataFolder::Open(options.dataDir, &folderError);
    if (!dataFolder) {
        std::fprintf(stderr, "strandfire: cannot use the data folder: %s\n", folderError.c_str());
        exitCode = 1;
        return false;
    }
    // The folder is restored or copied before the log, the analytics file and the game start
    // writing into it.
    if (replayed && !PutBackStartFiles()) return false;
    if (!options.record.empty() && !TakeStartFiles()) return false;
    Engine::Log::SetFile(dataFolder->PathOf("strandfire.log").string());
    Kelvarin::GameTracker::AddSink(
        std::make_shared<Kelvarin::JsonLinesTrackerSink>(dataFolder->PathOf("analytics.jsonl").string()));

    appOptions = ToApplicationOptions(options, dataFolder->Root());
    // --msaa wins over the content's setting. An explicit 0 counts as given, so it turns
    // antialiasing off even where the content asks for it.
    appOptions.AntialiasingSamples = options.antialiasing.value_or(Kelvarin::GraphicsSettings::Load(*content).antialiasing);
    appOptions.AntialiasingOnSoftwareGL = options.antialiasing.has_value();
    // A run that wants a screenshot is not switched to headless; it stays windowed, and Run
    // reports the missing display if the application does.
    if (!appOptions.Headless && !HasDisplay() && appOptions.ScreenshotPath.empty()) {
        std::fprintf(stderr, "strandfire: no display found; running headless instead (see --help)\n");
        // Only appOptions changes, so the code below must read Headless from there and not from
        // options.
        appOptions.Headless = true;
    }

    runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{.seed = options.seed});
    std::int64_t clockStart = 0;
    if (replayed) {
        clockStart = replayed->clockStartSeconds;
        PinClock(clockStart);
    } else if (!options.record.empty()) {
        // Cut to whole seconds because the recording stores whole seconds. Pinning the live run to
        // the same rounded start gives it the times its replay will compute.
        clockStart = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        PinClock(clockStart);
    }
    Engine::AudioSystem& audio =
        Engine::AudioSystem::Install(*runtime, Engine::AudioOptions{.headless = appOptions.Headless, .seed = options.seed});
    audio.LoadRecipes(content->PathOf("Audio/Sounds.json").string());
    input = std::make_unique<Engine::InputSdlSink>();
    inputRegistration = std::make_unique<SinkRegistration>(*input);
    // Presses, drags and releases reach the interface first (buttons, scroll strips, joystick area).
    Engine::EventSystem& uiEvents = Engine::EventSystem::Of(*runtime);
    // The handler keeps a reference to uiEvents, so the destructor drops this subscription before
    // the runtime.
    pointerToUi = Engine::InputSystem::Get(*runtime).pointerEvents.Subscribe(
        [&uiEvents](const Engine::PointerEvent& e) { uiEvents.ProcessPointer(e); });

    app = std::make_unique<Engine::Application>(*runtime, appOptions);
    Kelvarin::GameBootOptions boot;
    boot.Content = content.get();
    boot.Settings = report.settings.get();
    boot.DataFolder = dataFolder->Root();
    // Asks the application at the time of the call, so `app` must outlive `game`.
    boot.DeviceLocale = [this] { return app->Device().Locale(); };
    boot.LocaleOverridesPick = !options.language.empty();
    boot.Autoplay = options.autoplay;
    boot.AutoplayEndless = options.endless;
    boot.Ads = !options.noAds;
    boot.DevMode = options.dev;
    // A window plays to the player's hands; without one, or while it is recorded, the run
    // repeats exactly for its seed and input.
    boot.Deterministic = appOptions.Headless || !options.record.empty();
    if (appOptions.Headless && !options.quiet) {
        boot.Progress = [this](const std::string& line) {
            std::printf("[%7.2f s] %s\n", static_cast<double>(runtime->GetTime().time), line.c_str());
            // Output to a pipe or file is buffered in blocks; flushing shows each line as it
            // happens.
            std::fflush(stdout);
        };
    }
    game = std::make_unique<Kelvarin::GameBootstrap>(*runtime, std::move(boot));
    if (!options.record.empty()) {
        SessionRecording header;
        header.seed = options.seed;
        header.autoplay = options.autoplay;
        header.endless = options.endless;
        header.noAds = options.noAds;
        header.dev = options.dev;
        // How the session really runs, including the fallback to headless when no display was
        // found.
        header.headless = appOptions.Headless;
        header.language = options.language;
        header.locale = app->Device().Locale();
        header.windowWidth = options.windowWidth;
        header.windowHeight = options.windowHeight;
        header.contentHash = contentHash;
        header.clockStartSeconds = clockStart;
        // Leaves startFiles empty; the header owns the files from here on.
        header.files = std::move(startFiles);
        recorder = std::make_unique<SessionRecorder>(*runtime, std::move(header));
    }
    // Made at the same point as the recorder, after the bootstrap is built and before it starts,
    // so that both kinds of run begin alike.
    if (replayed) replayer = std::make_unique<SessionReplayer>(*runtime, *replayed);
    game->Start();
    // The interface is laid out for the window's drawable size and drawn over the 3D view, every
    // frame: a resize or fullscreen reaches it on the next frame.
    Engine::UiSystem& ui = Engine::UiSystem::Of(*runtime);
    ui.SetTextMeasurer(&app->Measurer());
    // The fonts follow the language the game shows (the CJK face differs per language).
    app->Text().SetLanguage(ui.TextLanguage());
    textLanguage = ui.onTextLanguageChanged.Subscribe([this](const std::string& language) { app->Text().SetLanguage(language); });
    Engine::RenderWorld& renderWorld = Engine::RenderWorld::Of(*runtime);
    // The size is set before the list is built because the layout depends on it. The closure
    // refers to this object and hands out a pointer to its draw list, so the source must be
    // cleared before either goes away.
    renderWorld.SetScreenUiSource([&ui, &renderWorld, this]() -> const Engine::UiDrawList* {
        ui.SetScreenSize(renderWorld.ViewportSize());
        ui.BuildDrawList(uiDrawList);
        return &uiDrawList;
    });
    return true;
}

GameSession::GameSession(const LaunchOptions& options) : impl(std::make_unique<Impl>()) {
    impl->options = options;
    // The constructor still completes after a failure, so the destructor runs later and releases
    // the rest.
    if (!impl->Start()) {
        // What was made is undone in reverse, as a finished run would.
        impl->game.reset();
        impl->app.reset();
    }
}

// Users go before what they use: the game before the application whose locale it asks for, the
// sink's registration before the sink, and the runtime after all of these.
GameSession::~GameSession() {
    // The runtime is null when Start failed early, for example on content errors.
    if (impl->runtime) Engine::RenderWorld::Of(*impl->runtime).SetScreenUiSource({});
    impl->recorder.reset();
    impl->replayer.reset();
    impl->game.reset();
    impl->app.reset();
    impl->pointerToUi = Engine::Subscription();
    impl->inputRegistration.reset();
    impl->input.reset();
    impl->runtime.reset();
    Kelvarin::GameTracker::Reset();
    Engine::Log::SetFile("");
    if (impl->clockPinned) Kelvarin::GameUtil::SetClock({});
    if (!impl->replayFolder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(impl->replayFolder, ec);
    }
}

// Nothing in Start fails after `game` is made, so a non-null pointer means the whole setup
// succeeded.
bool GameSession::IsReady() const { return impl->game != nullptr; }

Engine::Runtime& GameSession::GetRuntime() { return *impl->runtime; }

Engine::Application& GameSession::GetApplication() { return *impl->app; }

const std::filesystem::path& GameSession::DataFolder() const { return impl->dataFolder->Root(); }

// Prints each mismatch as it is found, then one closing line. The exit code is 0 only when the
// list of mismatches is empty.
int GameSession::Impl::RunReplay() {
    // Padded to 16 digits so that hashes line up: 255 prints as 00000000000000ff.
    const auto hex = [](std::uint64_t value) { return fmt::format("{:016x}", value); };
    replayer->Run([&hex](const SessionReplayer::Mismatch& m) {
        std::printf("%s\n", fmt::format("replay: frame {}: expected {}, got {}", m.frame, hex(m.expected),
                                        m.got ? hex(*m.got) : std::string("nothing (the game quit before it)"))
                                .c_str());
    });
    const std::vector<SessionReplayer::Mismatch>& mismatches = replayer->Mismatches();
    if (mismatches.empty()) {
        std::printf("replay: %d checkpoints, all matched\n", replayer->CheckpointsCompared());
        std::fflush(stdout);
        return 0;
    }
    // The first one is repeated at the end because it shows where the runs parted; later ones may
    // only follow from it.
    const SessionReplayer::Mismatch& first = mismatches.front();
    std::printf("%s\n", fmt::format("replay: mismatch at frame {} (expected {}, got {})", first.frame, hex(first.expected),
                                    first.got ? hex(*first.got) : std::string("nothing"))
                            .c_str());
    std::fflush(stdout);
    return 1;
}

// Called once the frame loop has ended. A recording that cannot be written makes the exit code 1
// even though the game itself ran well; --quiet hides only the success line.
int GameSession::Impl::FinishRecording() {
    const SessionRecording& recording = recorder->Recording();
    std::string error;
    if (!WriteRecording(options.record, recording, error)) {
        std::fprintf(stderr, "strandfire: record: %s\n", error.c_str());
        return 1;
    }
    if (!options.quiet) {
        std::printf("%s\n", fmt::format("strandfire: recorded {} frames and {} checkpoints to {}", recording.frames.size(),
                                        recording.checkpoints.size(), options.record)
                                .c_str());
    }
    return 0;
}

int GameSession::Run() {
    // Falls back to 1 so that a session that never became ready cannot report success.
    if (!IsReady()) return impl->exitCode != 0 ? impl->exitCode : 1;
    // The replayer drives the frames itself, so a replay skips Application::Run and the summary
    // line.
    if (impl->replayer) return impl->RunReplay();
    const Engine::RunResult result = impl->app->Run();
    // This return and the next come before FinishRecording, so a session that could not open its
    // window writes no recording.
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
    if (impl->recorder) return impl->FinishRecording();
    return 0;
}

}  // namespace Strandfire
