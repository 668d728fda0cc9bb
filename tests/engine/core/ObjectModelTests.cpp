/*
 * Checks when the runtime calls a component's hooks, when objects die, and what references,
 * queries and scene loads see afterwards. Recorder components append each hook to a journal owned
 * by the test, and optional callbacks let a test act from inside a hook. Many tests clear the
 * journal after the setup and then compare the whole sequence, which catches extra calls as well
 * as missing ones.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Records every hook into a shared journal as "<name>.<hook>".
class Recorder : public Behaviour {
public:
    // Keeps a reference to the journal, so the vector must outlive the component. The label tells
    // recorders apart when several share one journal.
    explicit Recorder(std::vector<std::string>& journalRef, std::string label = "r")
        : journal(journalRef), name(std::move(label)) {}
    // Optional actions, run after the matching hook has been recorded. Awake runs inside
    // AddComponent on an active object, so an onAwake set on the returned reference comes too late
    // there.
    std::function<void()> onAwake, onStart, onUpdate, onDestroy;
    bool logFixed = false;  // most tests only care about the per-frame hooks

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start", onStart); }
    void FixedUpdate() override {
        if (logFixed) Note("FixedUpdate");
    }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    // Records first and then acts, so entries caused by the action come after the hook that
    // triggered it. An empty function is skipped.
    void Note(const char* hook, const std::function<void()>& then = nullptr) {
        journal.push_back(name + "." + hook);
        if (then) then();
    }
    std::vector<std::string>& journal;
    std::string name;
};

using Journal = std::vector<std::string>;

}  // namespace

TEST(ObjectModel, LifecycleOrderOfOneFrame) {
    Journal j;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    GameObject& go = GameObject::Create("hero");
    go.AddComponent<Recorder>(j).logFixed = true;
    EXPECT_EQ(j, (Journal{"r.Awake", "r.OnEnable"}));  // at once, as the object is active
    j.clear();
    runtime.Frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(j, (Journal{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    j.clear();
    runtime.Frame(0.01f);  // no fixed step yet
    EXPECT_EQ(j, (Journal{"r.Update", "r.LateUpdate"}));
    j.clear();
    runtime.Destroy(go);  // outside a frame: at once
    EXPECT_EQ(j, (Journal{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(runtime.ObjectCount(), 0u);
}

TEST(ObjectModel, InactiveObjectAwakesOnFirstActivationAndStartsOnce) {
    Journal j;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    GameObject& parent = GameObject::Create("parent");
    parent.SetActive(false);
    GameObject& child = GameObject::Create("child", &parent.GetTransform());
    // Nothing is recorded here: Awake waits until the parent is active too, although the child's
    // own flag is already true.
    child.AddComponent<Recorder>(j);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    runtime.Frame(0.016f);
    EXPECT_TRUE(j.empty());

    parent.SetActive(true);
    EXPECT_EQ(j, (Journal{"r.Awake", "r.OnEnable"}));
    j.clear();
    runtime.Frame(0.016f);
    EXPECT_EQ(j, (Journal{"r.Start", "r.Update", "r.LateUpdate"}));
    j.clear();
    // Both calls take effect at once, so the journal holds an OnDisable and OnEnable pair before
    // the frame's Update.
    parent.SetActive(false);
    parent.SetActive(true);
    runtime.Frame(0.016f);
    EXPECT_EQ(j, (Journal{"r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate"}));  // no second Start
}

TEST(ObjectModel, DisabledBeforeFirstFrameStartsWhenEnabledAgain) {
    Journal j;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    GameObject& go = GameObject::Create("a");
    auto& r = go.AddComponent<Recorder>(j);
    // Disabling comes before any frame, so Start is still owed; it is held back, not dropped, and
    // runs in the first frame after the component is enabled again.
    r.SetEnabled(false);
    runtime.Frame(0.016f);
    EXPECT_EQ(j, (Journal{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    EXPECT_FALSE(r.HasStarted());
    j.clear();
    r.SetEnabled(true);
    runtime.Frame(0.016f);
    EXPECT_EQ(j, (Journal{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST(ObjectModel, BehavioursRunInRegistrationOrderAndNewOnesJoinNextFrame) {
    Journal j;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    auto& a = GameObject::Create("a").AddComponent<Recorder>(j, "a");
    GameObject::Create("b").AddComponent<Recorder>(j, "b");
    bool spawned = false;
    // The spawned flag limits this to one new object; without it the second frame would create
    // another and the expected journal would not match.
    a.onUpdate = [&] {
        if (spawned) return;
        spawned = true;
        GameObject::Create("c").AddComponent<Recorder>(j, "c");
    };
    runtime.Frame(0.016f);
    // c.Awake and c.OnEnable follow a.Update directly because AddComponent runs them on the spot.
    // c gets no Update or LateUpdate in this frame, and its Start comes first in the next.
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update",
                          "c.Awake", "c.OnEnable", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
    j.clear();
    runtime.Frame(0.016f);
    EXPECT_EQ(j, (Journal{"c.Start", "a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                          "c.LateUpdate"}));
}

TEST(ObjectModel, DestroyIsDeferredToTheEndOfTheFrame) {
    Journal j;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    GameObject& victim = GameObject::Create("victim");
    victim.AddComponent<Recorder>(j, "v");
    GameObject::Create("child", &victim.GetTransform()).AddComponent<Recorder>(j, "c");
    auto& killer = GameObject::Create("killer").AddComponent<Recorder>(j, "k");
    Ref<GameObject> victimRef(&victim);
    killer.onUpdate = [&] {
        if (GameObject* v = victimRef.Get()) {
            runtime.Destroy(*v);
            EXPECT_TRUE(v->IsDestroyPending());
            EXPECT_TRUE(victimRef);  // still there until the frame ends
        }
    };
    runtime.Frame(0.016f);
    EXPECT_FALSE(victimRef);
    // The destroyed object's behaviours skip the rest of the frame, then disable and die.
    const Journal tail(j.end() - 6, j.end());
    // v and c were created before k, so their Updates are already in the journal when k.Update
    // runs; their LateUpdates are missing. The child goes with its parent, and both are disabled
    // before either is destroyed.
    EXPECT_EQ(tail, (Journal{"k.Update", "k.LateUpdate", "v.OnDisable", "c.OnDisable", "v.OnDestroy", "c.OnDestroy"}));
    EXPECT_EQ(runtime.ObjectCount(), 1u);
}

TEST(ObjectModel, DestroyFromOnDestroyAndDelayedDestroy) {
    Journal j;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    GameObject& first = GameObject::Create("first");
    auto& r = first.AddComponent<Recorder>(j, "f");
    GameObject& second = GameObject::Create("second");
    second.AddComponent<Recorder>(j, "s");
    Ref<GameObject> secondRef(&second);
    r.onDestroy = [&] {
        if (secondRef) runtime.Destroy(*secondRef);
    };
    GameObject& late = GameObject::Create("late");
    Ref<GameObject> lateRef(&late);
    runtime.Destroy(late, 0.5f);
    runtime.Destroy(first);
    EXPECT_FALSE(secondRef);  // cascaded within the same reap
    // 20 frames of 0.02 s make 0.4 s, short of the 0.5 s delay; six more make 0.52 s and pass it.
    runtime.RunFrames(20, 0.02f);
    EXPECT_TRUE(lateRef);
    runtime.RunFrames(6, 0.02f);
    EXPECT_FALSE(lateRef);
}

TEST(ObjectModel, RefsReadEmptyAfterDestroyAndRenewal) {
    Journal j;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    GameObject& go = GameObject::Create("pooled");
    auto& rec = go.AddComponent<Recorder>(j);
    Ref<GameObject> goRef(&go);
    Ref<Recorder> compRef(&rec);
    // A Ref to a derived component converts to one of its base and still points at the same
    // object.
    Ref<Behaviour> baseRef = compRef;
    EXPECT_EQ(baseRef.Get(), &rec);
    // The object and its component stay where they are, yet the Refs taken earlier read empty, so
    // holders from the previous use cannot reach the reused object. A Ref taken afterwards works.
    go.RenewIdentity();  // a pool handing it out again
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(baseRef);
    Ref<GameObject> fresh(&go);
    EXPECT_TRUE(fresh);
    runtime.Destroy(go);
    EXPECT_FALSE(fresh);
}

TEST(ObjectModel, ComponentQueriesAndComponentDestroy) {
    Journal j;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    GameObject& root = GameObject::Create("root");
    GameObject& child = GameObject::Create("child", &root.GetTransform());
    GameObject& hidden = GameObject::Create("hidden", &child.GetTransform());
    hidden.SetActive(false);
    auto& onChild = child.AddComponent<Recorder>(j, "c");
    auto& onHidden = hidden.AddComponent<Recorder>(j, "h");
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &onChild);
    // The default search skips inactive objects; passing true includes them, which adds the
    // recorder on hidden.
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The upward search starts at the object itself, and it finds the component though hidden is
    // inactive.
    EXPECT_EQ(hidden.GetComponentInParent<Recorder>(), &onHidden);
    EXPECT_EQ(runtime.FindObjectOfType<Recorder>(), &onChild);
    EXPECT_EQ(root.GetTransform().Find("child/hidden"), &hidden.GetTransform());
    EXPECT_EQ(root.GetTransform().Find("child/nope"), nullptr);

    j.clear();
    runtime.Destroy(onChild);
    EXPECT_EQ(j, (Journal{"c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(child.GetComponent<Recorder>(), nullptr);
    // Destroying a component leaves its object alive: root, child and hidden still count.
    EXPECT_EQ(runtime.ObjectCount(), 3u);
}

TEST(ObjectModel, ReparentingChangesActivityAndRefusesCycles) {
    Journal j;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    GameObject& off = GameObject::Create("off");
    off.SetActive(false);
    GameObject& mover = GameObject::Create("mover");
    mover.AddComponent<Recorder>(j);
    j.clear();
    mover.GetTransform().SetParent(&off.GetTransform());
    EXPECT_FALSE(mover.ActiveInHierarchy());
    EXPECT_EQ(j, (Journal{"r.OnDisable"}));
    mover.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(mover.ActiveInHierarchy());

    LogCapture log;
    off.GetTransform().SetParent(&mover.GetTransform());
    // off is a child of mover by now, so the call is refused: mover keeps its null parent and the
    // reason is logged.
    mover.GetTransform().SetParent(&off.GetTransform());  // would make a cycle
    EXPECT_EQ(mover.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("cannot parent"));
}

TEST(ObjectModel, ScenesReplaceObjectsButKeepPersistentOnes) {
    Journal j;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    int built = 0;
    runtime.RegisterScene("Game", [&](Scene& scene) {
        ++built;
        EXPECT_EQ(scene.Name(), "Game");
        GameObject::Create("level");
    });
    GameObject& keeper = GameObject::Create("keeper");
    keeper.AddComponent<Recorder>(j, "k");
    runtime.DontDestroyOnLoad(keeper);
    GameObject::Create("menu").AddComponent<Recorder>(j, "m");
    Ref<GameObject> keeperRef(&keeper);

    auto op = runtime.LoadSceneAsync("Game");
    // Set before the first frame runs, or the load could finish. While it is false, progress waits
    // at 0.9 and the old scene's objects remain.
    op->allowSceneActivation = false;
    runtime.RunFrames(3);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_NE(runtime.FindObject("menu"), nullptr);
    // The next frame finishes the load: the builder runs once, menu is removed and the persistent
    // keeper survives.
    op->allowSceneActivation = true;
    runtime.Frame(0.016f);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(runtime.FindObject("menu"), nullptr);
    EXPECT_NE(runtime.FindObject("level"), nullptr);
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(runtime.ActiveScene().Name(), "Game");

    LogCapture log;
    // An unregistered name is logged and leaves the active scene as it was.
    runtime.LoadScene("Nowhere");
    EXPECT_TRUE(log.Contains("[Runtime]: scene 'Nowhere' is not registered"));
    EXPECT_EQ(runtime.ActiveScene().Name(), "Game");
}

TEST(ObjectModel, ApplicationPauseReachesLiveBehaviours) {
    Journal j;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    GameObject::Create("a").AddComponent<Recorder>(j, "a");
    GameObject& off = GameObject::Create("b");
    off.AddComponent<Recorder>(j, "b");
    off.SetActive(false);
    j.clear();
    runtime.SetApplicationPaused(true);
    runtime.SetApplicationPaused(false);
    // b is missing because its object is inactive.
    EXPECT_EQ(j, (Journal{"a.Pause", "a.Resume"}));
}
