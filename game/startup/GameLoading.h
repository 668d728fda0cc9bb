#pragma once
// Loads the game scene behind the loading screen: the screen stays at least
// MINIMUM_LOADING_TIME seconds of real time, until the scene is in, and until the first level
// has been built (MarkAsReadyToHide), then reports that loading has finished.
//
// The sequence advances one step per frame from a runner object kept across scene loads:
//   1. not ready to hide; remember the real time;
//   2. run the loading tasks one after another (a frame between checks);
//   3. start loading the scene after the current one in the scene order, activation held back;
//   4. every frame: OnLoading(1, message); at progress 0.9 allow activation; go on once the scene
//      is in and the minimum time has passed;
//   5. wait for MarkAsReadyToHide;
//   6. OnLoading(1, " "); next frame the callback, then OnLoadingFinished.
// Class-wide state; Reset (tests, a new launch) forgets everything.
#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "game/startup/LoadingTask.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kelvarin {

class GameLoading final {
public:
    static constexpr float MINIMUM_LOADING_TIME = 2.0f;

    GameLoading() = delete;

    // The scenes in build order ("Init", "Game"); the game scene is the one after the active one.
    static void SetSceneOrder(std::vector<std::string> sceneNames);

    // Shows " " and runs the whole sequence; `onSceneLoaded` (may be empty) at its end.
    static void LoadGameScene(std::function<void()> onSceneLoaded = {});
    // Runs only the loading tasks, then the callback and OnLoadingFinished.
    static void SimpleLoad(std::function<void()> onSceneLoaded = {});
    static void SetLoadingMessage(std::string message);
    [[nodiscard]] static const std::string& LoadingMessage();
    // Borrowed; the task must live until loading has finished.
    static void AddTask(LoadingTask& task);
    // The first level is built: the screen may go once the rest is done.
    static void MarkAsReadyToHide();
    [[nodiscard]] static bool IsReadyToHide();
    // A sequence is running.
    [[nodiscard]] static bool IsLoading();
    // The scene load in progress (null before step 3 or when there is no scene to load).
    [[nodiscard]] static std::shared_ptr<Engine::SceneLoadOperation> LoadingOperation();

    // (state 0..1, message)
    static inline Engine::Event<float, const std::string&> OnLoading;
    static inline Engine::Event<> OnLoadingFinished;

    static void Reset();

    // Advances the running sequence by one frame. The runner object calls it from its Update.
    static void Step();
};

}  // namespace Kelvarin
