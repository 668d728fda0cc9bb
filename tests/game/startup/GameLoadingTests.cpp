/*
 * Runs the GameLoading sequence frame by frame between two registered scenes, "Init" and "Game",
 * and checks when it ends and what it did on the way. The fixture notes the clock when the game
 * scene is built and when the finished event arrives. The sequence runs any queued tasks first and
 * then loads the next scene. It ends once the minimum time has passed and readiness has been
 * marked.
 */
#include "game/startup/GameLoading.h"

#include "tests/game/startup/StartupFixture.h"

using Kelvarin::GameLoading;

namespace {

class GameLoadingTest : public StartupTest::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        runtime->RegisterScene("Init", [](Engine::Scene&) {});
        runtime->RegisterScene("Game", [this](Engine::Scene&) {
            gameSceneBuiltAt = runtime->GetTime().realtimeSinceStartup;
            if (markReadyWhenBuilt) GameLoading::MarkAsReadyToHide();
        });
        runtime->LoadScene("Init");
        // The order decides what is loaded: with "Init" active, the next entry, "Game", is the
        // target.
        GameLoading::SetSceneOrder({"Init", "Game"});
        finished = GameLoading::OnLoadingFinished.Subscribe([this] {
            finishedAt = runtime->GetTime().realtimeSinceStartup;
            order.push_back("finished");
        });
        loading = GameLoading::OnLoading.Subscribe([this](float state, const std::string& message) {
            EXPECT_EQ(state, 1.0f);
            lastMessage = message;
        });
    }
    void RunUntilFinished(float frameSeconds = 0.1f, int maxFrames = 1000) {
        // A negative finishedAt means the event has not come yet. The frame limit, 1000 frames of
        // 0.1 s or 100 s of simulated time, makes a stuck sequence fail its checks and not hang
        // the run.
        for (int i = 0; i < maxFrames && finishedAt < 0.0f; ++i) runtime->Frame(frameSeconds);
    }

    bool markReadyWhenBuilt = true;
    float gameSceneBuiltAt = -1.0f;
    float finishedAt = -1.0f;
    std::string lastMessage;
    std::vector<std::string> order;
    Engine::Subscription finished;
    Engine::Subscription loading;
};

TEST_F(GameLoadingTest, ScreenStaysTwoSecondsEvenWhenTheSceneIsInAtOnce) {
    GameLoading::LoadGameScene([this] { order.push_back("callback"); });
    RunUntilFinished();
    ASSERT_GE(gameSceneBuiltAt, 0.0f);
    EXPECT_LT(gameSceneBuiltAt, 0.5f);
    EXPECT_GE(finishedAt, GameLoading::MINIMUM_LOADING_TIME);
    // The upper bound allows about four frames of 0.1 s beyond the minimum for the remaining
    // steps.
    EXPECT_LT(finishedAt, GameLoading::MINIMUM_LOADING_TIME + 0.45f);
    EXPECT_EQ(runtime->ActiveScene().Name(), "Game");
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "finished"}));
    EXPECT_EQ(lastMessage, " ");
    EXPECT_FALSE(GameLoading::IsLoading());
    // The runner has gone with the sequence.
    EXPECT_EQ(runtime->FindObject("GameLoading"), nullptr);
}

TEST_F(GameLoadingTest, ScreenStaysUntilTheFirstLevelIsBuilt) {
    markReadyWhenBuilt = false;
    GameLoading::LoadGameScene();
    // Well past the minimum time, so only the missing readiness mark can be holding the screen.
    for (int i = 0; i < 50; ++i) runtime->Frame(0.1f);  // 5 s
    EXPECT_LT(finishedAt, 0.0f);
    EXPECT_TRUE(GameLoading::IsLoading());
    GameLoading::MarkAsReadyToHide();
    RunUntilFinished();
    EXPECT_GE(finishedAt, 5.0f);
    EXPECT_LT(finishedAt, 5.35f);
}

TEST_F(GameLoadingTest, ReadinessFromBeforeTheSequenceDoesNotCount) {
    // Starting a sequence must discard this early mark. The 4 s run below are past the minimum, so
    // a mark that survived would end the loading.
    GameLoading::MarkAsReadyToHide();
    markReadyWhenBuilt = false;
    GameLoading::LoadGameScene();
    for (int i = 0; i < 40; ++i) runtime->Frame(0.1f);
    EXPECT_LT(finishedAt, 0.0f);
}

TEST_F(GameLoadingTest, SceneActivationIsHeldBackUntilItReportsNinetyPercent) {
    GameLoading::LoadGameScene();
    runtime->Frame(0.1f);  // remember the start
    runtime->Frame(0.1f);  // no tasks: the load starts, held back
    // Null until the scene load begins. The handle is kept so that isDone can be read after the
    // sequence has ended.
    const auto op = GameLoading::LoadingOperation();
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->allowSceneActivation);
    EXPECT_EQ(runtime->ActiveScene().Name(), "Init");
    RunUntilFinished();
    EXPECT_TRUE(op->isDone);
}

TEST_F(GameLoadingTest, MissingNextSceneIsLoggedAndTheScreenStillGoes) {
    GameLoading::SetSceneOrder({"Init"});
    Engine::LogCapture log;
    GameLoading::LoadGameScene();
    runtime->RunFrames(3, 0.1f);
    EXPECT_TRUE(log.Contains("[Loading]: First scene is missing!"));
    // The "Game" builder, which normally marks readiness, never runs here, so the test marks it
    // itself.
    GameLoading::MarkAsReadyToHide();
    RunUntilFinished();
    EXPECT_GE(finishedAt, GameLoading::MINIMUM_LOADING_TIME);
    EXPECT_EQ(runtime->ActiveScene().Name(), "Init");
}

// Stays unfinished after activation until the test calls CompleteTask, so a test decides how long
// the sequence waits on it.
class ManualTask final : public Kelvarin::LoadingTask {
public:
    void Activate() override {
        LoadingTask::Activate();
        ++activations;
    }
    int activations = 0;
};

TEST_F(GameLoadingTest, TasksRunOneAfterAnotherBeforeTheScene) {
    // The sequence works on these objects themselves, as completing them here moves it on, so they
    // must outlive it.
    ManualTask first;
    ManualTask second;
    GameLoading::AddTask(first);
    GameLoading::AddTask(second);
    GameLoading::LoadGameScene();
    runtime->RunFrames(5, 0.1f);
    EXPECT_EQ(first.activations, 1);
    EXPECT_EQ(second.activations, 0);
    EXPECT_EQ(GameLoading::LoadingOperation(), nullptr);
    first.CompleteTask();
    runtime->RunFrames(3, 0.1f);
    EXPECT_EQ(second.activations, 1);
    EXPECT_EQ(GameLoading::LoadingOperation(), nullptr);
    second.CompleteTask();
    RunUntilFinished();
    EXPECT_EQ(runtime->ActiveScene().Name(), "Game");
}

TEST_F(GameLoadingTest, SimpleLoadRunsTasksAndCallbackWithoutASceneChange) {
    ManualTask task;
    GameLoading::AddTask(task);
    GameLoading::SimpleLoad([this] { order.push_back("callback"); });
    runtime->RunFrames(3, 0.1f);
    task.CompleteTask();
    RunUntilFinished();
    // The sequence finishes although nothing has marked readiness: a simple load builds no scene
    // and does not wait for one.
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "finished"}));
    EXPECT_EQ(runtime->ActiveScene().Name(), "Init");
}

}  // namespace

#include "game/startup/LoadingGraphics.h"

namespace {

TEST_F(GameLoadingTest, LoadingScreenFadesInRealTimeThenGoes) {
    Engine::GameObject& screen = runtime->CreateObject("LoadingScreen");
    const Kelvarin::LoadingGraphics& graphics = screen.AddComponent<Kelvarin::LoadingGraphics>(nullptr, nullptr, nullptr);
    GameLoading::LoadGameScene();
    runtime->SetTimeScale(0.0f);  // the fade does not wait for game time
    RunUntilFinished();  // the fade's first 0.1 s runs in the finishing frame
    EXPECT_EQ(runtime->ActiveScene().Name(), "Game");
    EXPECT_TRUE(graphics.IsFading());
    ASSERT_NE(runtime->FindObject("LoadingScreen"), nullptr);  // kept across the scene load
    // With the 0.1 s from the finishing frame, the fade has now run for 0.5 s and the screen must
    // still exist. Two more frames, 0.7 s in all, must see it removed.
    runtime->RunFrames(4, 0.1f);
    EXPECT_NE(runtime->FindObject("LoadingScreen"), nullptr);
    runtime->RunFrames(2, 0.1f);
    EXPECT_EQ(runtime->FindObject("LoadingScreen"), nullptr);
}

TEST(LoadingGraphics, TabletScreensMatchHeight) {
    EXPECT_FALSE(Kelvarin::LoadingGraphics::IsTabletScreen(1080, 1920));
    EXPECT_FALSE(Kelvarin::LoadingGraphics::IsTabletScreen(1920, 1080));
    // 1536 by 2048 is a ratio of 0.75, against about 0.56 for 1080 by 1920. A zero size must give
    // false and not divide by zero.
    EXPECT_TRUE(Kelvarin::LoadingGraphics::IsTabletScreen(1536, 2048));
    EXPECT_FALSE(Kelvarin::LoadingGraphics::IsTabletScreen(0, 0));
}

}  // namespace
