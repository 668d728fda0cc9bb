// Recorded sessions through the shipped session: `--record` writes a run down, `--replay` plays
// it back headless and compares the state every 100 frames. An autopilot run and a run played
// by hand (keys and a drag injected as the SDL sink would) both replay exactly; a changed
// checkpoint is reported at its frame, changed input where the state first differs, and a
// damaged file stops the replay with one line and exit code 2.
#include "app/GameSession.h"
#include "app/LaunchOptions.h"
#include "app/SessionRecording.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Strandfire::GameSession;
using Strandfire::LaunchOptions;
using Strandfire::RecordedEvent;
using Strandfire::SessionRecording;
using Strandfire::StateCheckpoint;

// Removed when the test program ends.
struct TestFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("strandfire-replay-tests-" + std::to_string(::getpid()));
    TestFolder() {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TestFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

std::filesystem::path Folder() {
    static const TestFolder folder;
    return folder.path;
}

struct Ran {
    int exitCode = -1;
    std::string out;
    std::string err;
    [[nodiscard]] std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        }
        return lines;
    }
};

Ran RunSession(const LaunchOptions& options, const std::function<void(GameSession&)>& beforeRun = {}) {
    Ran ran;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        GameSession session(options);
        if (beforeRun && session.IsReady()) beforeRun(session);
        ran.exitCode = session.Run();
    }
    ran.out = testing::internal::GetCapturedStdout();
    ran.err = testing::internal::GetCapturedStderr();
    return ran;
}

LaunchOptions Recording(const std::string& name, const std::string& file, int frames, bool autoplay) {
    LaunchOptions o;
    o.headless = true;
    o.quiet = true;
    o.autoplay = autoplay;
    o.frames = frames;
    o.seed = 11;
    o.dataDir = (Folder() / ("data-" + name)).string();
    o.record = (Folder() / file).string();
    return o;
}

Ran Replay(const std::filesystem::path& file) {
    LaunchOptions o;
    o.quiet = true;
    o.replay = file.string();
    return RunSession(o);
}

SessionRecording Read(const std::filesystem::path& file) {
    std::string error;
    std::optional<SessionRecording> r = Strandfire::ReadRecording(file, error);
    EXPECT_TRUE(r) << error;
    return r ? std::move(*r) : SessionRecording{};
}

std::filesystem::path Write(const SessionRecording& r, const std::string& name) {
    const std::filesystem::path file = Folder() / name;
    std::string error;
    EXPECT_TRUE(Strandfire::WriteRecording(file, r, error)) << error;
    return file;
}

std::string Hex(std::uint64_t v) { return fmt::format("{:016x}", v); }

// The autopilot's run, recorded once for the tests that play it back.
const std::filesystem::path& AutoplayRecording() {
    static const std::filesystem::path file = [] {
        const Ran ran = RunSession(Recording("autoplay", "autoplay.sfr", 3000, true));
        EXPECT_EQ(ran.exitCode, 0) << ran.err;
        return Folder() / "autoplay.sfr";
    }();
    return file;
}

// Presses and holds what a player would, from outside the game, before the input step of the
// frames it names: the SDL sink's place in a window.
class Hands final : public Engine::FrameSystem {
public:
    explicit Hands(Engine::Runtime& r) : runtime(r) {}
    void OnFrameBegin() override {
        Engine::InputSystem& input = Engine::InputSystem::Get(runtime);
        const int frame = runtime.GetTime().frameCount;
        if (frame == 600) input.InjectKey(Engine::Key::D, true);
        if (frame == 900) {
            input.InjectKey(Engine::Key::D, false);
            input.InjectKey(Engine::Key::W, true);
        }
        if (frame == 1200) input.InjectKey(Engine::Key::W, false);
        // A drag across the lower screen, where the joystick wakes.
        if (frame == 1300) input.InjectPointer(1, Engine::PointerPhase::Down, {640.0f, 560.0f});
        if (frame > 1300 && frame < 1400) input.InjectPointer(1, Engine::PointerPhase::Move, {640.0f - (frame - 1300), 560.0f});
        if (frame == 1400) input.InjectPointer(1, Engine::PointerPhase::Up, {540.0f, 560.0f});
    }

private:
    Engine::Runtime& runtime;
};

TEST(ReplayScenario, AnAutopilotRunReplaysWithEveryCheckpointMatched) {
    const SessionRecording recorded = Read(AutoplayRecording());
    EXPECT_TRUE(recorded.autoplay);
    EXPECT_EQ(recorded.seed, 11u);
    ASSERT_EQ(recorded.frames.size(), 3000u);
    ASSERT_EQ(recorded.checkpoints.size(), 30u);
    // The hash sees the game: the pilot walks, fights and picks up, so it changes along the run.
    std::set<std::uint64_t> distinct;
    for (const auto& c : recorded.checkpoints) distinct.insert(c.hash);
    EXPECT_GT(distinct.size(), 10u);

    const Ran replay = Replay(AutoplayRecording());
    EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
    EXPECT_EQ(replay.Lines("replay:"), std::vector<std::string>{"replay: 30 checkpoints, all matched"}) << replay.out;
}

TEST(ReplayScenario, AChangedCheckpointIsReportedAtItsFrameAndNowhereElse) {
    SessionRecording tampered = Read(AutoplayRecording());
    ASSERT_EQ(tampered.checkpoints.size(), 30u);
    StateCheckpoint& at1200 = tampered.checkpoints[11];
    ASSERT_EQ(at1200.frame, 1200);
    const std::uint64_t real = at1200.hash;
    at1200.hash ^= 0x5a5a;
    const Ran replay = Replay(Write(tampered, "tampered.sfr"));
    EXPECT_EQ(replay.exitCode, 1) << replay.out << replay.err;
    const std::vector<std::string> expected = {
        fmt::format("replay: frame 1200: expected {}, got {}", Hex(real ^ 0x5a5a), Hex(real)),
        fmt::format("replay: mismatch at frame 1200 (expected {}, got {})", Hex(real ^ 0x5a5a), Hex(real)),
    };
    EXPECT_EQ(replay.Lines("replay:"), expected) << replay.out;
}

TEST(ReplayScenario, InputPlayedByHandIsRecordedAtItsFramesAndReplaysExactly) {
    std::unique_ptr<Hands> hands;  // outlives the session's runtime
    const Ran recorded = RunSession(Recording("hands", "hands.sfr", 1600, false), [&hands](GameSession& session) {
        hands = std::make_unique<Hands>(session.GetRuntime());
        session.GetRuntime().AddSystem(*hands, -2000);
    });
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const SessionRecording r = Read(Folder() / "hands.sfr");
    ASSERT_EQ(r.frames.size(), 1600u);
    EXPECT_FALSE(r.autoplay);
    // Each press is written in the frame its input step applied it.
    const auto keyAt = [&r](size_t frame, Engine::Key key, bool down) {
        const auto& events = r.frames[frame - 1].events;
        return std::any_of(events.begin(), events.end(), [&](const RecordedEvent& e) {
            return e.kind == RecordedEvent::Kind::Key && e.code == static_cast<std::uint8_t>(key) && (e.state != 0) == down;
        });
    };
    EXPECT_TRUE(keyAt(600, Engine::Key::D, true));
    EXPECT_TRUE(keyAt(900, Engine::Key::D, false));
    EXPECT_TRUE(keyAt(900, Engine::Key::W, true));
    EXPECT_FALSE(keyAt(601, Engine::Key::D, true));
    size_t pointerEvents = 0;
    for (const auto& frame : r.frames) {
        pointerEvents += static_cast<size_t>(std::count_if(frame.events.begin(), frame.events.end(), [](const RecordedEvent& e) {
            return e.kind == RecordedEvent::Kind::Pointer;
        }));
    }
    EXPECT_EQ(pointerEvents, 101u);

    const Ran replay = Replay(Folder() / "hands.sfr");
    EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
    EXPECT_EQ(replay.Lines("replay:"), std::vector<std::string>{"replay: 16 checkpoints, all matched"}) << replay.out;

    // Without the keys the character stands still: the replay tells at the checkpoint of the
    // first press (the press moves the character in its own frame), not before.
    SessionRecording keyless = r;
    for (auto& frame : keyless.frames) {
        std::erase_if(frame.events, [](const RecordedEvent& e) { return e.kind == RecordedEvent::Kind::Key; });
    }
    const Ran differs = Replay(Write(keyless, "keyless.sfr"));
    EXPECT_EQ(differs.exitCode, 1) << differs.out;
    const std::vector<std::string> lines = differs.Lines("replay: frame ");
    ASSERT_FALSE(lines.empty()) << differs.out;
    EXPECT_EQ(lines.front().rfind("replay: frame 600: expected ", 0), 0u) << lines.front();
}

TEST(ReplayScenario, ADamagedFileStopsTheReplayWithOneLineAndExitCode2) {
    std::ifstream in(AutoplayRecording(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    struct Case {
        std::string name;
        std::string bytes;
        std::string messagePart;
    };
    std::string flippedChecksum = bytes;
    flippedChecksum.back() ^= 0x01;
    std::string flippedInside = bytes;
    flippedInside[bytes.size() / 2] ^= 0x40;
    const std::vector<Case> cases = {
        {"truncated", bytes.substr(0, bytes.size() / 2), "(truncated)"},
        {"flipped checksum", flippedChecksum, "damaged"},
        {"flipped inside", flippedInside, ""},
        {"another file", "{}", "not a Strandfire recording"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = Folder() / (c.name + ".sfr");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        const Ran replay = Replay(file);
        EXPECT_EQ(replay.exitCode, 2);
        EXPECT_EQ(replay.err.rfind("strandfire: replay: '" + file.string() + "': ", 0), 0u) << replay.err;
        EXPECT_NE(replay.err.find(c.messagePart), std::string::npos) << replay.err;
        EXPECT_EQ(std::count(replay.err.begin(), replay.err.end(), '\n'), 1) << replay.err;
        EXPECT_TRUE(replay.Lines("replay:").empty()) << replay.out;
    }
    const Ran missing = Replay(Folder() / "never-recorded.sfr");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("no such file"), std::string::npos) << missing.err;
}

}  // namespace

namespace {

TEST(ReplayScenario, AReplayNeverOverwritesASaveInTheFolderItIsGiven) {
    const std::filesystem::path played = AutoplayRecording();
    const std::filesystem::path folder = Folder() / "data-autoplay";  // the recorded run's own, with its save
    ASSERT_TRUE(std::filesystem::exists(folder / "save"));
    std::ifstream in(folder / "save", std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    LaunchOptions o;
    o.quiet = true;
    o.replay = played.string();
    o.dataDir = folder.string();
    const Ran refused = RunSession(o);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("already holds 'save'"), std::string::npos) << refused.err;
    std::ifstream again(folder / "save", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), std::istreambuf_iterator<char>()), before);

    // An empty folder the player names is used, and keeps the replay's files for a look afterwards.
    o.dataDir = (Folder() / "replay-here").string();
    const Ran ran = RunSession(o);
    EXPECT_EQ(ran.exitCode, 0) << ran.out << ran.err;
    EXPECT_TRUE(std::filesystem::exists(Folder() / "replay-here" / "analytics.jsonl"));
}

}  // namespace
