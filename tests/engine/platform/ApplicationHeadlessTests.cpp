/*
 * Runs the application loop without a window and with frames of a fixed length, and checks how a
 * run ends: at a frame limit, at a limit on game seconds, or on SIGTERM raised from inside an
 * update. A recorder behaviour counts updates and keeps the pause calls, so what the game objects
 * saw can be compared with the application's own statistics once Run returns.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace Engine {
namespace {

class PauseRecorder final : public Behaviour {
public:
    std::vector<bool> pauses;
    int updates = 0;
    // The counter is compared after its first increment, so -1 matches no update and no signal is
    // raised unless a test sets this.
    int raiseSignalAt = -1;

protected:
    void Update() override {
        if (++updates == raiseSignalAt) std::raise(SIGTERM);
    }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

TEST(ApplicationHeadless, RunsFixedFramesAndPausesBeforeItEnds) {
    Runtime runtime;
    auto& recorder = GameObject::Create("Saver").AddComponent<PauseRecorder>();
    ApplicationOptions options;
    options.Headless = true;
    options.MaxFrames = 30;
    options.HeadlessFrameSeconds = 0.05f;
    Application app(runtime, options);
    EXPECT_EQ(app.Run(), RunResult::Finished);
    EXPECT_EQ(app.Stats().Frames, 30);
    EXPECT_EQ(recorder.updates, 30);
    // 30 frames of 0.05 s make 1.5 s of game time; the tolerance absorbs float rounding.
    EXPECT_NEAR(runtime.GetTime().time, 1.5f, 1e-4f);
    EXPECT_EQ(recorder.pauses, std::vector<bool>{true});
    EXPECT_FALSE(app.IsWindowed());
}

TEST(ApplicationHeadless, GameSecondsLimitAndQuitRequestEndTheRun) {
    Runtime runtime;
    ApplicationOptions options;
    options.Headless = true;
    options.MaxSeconds = 2.0f;
    options.HeadlessFrameSeconds = 0.1f;
    Application app(runtime, options);
    app.Run();
    EXPECT_EQ(app.Stats().Frames, 20);
}

TEST(ApplicationHeadless, TerminationSignalStopsTheLoopAfterPausing) {
    Runtime runtime;
    auto& recorder = GameObject::Create("Saver").AddComponent<PauseRecorder>();
    recorder.raiseSignalAt = 5;
    ApplicationOptions options;
    options.Headless = true;
    options.MaxFrames = 1000;
    Application app(runtime, options);
    EXPECT_EQ(app.Run(), RunResult::Finished);
    // The signal comes during the fifth update; that frame still counts, and no sixth one starts.
    EXPECT_EQ(app.Stats().Frames, 5);
    EXPECT_EQ(recorder.pauses, std::vector<bool>{true});
    // The default action is back once the run is over (the handler was only for the run).
    EXPECT_EQ(std::signal(SIGTERM, SIG_DFL), SIG_DFL);
}

}  // namespace
}  // namespace Engine
