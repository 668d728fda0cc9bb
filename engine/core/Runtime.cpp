/*
 * Drives a game through frames: it owns the objects, calls their behaviours and the systems in a
 * fixed order, and replaces scenes. Destruction has two phases: MarkDestroyed flags and queues,
 * and ReapDestroyed later runs the hooks and frees the memory. While inFrame or hookDepth is set,
 * Destroy stops after the first phase, so running code keeps valid pointers. Behaviours sit in an
 * index-linked list where removal leaves a null slot, and CompactLive closes the gaps only when no
 * walk is running. Start calls go through their own queue, drained before each fixed step and
 * before Update.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Engine {
namespace {
// Top of a chain of runtimes linked through `previous`; the constructor pushes and the destructor
// pops.
Runtime* currentRuntime = nullptr;
}  // namespace

Runtime::Runtime(RuntimeOptions options) : random(options.seed) {
    // Handles count up from 1: the first active scene gets 1, the persistent scene 2, and the
    // first scene loaded afterwards 3.
    activeScene = std::make_unique<Scene>("Main", nextSceneHandle++);
    persistentScene = std::make_unique<Scene>("DontDestroyOnLoad", nextSceneHandle++);
    previous = currentRuntime;
    currentRuntime = this;
}

Runtime::~Runtime() {
    // Objects first: their OnDisable/OnDestroy may still talk to the systems.
    tweens.Clear();
    // Also drops pending delayed destroys, whose callbacks hold a pointer to this runtime.
    timers.Clear();
    for (auto& o : objects) {
        // Marking the roots is enough, because MarkDestroyed walks down to the children. Roots of
        // the persistent scene are in `objects` too, so they go as well.
        if (o->GetTransform().Parent() == nullptr) MarkDestroyed(*o);
    }
    ReapDestroyed();
    ENGINE_ASSERT(objects.empty(), "objects survived the runtime's teardown");
    // The entries point at systems that ownedSystems may own, so they are dropped before the
    // owners free them.
    systems.clear();
    ownedSystems.clear();
    if (currentRuntime == this) currentRuntime = previous;
}

Runtime& Runtime::Current() {
    ENGINE_ASSERT(currentRuntime != nullptr, "no Runtime exists");
    return *currentRuntime;
}

Runtime* Runtime::TryCurrent() { return currentRuntime; }

// ---------------------------------------------------------------- objects

GameObject& Runtime::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& go = *owned;
    // Each object knows its own slot in `objects`, so DestroyNow can remove it without a search.
    // Code that moves an entry must update this index.
    go.storageIndex = static_cast<int>(objects.size());
    objects.push_back(std::move(owned));
    if (parent != nullptr) {
        go.transform->AttachTo(parent);
        // An object created below an inactive parent starts inactive.
        go.activeInHierarchy = parent->GetGameObject().ActiveInHierarchy();
    } else {
        activeScene->AddRoot(go);
    }
    return go;
}

// Flags the whole subtree but queues only its top object, since DestroyNow takes the children
// along. A second call on a flagged object does nothing, which keeps it from being queued twice.
void Runtime::MarkDestroyed(GameObject& object) {
    if (object.IsDestroyPending()) return;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->destroyPending = true;
        for (Transform* c : go->transform->Children()) stack.push_back(&c->GetGameObject());
    }
    destroyQueue.push_back(&object);
}

void Runtime::Destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        // The weak handle makes the delayed call harmless if the object has died, or was handed
        // out again by a pool, before the time is up.
        Ref<GameObject> ref(&object);
        timers.After(delaySeconds, TimeBase::Game, [this, ref] {
            if (GameObject* go = ref.Get()) Destroy(*go);
        });
        return;
    }
    MarkDestroyed(object);
    // ReapDestroyed raises hookDepth itself, so a Destroy made from OnDestroy only queues here and
    // is picked up by the loop already running.
    if (!inFrame && hookDepth == 0) ReapDestroyed();
}

void Runtime::Destroy(Component& component) {
    // The rest of the runtime uses go->transform without a null check, so an object must keep its
    // Transform until it dies.
    if (dynamic_cast<Transform*>(&component) != nullptr) {
        Log::Error("[Runtime]: a Transform cannot be destroyed; destroy its GameObject");
        return;
    }
    if (component.IsDestroyPending()) return;
    component.destroyPending = true;
    componentDestroyQueue.push_back(&component);
    if (!inFrame && hookDepth == 0) ReapDestroyed();
}

void Runtime::FlushDestroyed() { ReapDestroyed(); }

void Runtime::DestroyNow(GameObject& root) {
    // Detach the subtree first so nothing below can be found through the scene any more.
    Transform::NoteHierarchyChange();
    if (Transform* p = root.transform->Parent()) {
        auto& siblings = p->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), root.transform), siblings.end());
        root.transform->parent = nullptr;
    } else if (root.scene != nullptr) {
        root.scene->RemoveRoot(root);
    }
    // The list grows while it is scanned, which gives breadth-first order: a root with children A
    // and B, where A has child C, yields root, A, B, C.
    std::vector<GameObject*> order;  // parents before children
    order.push_back(&root);
    for (size_t i = 0; i < order.size(); ++i) {
        for (Transform* c : order[i]->transform->Children()) order.push_back(&c->GetGameObject());
    }
    // The live components of the whole subtree are stopped before the first OnDestroy runs, so
    // that hook does not meet a sibling or child that is still live.
    for (GameObject* go : order) {
        for (size_t i = 0; i < go->components.size(); ++i) {
            Component* c = go->components[i].get();
            if (c != go->transform && c->live) c->StopLive();
        }
        go->activeInHierarchy = false;
    }
    for (GameObject* go : order) {
        for (size_t i = 0; i < go->components.size(); ++i) {
            Component* c = go->components[i].get();
            if (c != go->transform && c->awoken) {
                // Cleared before the call so OnDestroy runs once at most. A component that was not
                // awoken gets no OnDestroy.
                c->awoken = false;
                c->OnDestroy();
            }
        }
    }
    // Children first, so no transform outlives its parent's list entry.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* go = *it;
        const int index = go->storageIndex;
        ENGINE_ASSERT(index >= 0 && objects[static_cast<size_t>(index)].get() == go, "object storage out of step");
        // Swap-and-pop removal: with 5 objects and index 1 leaving, the object in slot 4 moves to
        // slot 1 and its storageIndex becomes 1. The order of `objects` is therefore not creation
        // order.
        std::unique_ptr<GameObject> owned = std::move(objects[static_cast<size_t>(index)]);
        if (static_cast<size_t>(index) != objects.size() - 1) {
            objects[static_cast<size_t>(index)] = std::move(objects.back());
            objects[static_cast<size_t>(index)]->storageIndex = index;
        }
        objects.pop_back();
        // The destructor runs only now, when the storage is consistent again.
        owned.reset();
    }
}

void Runtime::ReapDestroyed() {
    ++hookDepth;  // OnDisable/OnDestroy may destroy more: queued, and handled by this loop
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        std::vector<Component*> components;
        // The batch is swapped out first, because hooks called below may push to the queue and
        // would invalidate a walk over it. The outer loop then takes what they added.
        components.swap(componentDestroyQueue);
        for (Component* c : components) {
            GameObject& go = c->GetGameObject();
            if (go.IsDestroyPending()) continue;  // goes with its object
            if (c->live) c->StopLive();
            if (c->awoken) {
                c->awoken = false;
                c->OnDestroy();
            }
            auto& list = go.components;
            list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
        }
        std::vector<GameObject*> roots;
        roots.swap(destroyQueue);
        for (GameObject* go : roots) {
            // A root whose ancestor is also queued goes with that ancestor.
            bool ancestorQueued = false;
            // Marking a child and later its parent queues both. The child is skipped here, and the
            // parent's DestroyNow removes the two together.
            for (Transform* p = go->transform->Parent(); p != nullptr; p = p->Parent()) {
                if (std::find(roots.begin(), roots.end(), &p->GetGameObject()) != roots.end()) {
                    ancestorQueued = true;
                    break;
                }
            }
            if (!ancestorQueued) DestroyNow(*go);
        }
    }
    --hookDepth;
    // ForEachLive walks by index, so the gaps stay until the outermost walk has ended.
    if (iterating == 0) CompactLive();
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform->Root().GetGameObject();
    if (root.scene == persistentScene.get()) return;
    if (root.scene != nullptr) root.scene->RemoveRoot(root);
    persistentScene->AddRoot(root);
    // Each object stores its scene, and AttachTo and GetSiblingIndex rely on it matching the
    // root's, so the whole subtree is updated.
    std::vector<Transform*> stack{root.transform};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->GetGameObject().scene = persistentScene.get();
        for (Transform* c : t->Children()) stack.push_back(c);
    }
}

// Scans storage and returns the first match. With duplicate names the winner can change after a
// removal: in [A, X1, X2], where both X share a name, X1 is found, but once A is destroyed X2
// fills slot 0 and is found instead.
GameObject* Runtime::FindObject(std::string_view name) const {
    for (const auto& o : objects) {
        if (!o->IsDestroyPending() && o->ActiveInHierarchy() && o->Name() == name) return o.get();
    }
    return nullptr;
}

// ---------------------------------------------------------------- behaviours

void Runtime::RegisterLive(Behaviour& b) {
    // listIndex is negative while the behaviour is not in the list, so registering twice adds it
    // once. One that was removed and comes back goes to the end and is called last.
    if (b.listIndex < 0) {
        b.listIndex = static_cast<int>(live.size());
        live.push_back(&b);
    }
    if (!b.started && !b.startQueued) {
        b.startQueued = true;
        startQueue.push_back(&b);
    }
}

void Runtime::UnregisterLive(Behaviour& b) {
    if (b.listIndex >= 0) {
        // The slot is nulled, not erased, so a walk in progress keeps its indexes.
        live[static_cast<size_t>(b.listIndex)] = nullptr;
        b.listIndex = -1;
        liveHasHoles = true;
    }
    if (b.startQueued) {
        // Nulled for the same reason: RunPendingStarts may be part way through this queue.
        std::replace(startQueue.begin(), startQueue.end(), &b, static_cast<Behaviour*>(nullptr));
        b.startQueued = false;
    }
}

// Closes the gaps, keeps the order and renumbers: [A, null, C] becomes [A, C], and C's listIndex
// drops from 2 to 1. It must not run during a walk, which would then skip entries.
void Runtime::CompactLive() {
    if (!liveHasHoles) return;
    std::erase(live, nullptr);
    for (size_t i = 0; i < live.size(); ++i) live[i]->listIndex = static_cast<int>(i);
    liveHasHoles = false;
}

void Runtime::RunPendingStarts() {
    // Index loop: a Start may enable more behaviours, which then start in this same pass.
    for (size_t i = 0; i < startQueue.size(); ++i) {
        Behaviour* b = startQueue[i];
        if (b == nullptr) continue;
        b->startQueued = false;
        startQueue[i] = nullptr;
        if (b->live && !b->started && !b->GetGameObject().IsDestroyPending()) {
            // Set before the call, so a behaviour that disables and enables itself inside Start is
            // not queued for a second one.
            b->started = true;
            b->Start();
        }
    }
    startQueue.clear();
}

void Runtime::ForEachLive(void (*call)(Behaviour&)) {
    ++iterating;
    // The count is fixed up front, so behaviours registered during the pass wait for the next one.
    // The `started` test also holds back new ones: a behaviour first enabled in Update gets no
    // LateUpdate that frame, as its Start has not run.
    const size_t count = live.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = live[i];
        if (b != nullptr && b->started && !b->GetGameObject().IsDestroyPending()) call(*b);
    }
    --iterating;
    if (iterating == 0) CompactLive();
}

// ---------------------------------------------------------------- scenes

void Runtime::RegisterScene(std::string name, SceneBuilder builder) { sceneBuilders[std::move(name)] = std::move(builder); }

void Runtime::LoadScene(const std::string& name) {
    if (inFrame) {
        // There is one slot, so the last LoadScene call of a frame wins.
        pendingSceneLoad = name;
    } else {
        ApplySceneLoad(name);
    }
}

// Waits for the end of a frame even when called outside one. The caller shares the returned
// operation and can clear allowSceneActivation to hold the load back.
std::shared_ptr<SceneLoadOperation> Runtime::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = name;
    asyncLoads.push_back(op);
    return op;
}

void Runtime::ApplySceneLoad(const std::string& name) {
    auto builder = sceneBuilders.find(name);
    // Checked before anything is torn down, so an unknown name leaves the active scene as it was.
    if (builder == sceneBuilders.end()) {
        Log::ErrorF("[Runtime]: scene '{}' is not registered", name);
        return;
    }
    const std::vector<GameObject*> roots = activeScene->RootObjects();
    for (GameObject* go : roots) MarkDestroyed(*go);
    // The old roots must go while their Scene still exists, since DestroyNow removes each one from
    // its scene's list.
    ReapDestroyed();
    activeScene->loaded = false;
    // Replaced before the builder runs, because CreateObject adds roots to the active scene.
    activeScene = std::make_unique<Scene>(name, nextSceneHandle++);
    builder->second(*activeScene);
    sceneLoaded.Raise(*activeScene);
}

void Runtime::ProcessSceneLoads() {
    if (!pendingSceneLoad.empty()) {
        // Taken out before loading, so a LoadScene call made by the builder or a listener is kept
        // for the next frame.
        std::string name = std::move(pendingSceneLoad);
        pendingSceneLoad.clear();
        ApplySceneLoad(name);
    }
    for (size_t i = 0; i < asyncLoads.size();) {
        std::shared_ptr<SceneLoadOperation> op = asyncLoads[i];
        if (!op->allowSceneActivation) {
            op->progress = 0.9f;
            ++i;
            continue;
        }
        // Erased before the load runs, with `i` left in place to point at the next entry. `op`
        // keeps the operation alive, and loads queued meanwhile are reached by this same loop.
        asyncLoads.erase(asyncLoads.begin() + static_cast<std::ptrdiff_t>(i));
        ApplySceneLoad(op->sceneName);
        op->progress = 1.0f;
        op->isDone = true;
        op->completed.Raise();
    }
}

// ---------------------------------------------------------------- systems

void Runtime::AddSystem(FrameSystem& system, int order) {
    // Adding a system again moves it to its new order instead of listing it twice.
    RemoveSystem(system);
    // upper_bound puts equal orders in the order they were added: a new 10 among 0, 10, 10, 20
    // lands at index 3.
    const auto it = std::upper_bound(systems.begin(), systems.end(), order,
                                     [](int o, const SystemEntry& e) { return o < e.order; });
    systems.insert(it, {&system, order});
}

// Only leaves the call list; an adopted system stays in memory until the runtime is destroyed.
void Runtime::RemoveSystem(FrameSystem& system) {
    std::erase_if(systems, [&](const SystemEntry& e) { return e.system == &system; });
}

FrameSystem& Runtime::AdoptSystem(std::unique_ptr<FrameSystem> system, int order) {
    FrameSystem& ref = *system;
    ownedSystems.push_back(std::move(system));
    AddSystem(ref, order);
    return ref;
}

// ---------------------------------------------------------------- the frame

void Runtime::RunFixedSteps() {
    const double step = time.fixedDeltaTime;
    fixedAccumulator += time.deltaTime;
    // Time left over carries to the next frame. With 0.02 s steps and 1/60 s frames, the first
    // frame runs no step and the next five run one each, 5 steps per 0.1 s. The small tolerance
    // stops float rounding from delaying a step that is due.
    while (fixedAccumulator + 1e-7 >= step) {
        fixedAccumulator -= step;
        time.inFixedStep = true;
        // Run in each step, so a behaviour enabled during one step has its Start before its first
        // FixedUpdate in the next.
        RunPendingStarts();
        ForEachLive([](Behaviour& b) { b.FixedUpdate(); });
        for (size_t i = 0; i < systems.size(); ++i) systems[i].system->OnFixedStep(time.fixedDeltaTime);
        time.fixedTime += time.fixedDeltaTime;
        time.inFixedStep = false;
    }
}

void Runtime::Frame(float realDeltaSeconds) {
    ENGINE_ASSERT(!inFrame, "Runtime::Frame called from inside a frame");
    if (!(realDeltaSeconds >= 0.0f)) realDeltaSeconds = 0.0f;  // also catches NaN
    // From here Destroy and LoadScene only queue their work.
    inFrame = true;
    ++time.frameCount;
    time.unscaledDeltaTime = realDeltaSeconds;
    time.unscaledTime += realDeltaSeconds;
    time.realtimeSinceStartup += realDeltaSeconds;
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 2, a 0.5 s hitch
    // advances the game by 0.2 s, while the unscaled clocks advance by 0.5 s.
    time.deltaTime = std::min(realDeltaSeconds, time.maximumDeltaTime) * time.timeScale;

    for (size_t i = 0; i < systems.size(); ++i) systems[i].system->OnFrameBegin();
    RunFixedSteps();
    // Moved on after the fixed steps, so FixedUpdate still sees the previous frame's game time.
    time.time += time.deltaTime;

    RunPendingStarts();
    ForEachLive([](Behaviour& b) { b.Update(); });
    for (size_t i = 0; i < systems.size(); ++i) systems[i].system->OnAfterUpdate(time.deltaTime);
    ForEachLive([](Behaviour& b) { b.LateUpdate(); });

    const TimeStep step{time.deltaTime, realDeltaSeconds};
    tweens.Advance(step);
    timers.Advance(step);

    for (size_t i = 0; i < systems.size(); ++i) systems[i].system->OnRender();
    // Comes after rendering, so objects destroyed in this frame remain valid memory up to here.
    ReapDestroyed();
    ProcessSceneLoads();
    for (size_t i = 0; i < systems.size(); ++i) systems[i].system->OnFrameEnd();
    inFrame = false;
}

void Runtime::RunFrames(int count, float frameSeconds) {
    for (int i = 0; i < count && !quitRequested; ++i) Frame(frameSeconds);
}

// maxFrames ends the loop when game time stands still, as with a time scale of 0.
void Runtime::RunGameSeconds(float gameSeconds, float frameSeconds, int maxFrames) {
    const float end = time.time + gameSeconds;
    for (int i = 0; i < maxFrames && time.time + 1e-6f < end && !quitRequested; ++i) Frame(frameSeconds);
}

void Runtime::SetApplicationPaused(bool paused) {
    applicationPaused = paused;
    ++iterating;
    const size_t count = live.size();
    // Spelled out because ForEachLive takes a plain function pointer, which cannot carry `paused`.
    // Unlike there, behaviours still waiting for their Start are told too.
    for (size_t i = 0; i < count; ++i) {
        if (Behaviour* b = live[i]; b != nullptr && !b->GetGameObject().IsDestroyPending()) b->OnApplicationPause(paused);
    }
    --iterating;
    if (iterating == 0) CompactLive();
    applicationPauseChanged.Raise(paused);
}

}  // namespace Engine
