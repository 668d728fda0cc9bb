// A session played in a real window, through SDL's event queue, recorded and replayed headless:
// the frames ran with real, uneven delta times and the window's own sizes, and the replay at
// those times and sizes reaches the same state at every checkpoint.
#include "app/SessionRecording.h"
#include "engine/input/InputSystem.h"
#include "game/level/LevelController.h"
#include "tests/app/WindowedGame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace {

using Kelvarin::LevelSystem::LevelController;
using Strandfire::RecordedEvent;

using Windowed::PushKey;
using Windowed::PushMouseButton;
using Windowed::PushMouseMotion;

TEST(WindowedReplay, AWindowedSessionReplaysHeadlessAtItsRealFrameTimes) {
    Windowed::TempFolder folder("replay");
    // The recording lies beside the game's data folder, not inside it, and in the temporary folder
    // that is removed when the test ends.
    const std::filesystem::path file = folder.path / "window.sfr";
    Strandfire::LaunchOptions options = Windowed::WindowOptions(folder.path / "data", 540, 960);
    options.record = file.string();
    // Declared outside the block because the skip is decided after the session and its script are
    // gone.
    bool ran = false;
    {
        // The recording session lives in this block, so it is destroyed before its file is read
        // and before the replays start sessions of their own.
        Strandfire::GameSession session(options);
        Engine::InputSystem& input = Engine::InputSystem::Get(session.GetRuntime());
        Windowed::Script script(session.GetRuntime());
        // A new player's first level starts by itself.
        script.WaitFor("in play", [] { return LevelController::IsGameplayActive() && LevelController::PlayerObject() != nullptr; }, 60.0)
            .Then("D held", [] { PushKey(SDL_SCANCODE_D, true); }, [&] { return input.GetKey(Engine::Key::D); }, 5.0)
            .Pause("walking right", 1.0)
            .Then("D released", [] { PushKey(SDL_SCANCODE_D, false); }, [&] { return !input.GetKey(Engine::Key::D); }, 5.0)
            .Then("mouse pressed",
                  [] {
                      // Places the pointer first, so the later move to y = 600 is a drag of 100
                      // pixels straight up.
                      PushMouseMotion(270, 700);
                      PushMouseButton(270, 700, true);
                  },
                  [&] { return input.IsPointerDown(0); }, 5.0)
            .Then("mouse dragged up", [] { PushMouseMotion(270, 600); }, {}, 5.0)
            .Pause("walking up", 1.0)
            .Then("mouse released", [] { PushMouseButton(270, 600, false); }, [&] { return !input.IsPointerDown(0); }, 5.0)
            .WaitFor("three checkpoints' worth of frames", [&session] { return session.GetRuntime().GetTime().frameCount >= 320; }, 60.0);
        ran = Windowed::RunScripted(session, script);
        // Checked in here because the script ends with the block; a run without a window is left
        // to the skip below.
        if (ran) {
            EXPECT_TRUE(script.Finished()) << script.Failure();
        }
    }
    if (!ran) GTEST_SKIP() << "no window can be opened here";

    std::string error;
    const std::optional<Strandfire::SessionRecording> recorded = Strandfire::ReadRecording(file, error);
    ASSERT_TRUE(recorded) << error;
    EXPECT_FALSE(recorded->headless);
    ASSERT_GE(recorded->checkpoints.size(), 3u);
    // Equal frame times fall together in the set: 0.016, 0.016 and 0.017 leave two entries, enough
    // for the check that they are uneven.
    std::set<float> deltas;
    bool sawWindowSize = false;
    bool sawKey = false;
    for (const auto& frame : recorded->frames) {
        deltas.insert(frame.deltaSeconds);
        for (const RecordedEvent& e : frame.events) {
            // Once seen, the flag stays set, so one such event in the whole recording is enough.
            sawWindowSize |= e.kind == RecordedEvent::Kind::UiScreen && e.value == Engine::Vector2{540.0f, 960.0f};
            sawKey |= e.kind == RecordedEvent::Kind::Key;
        }
    }
    EXPECT_GT(deltas.size(), 1u) << "a window's frames take uneven real time";
    EXPECT_TRUE(sawWindowSize);
    EXPECT_TRUE(sawKey);

    // Plays a recording in a session of its own and returns its exit code, with what it printed in
    // `out`.
    const auto replay = [](const std::filesystem::path& played, std::string& out) {
        Strandfire::LaunchOptions o;
        o.quiet = true;
        o.replay = played.string();
        testing::internal::CaptureStdout();
        int code = 0;
        {
            // The inner block destroys the session before the capture ends, so anything printed on
            // its way out is in `out` too.
            Strandfire::GameSession session(o);
            code = session.Run();
        }
        out = testing::internal::GetCapturedStdout();
        return code;
    };
    std::string out;
    EXPECT_EQ(replay(file, out), 0) << out;
    // Ties the report to the file: with 3 recorded checkpoints the text looked for is "3
    // checkpoints, all matched".
    EXPECT_NE(out.find(std::to_string(recorded->checkpoints.size()) + " checkpoints, all matched"), std::string::npos) << out;

    // The same input at an even 60 frames a second is another game: the real times matter.
    Strandfire::SessionRecording even = *recorded;
    // Changes the frame times in a copy; events and checkpoints stay as recorded, so a mismatch
    // can come from the timing alone.
    for (auto& frame : even.frames) frame.deltaSeconds = 1.0f / 60.0f;
    const std::filesystem::path evenFile = folder.path / "even.sfr";
    ASSERT_TRUE(Strandfire::WriteRecording(evenFile, even, error)) << error;
    // Here exit code 1 is the wanted result: it shows that the replay does compare states and
    // reports a difference.
    EXPECT_EQ(replay(evenFile, out), 1) << out;
    EXPECT_NE(out.find("replay: mismatch at frame "), std::string::npos) << out;
}

}  // namespace
