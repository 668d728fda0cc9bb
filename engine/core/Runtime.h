#pragma once
// The runtime: owns every scene object, runs the frame, and holds the per-game services
// (time, timers, tweens, random). One runtime is current at a time; tests build a fresh one each.
//
// The frame, in order:
//   input -> fixed steps (as many 0.02 s steps as scaled time allows; each: FixedUpdate, physics
//   step, trigger callbacks) -> Update -> animators (events fire here) -> LateUpdate -> tweens and
//   timers -> render (windowed only) -> deferred destroys and scene loads.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/time/TimerService.h"
#include "engine/time/TweenManager.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class Behaviour;

// An engine module that joins the frame (physics, animation, input, rendering). Hooks run at the
// points of the frame their names say. Systems are called in ascending `order`.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void OnFrameBegin() {}                 // input
    virtual void OnFixedStep(float /*fixedDt*/) {}  // after FixedUpdate: physics step and triggers
    virtual void OnAfterUpdate(float /*dt*/) {}     // animators
    virtual void OnRender() {}                      // windowed drivers draw here
    virtual void OnFrameEnd() {}                    // after deferred destroys
};

// Progress of an asynchronous scene load. The new scene replaces the active one at the end of
// a frame once `allowSceneActivation` is true and at least one frame has passed.
struct SceneLoadOperation {
    std::string sceneName;
    float progress = 0.0f;  // 0.9 while held back, 1 when done
    bool allowSceneActivation = true;
    bool isDone = false;
    Event<> completed;
};

struct RuntimeOptions {
    std::uint64_t seed = 1;
};

class Runtime final {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime made last and not yet destroyed. Asserts when there is none.
    [[nodiscard]] static Runtime& Current();
    [[nodiscard]] static Runtime* TryCurrent();

    // --- objects
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Marks the object and everything below it; they are removed at the end of the frame
    // (OnDisable, then OnDestroy). With a delay, the mark happens that many game seconds later.
    // Outside a frame they are removed at once, except when called from inside a lifecycle hook
    // (Awake, OnEnable, OnDisable, OnDestroy), where the caller may still be using them: then they
    // go at the end of the next frame or at FlushDestroyed.
    void Destroy(GameObject& object, float delaySeconds = 0.0f);
    void Destroy(Component& component);
    // Removes everything marked now, outside the frame (tests, shutdown).
    void FlushDestroyed();
    // Moves the object's root into the persistent scene, which survives scene loads.
    void DontDestroyOnLoad(GameObject& object);
    [[nodiscard]] GameObject* FindObject(std::string_view name) const;  // active objects only
    template <typename T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects) {
            if (o->IsDestroyPending() || (!includeInactive && !o->ActiveInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> result;
        for (const auto& o : objects) {
            if (o->IsDestroyPending() || (!includeInactive && !o->ActiveInHierarchy())) continue;
            for (T* t : o->GetComponents<T>()) result.push_back(t);
        }
        return result;
    }
    [[nodiscard]] size_t ObjectCount() const { return objects.size(); }

    // --- scenes
    using SceneBuilder = std::function<void(Scene&)>;
    // A scene by name is built by its builder whenever it is loaded.
    void RegisterScene(std::string name, SceneBuilder builder);
    [[nodiscard]] bool HasScene(const std::string& name) const { return sceneBuilders.contains(name); }
    [[nodiscard]] Scene& ActiveScene() { return *activeScene; }
    [[nodiscard]] Scene& PersistentScene() { return *persistentScene; }
    // Replaces the active scene at the end of this frame (at once when called outside a frame).
    void LoadScene(const std::string& name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    Event<Scene&> sceneLoaded;

    // --- the frame
    // Runs one frame that took `realDeltaSeconds` of real time.
    void Frame(float realDeltaSeconds);
    // The headless driver: `count` frames of `frameSeconds` each, as fast as possible.
    void RunFrames(int count, float frameSeconds = 1.0f / 60.0f);
    // Runs frames until `gameSeconds` of game time have passed or `maxFrames` ran.
    void RunGameSeconds(float gameSeconds, float frameSeconds = 1.0f / 60.0f, int maxFrames = 10'000'000);
    [[nodiscard]] bool IsInFrame() const { return inFrame; }
    void SetApplicationPaused(bool paused);
    [[nodiscard]] bool IsApplicationPaused() const { return applicationPaused; }
    // Raised after the behaviours heard OnApplicationPause, at every call of SetApplicationPaused
    // (a session recorder writes the pauses between frames down with the input).
    Event<bool> applicationPauseChanged;
    // Asks the driver to stop after this frame (window close, tests, --seconds reached).
    void RequestQuit() { quitRequested = true; }
    [[nodiscard]] bool IsQuitRequested() const { return quitRequested; }

    void AddSystem(FrameSystem& system, int order);
    void RemoveSystem(FrameSystem& system);
    template <typename T>
    [[nodiscard]] T* GetSystem() const {
        for (const auto& s : systems) {
            if (auto* t = dynamic_cast<T*>(s.system)) return t;
        }
        return nullptr;
    }
    // Systems the runtime should own (created by engine modules on first use).
    FrameSystem& AdoptSystem(std::unique_ptr<FrameSystem> system, int order);

    // --- services
    [[nodiscard]] TimeState& GetTime() { return time; }
    [[nodiscard]] const TimeState& GetTime() const { return time; }
    void SetTimeScale(float scale) { time.timeScale = scale < 0.0f ? 0.0f : scale; }
    [[nodiscard]] TimerService& Timers() { return timers; }
    [[nodiscard]] TweenManager& Tweens() { return tweens; }
    [[nodiscard]] Random& Rng() { return random; }

private:
    friend class GameObject;
    friend class Component;
    friend class Behaviour;
    friend class Transform;

    void RegisterLive(Behaviour& b);
    void UnregisterLive(Behaviour& b);
    void RunPendingStarts();
    void RunFixedSteps();
    void ForEachLive(void (*call)(Behaviour&));
    void CompactLive();
    void ReapDestroyed();
    void DestroyNow(GameObject& object);
    void ApplySceneLoad(const std::string& name);
    void ProcessSceneLoads();
    void MarkDestroyed(GameObject& object);

    TimeState time;
    TimerService timers;
    TweenManager tweens;
    Random random;

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<GameObject*> destroyQueue;
    std::vector<Component*> componentDestroyQueue;
    std::vector<Behaviour*> live;  // registration order; null slots compacted between passes
    std::vector<Behaviour*> startQueue;
    int iterating = 0;
    int hookDepth = 0;  // lifecycle hooks or a reap on the stack: removal waits
    bool liveHasHoles = false;

    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> persistentScene;
    std::unordered_map<std::string, SceneBuilder> sceneBuilders;
    std::string pendingSceneLoad;
    std::vector<std::shared_ptr<SceneLoadOperation>> asyncLoads;
    int nextSceneHandle = 1;

    struct SystemEntry {
        FrameSystem* system;
        int order;
    };
    std::vector<SystemEntry> systems;
    std::vector<std::unique_ptr<FrameSystem>> ownedSystems;

    bool inFrame = false;
    bool applicationPaused = false;
    bool quitRequested = false;
    float fixedAccumulator = 0.0f;
    Runtime* previous = nullptr;
};

}  // namespace Engine
