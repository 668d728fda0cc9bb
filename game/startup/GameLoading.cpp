/*
 * Runs the loading sequence as a state machine over one shared LoadingState, advanced by a runner
 * object that exists only while a sequence runs. LoadGameScene and SimpleLoad both enter through
 * StartSequence and differ in loadScene, which decides whether the sequence ends after the tasks
 * or goes on to a scene. Step moves from stage to stage, and Finish removes the runner before it
 * tells the callback and the listeners. The task list and the scene order outlive a sequence; the
 * stage, task index and load operation start over with each one.
 */
#include "game/startup/GameLoading.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <utility>

namespace Kelvarin {

namespace {

// Idle means that no sequence runs, which is all IsLoading tests. StartSceneLoad and WaitReady are
// first reached by fall-through, in the same Step that leaves the stage before them.
enum class Stage { Idle, Begin, Tasks, StartSceneLoad, SceneLoading, WaitReady, Finish };

// Drives GameLoading::Step once per frame; lives in the persistent scene so the scene switch it
// causes does not end it.
class GameLoadingRunner final : public Engine::Behaviour {
protected:
    void Update() override { GameLoading::Step(); }
};

struct LoadingState {
    Stage stage = Stage::Idle;
    bool loadScene = true;
    bool isReadyToHide = false;
    float startRealTime = 0.0f;
    float finishRealTime = 0.0f;
    size_t taskIndex = 0;
    std::string loadingMessage;
    std::vector<LoadingTask*> loadingTasks;
    std::vector<std::string> sceneOrder;
    // Finish leaves this set, so LoadingOperation still returns the completed load until the next
    // sequence or Reset.
    std::shared_ptr<Engine::SceneLoadOperation> loadingOperation;
    std::function<void()> onSceneLoaded;
    Engine::Ref<Engine::GameObject> runner;
};

LoadingState& State() {
    static LoadingState state;
    return state;
}

void StartSequence(bool loadScene, std::function<void()> onSceneLoaded) {
    LoadingState& s = State();
    s.loadScene = loadScene;
    s.onSceneLoaded = std::move(onSceneLoaded);
    s.stage = Stage::Begin;
    s.taskIndex = 0;
    s.loadingOperation.reset();
    // A call during a running sequence keeps the runner but restarts at Begin, and the earlier
    // callback is replaced without being run.
    if (!s.runner) {
        Engine::Runtime& runtime = Engine::Runtime::Current();
        Engine::GameObject& object = runtime.CreateObject("GameLoading");
        runtime.DontDestroyOnLoad(object);
        object.AddComponent<GameLoadingRunner>();
        s.runner = Engine::Ref<Engine::GameObject>(object);
    }
}

std::string NextSceneName() {
    const LoadingState& s = State();
    const std::string& current = Engine::Runtime::Current().ActiveScene().Name();
    const auto it = std::find(s.sceneOrder.begin(), s.sceneOrder.end(), current);
    // With the order "Init", "Game", an active "Init" gives "Game"; an active "Game", or a name
    // not in the list, gives an empty string.
    if (it == s.sceneOrder.end() || it + 1 == s.sceneOrder.end()) return {};
    return *(it + 1);
}

void Finish() {
    LoadingState& s = State();
    // The state is put back to idle and the callback moved out before it is called, so the
    // callback may itself start a new sequence. Dropping the runner Ref makes that sequence create
    // its own runner.
    s.stage = Stage::Idle;
    std::function<void()> callback = std::move(s.onSceneLoaded);
    s.onSceneLoaded = {};
    if (Engine::GameObject* runnerObject = s.runner.Get()) runnerObject->GetRuntime().Destroy(*runnerObject);
    s.runner.Reset();
    if (callback) callback();
    GameLoading::OnLoadingFinished.Raise();
}

}  // namespace

void GameLoading::SetSceneOrder(std::vector<std::string> sceneNames) { State().sceneOrder = std::move(sceneNames); }

void GameLoading::LoadGameScene(std::function<void()> onSceneLoaded) {
    SetLoadingMessage(" ");
    StartSequence(true, std::move(onSceneLoaded));
}

void GameLoading::SimpleLoad(std::function<void()> onSceneLoaded) { StartSequence(false, std::move(onSceneLoaded)); }

void GameLoading::SetLoadingMessage(std::string message) { State().loadingMessage = std::move(message); }

const std::string& GameLoading::LoadingMessage() { return State().loadingMessage; }

void GameLoading::AddTask(LoadingTask& task) { State().loadingTasks.push_back(&task); }

void GameLoading::MarkAsReadyToHide() { State().isReadyToHide = true; }

bool GameLoading::IsReadyToHide() { return State().isReadyToHide; }

bool GameLoading::IsLoading() { return State().stage != Stage::Idle; }

std::shared_ptr<Engine::SceneLoadOperation> GameLoading::LoadingOperation() { return State().loadingOperation; }

void GameLoading::Reset() {
    LoadingState& s = State();
    if (Engine::GameObject* runnerObject = s.runner.Get()) runnerObject->GetRuntime().Destroy(*runnerObject);
    s = LoadingState{};
    OnLoading.Clear();
    OnLoadingFinished.Clear();
}

void GameLoading::Step() {
    LoadingState& s = State();
    switch (s.stage) {
        case Stage::Idle: return;
        case Stage::Begin:
            // A MarkAsReadyToHide made before this first step is wiped here, so it must come later
            // in the sequence to count.
            s.isReadyToHide = false;
            s.startRealTime = Engine::Time::RealtimeSinceStartup();
            s.stage = Stage::Tasks;
            return;
        case Stage::Tasks:
            // Each Step either activates the current task or, once it is active, checks it and
            // moves on. Two tasks that finish as soon as they are activated take four frames, and
            // the fifth goes on.
            if (s.taskIndex < s.loadingTasks.size()) {
                LoadingTask& task = *s.loadingTasks[s.taskIndex];
                if (!task.IsActive()) {
                    task.Activate();
                } else if (task.IsFinished()) {
                    ++s.taskIndex;
                }
                return;
            }
            if (!s.loadScene) {
                Finish();
                return;
            }
            s.stage = Stage::StartSceneLoad;
            [[fallthrough]];
        case Stage::StartSceneLoad: {
            const std::string next = NextSceneName();
            if (next.empty()) {
                // The operation stays null, which SceneLoading counts as a scene already in; the
                // sequence still waits for the minimum time and the ready flag.
                Engine::Log::Error("[Loading]: First scene is missing!");
            } else {
                s.loadingOperation = Engine::Runtime::Current().LoadSceneAsync(next);
                s.loadingOperation->allowSceneActivation = false;
            }
            // Counted from Begin, so time spent in tasks is included: a start at 10.0 with 1.5
            // seconds of tasks gives 12.0, leaving half a second.
            s.finishRealTime = s.startRealTime + MINIMUM_LOADING_TIME;
            s.stage = Stage::SceneLoading;
            return;
        }
        case Stage::SceneLoading: {
            const bool sceneIn = s.loadingOperation == nullptr || s.loadingOperation->isDone;
            if (!(sceneIn && Engine::Time::RealtimeSinceStartup() >= s.finishRealTime)) {
                OnLoading.Raise(1.0f, s.loadingMessage);
                if (s.loadingOperation && s.loadingOperation->progress >= 0.9f) {
                    s.loadingOperation->allowSceneActivation = true;
                }
                return;
            }
            s.stage = Stage::WaitReady;
            [[fallthrough]];
        }
        case Stage::WaitReady:
            if (!s.isReadyToHide) return;
            OnLoading.Raise(1.0f, " ");
            s.stage = Stage::Finish;
            return;
        case Stage::Finish: Finish(); return;
    }
}

}  // namespace Kelvarin
