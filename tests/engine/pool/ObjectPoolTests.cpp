/*
 * Takes object pools through prefilling, handing out, return, growth, clearing and the loss of
 * objects to outside destruction or a scene load. An object goes back by being deactivated, and
 * comes out inactive unless the caller asks for it active. The fixture's factory counts what it
 * creates, which lets the tests tell reuse from growth. The last tests cover PoolManager, which
 * keeps pools by name, separately for each runtime.
 */
#include "engine/pool/ObjectPool.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/PooledObject.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Engine;

namespace {

// An empty behaviour that gives the tests a component to hold a Ref to, besides the object itself.
struct Bullet final : Behaviour {};

// Counts what the factory made, as a template instantiation would.
struct PoolFixture : ::testing::Test {
    Runtime runtime;
    int made = 0;
    // The name is captured by value, but the counter and runtime are reached through the fixture,
    // so the returned factory must not outlive it.
    ObjectPool::Factory Factory(std::string name = "Bullet") {
        return [this, name]() -> GameObject& {
            ++made;
            GameObject& go = runtime.CreateObject(name);
            go.AddComponent<Bullet>();
            return go;
        };
    }
};

}  // namespace

TEST_F(PoolFixture, MakesItsInitialObjectsInactiveUnderTheContainer) {
    GameObject& container = runtime.CreateObject("Pool Container");
    ObjectPool pool("Bullet", Factory(), 5, true, &container.GetTransform());
    EXPECT_EQ(made, 5);
    EXPECT_EQ(pool.Size(), 5);
    EXPECT_EQ(pool.FreeCount(), 5);
    EXPECT_EQ(container.GetTransform().ChildCount(), 5);
    for (Transform* child : container.GetTransform().Children()) {
        EXPECT_FALSE(child->GetGameObject().ActiveSelf());
        // The factory adds only Bullet, so this component and its link back come from the pool.
        EXPECT_NE(child->GetGameObject().GetComponent<PooledObject>(), nullptr);
        EXPECT_EQ(child->GetGameObject().GetComponent<PooledObject>()->Pool(), &pool);
    }
}

TEST_F(PoolFixture, HandsOutInactiveObjectsAndGrowsWhenAllAreBusy) {
    ObjectPool pool("Bullet", Factory(), 2);
    std::set<GameObject*> out;
    // Two objects are ready and none is returned, so the third and fourth requests must each
    // create one. The set would hold fewer than four entries if an object came out twice.
    for (int i = 0; i < 4; ++i) {
        GameObject* go = pool.GetPooledObject();
        ASSERT_NE(go, nullptr);
        EXPECT_FALSE(go->ActiveSelf());  // the caller places it, then activates it
        go->SetActive(true);
        out.insert(go);
    }
    EXPECT_EQ(out.size(), 4u);
    EXPECT_EQ(made, 4);
    EXPECT_EQ(pool.FreeCount(), 0);

    GameObject* activated = pool.GetPooledObject(true);
    ASSERT_NE(activated, nullptr);
    EXPECT_TRUE(activated->ActiveSelf());
    EXPECT_EQ(made, 5);
}

TEST_F(PoolFixture, DeactivationReturnsAnObjectAndItIsReusedWithoutGrowth) {
    ObjectPool pool("Bullet", Factory(), 1);
    GameObject* first = pool.GetPooledObject(true);
    GameObject* second = pool.GetPooledObject(true);
    ASSERT_NE(first, second);
    first->SetActive(false);
    EXPECT_EQ(pool.FreeCount(), 1);
    // One object was prefilled and one grown. With the first back, the third request takes it and
    // the count of creations stays at 2.
    EXPECT_EQ(pool.GetPooledObject(true), first);
    EXPECT_EQ(made, 2);
}

TEST_F(PoolFixture, AnObjectTakenButNotYetActivatedIsNotHandedOutTwice) {
    ObjectPool pool("Bullet", Factory(), 2);
    GameObject* a = pool.GetPooledObject();
    GameObject* b = pool.GetPooledObject();
    // Both prefilled objects are still inactive here, yet already taken, so being inactive is not
    // enough to count as free and the pool has to grow.
    GameObject* c = pool.GetPooledObject();
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
}

TEST_F(PoolFixture, HandingOutAgainRenewsIdentitySoOldRefsReadEmpty) {
    ObjectPool pool("Bullet", Factory(), 1);
    GameObject* go = pool.GetPooledObject(true);
    Ref<GameObject> oldObject(go);
    Ref<Bullet> oldBehaviour(go->GetComponent<Bullet>());
    go->SetActive(false);
    EXPECT_TRUE(oldObject);  // returned, not reused yet

    GameObject* again = pool.GetPooledObject(true);
    ASSERT_EQ(again, go);
    // References end when the object is handed out again, not when it is returned. Code still
    // holding the previous bullet therefore cannot mistake the next one for it, although the
    // address is the same.
    EXPECT_FALSE(oldObject);
    EXPECT_FALSE(oldBehaviour);
    Ref<GameObject> fresh(again);
    again->SetActive(false);
    EXPECT_EQ(pool.FreeCount(), 1);  // the pool kept its own hold on the renewed object
    EXPECT_EQ(pool.GetPooledObject(), again);
    // The renewal also happens when the object is handed out inactive.
    EXPECT_FALSE(fresh);
}

TEST_F(PoolFixture, ObjectSwitchedOffUnderAnInactiveParentIsFoundAgain) {
    ObjectPool pool("Bullet", Factory(), 1);
    GameObject& room = runtime.CreateObject("Room");
    GameObject* go = pool.GetPooledObject();
    go->GetTransform().SetParent(&room.GetTransform());
    go->SetActive(true);
    room.SetActive(false);  // still in use: only its parent is off
    EXPECT_EQ(pool.FreeCount(), 0);
    // The object was already inactive in the hierarchy through its parent, so switching off its
    // own flag changes nothing there.
    go->SetActive(false);   // now returned, though no hook could see it
    GameObject* reused = nullptr;
    // The pool may grow a few times before it notices the returned object. If the fourth request
    // finds it, the first three have made one object each, which with the prefilled one gives the
    // limit of 4.
    for (int i = 0; i < 4 && reused != go; ++i) {
        reused = pool.GetPooledObject(true);
    }
    EXPECT_EQ(reused, go);
    EXPECT_LE(made, 4);
}

TEST_F(PoolFixture, ReturnToPoolEverythingDeactivatesAllAndCanResetParents) {
    GameObject& container = runtime.CreateObject("Container");
    GameObject& room = runtime.CreateObject("Room");
    // Starts empty, so the three requests below create all three objects.
    ObjectPool pool("Bullet", Factory(), 0, true, &container.GetTransform());
    for (int i = 0; i < 3; ++i) {
        GameObject* go = pool.GetPooledObject();
        go->GetTransform().SetParent(&room.GetTransform());
        if (i < 2) go->SetActive(true);  // the third was taken but never switched on
    }
    // The object that was never activated has no deactivation to announce its return, so this call
    // has to reclaim it as well as the two active ones. With true it also moves them from the room
    // back under the container.
    pool.ReturnToPoolEverything(true);
    EXPECT_EQ(pool.FreeCount(), 3);
    EXPECT_EQ(room.GetTransform().ChildCount(), 0);
    EXPECT_EQ(container.GetTransform().ChildCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NE(pool.GetPooledObject(), nullptr);
    EXPECT_EQ(made, 3);
}

TEST_F(PoolFixture, ClearDestroysEveryObjectAndDestroyedObjectsAreReplaced) {
    ObjectPool pool("Bullet", Factory(), 3);
    GameObject* go = pool.GetPooledObject(true);
    runtime.Destroy(*go);  // destroyed by someone else
    // The size drops from 3 to 2 at once, without any call on the pool.
    EXPECT_EQ(pool.Size(), 2);
    const size_t before = runtime.ObjectCount();
    pool.Clear();
    // Clear destroys just the two objects that are left, as the third is already out of the count.
    EXPECT_EQ(runtime.ObjectCount(), before - 2);
    EXPECT_EQ(pool.Size(), 0);
    EXPECT_NE(pool.GetPooledObject(), nullptr);  // grows again on demand
    EXPECT_EQ(made, 4);
}

TEST_F(PoolFixture, NonGrowingPoolRunsDryWithAnError) {
    ObjectPool pool("Fixed", Factory(), 1, false);
    ASSERT_NE(pool.GetPooledObject(true), nullptr);
    LogCapture log;
    EXPECT_EQ(pool.GetPooledObject(), nullptr);
    EXPECT_TRUE(log.Contains("[Pool]: pool 'Fixed' has no free object and may not grow"));
}

TEST_F(PoolFixture, MultiTemplatePoolPicksByIndexAndByWeight) {
    ObjectPool pool(ObjectPool::Settings{
        .name = "Enemy Grenades Pool",
        .templates = {{Factory("Grenade"), 50}, {Factory("Elite Grenade"), 50}},
        .initialSize = 1,
    });
    // The initial size applies to each template: 1 object for each of 2 templates.
    EXPECT_EQ(made, 2);
    EXPECT_EQ(pool.GetPooledObjectByIndex(1, true)->Name(), "Elite Grenade");
    EXPECT_EQ(pool.GetPooledObjectByIndex(0, true)->Name(), "Grenade");
    std::set<std::string> names;
    // With equal weights, 40 independent draws would miss one of the names with a chance of 2 ×
    // 0.5^40, about 2 in a million million, so this does not fail by luck.
    for (int i = 0; i < 40; ++i) names.insert(pool.GetPooledObject(true)->Name());
    EXPECT_EQ(names.size(), 2u);
    LogCapture log;
    EXPECT_EQ(pool.GetPooledObjectByIndex(2), nullptr);
    EXPECT_TRUE(log.Contains("[Pool]: pool 'Enemy Grenades Pool' has no template 2"));
}

TEST_F(PoolFixture, PoolDestroyedBeforeItsObjectsLeavesThemSafe) {
    GameObject* go = nullptr;
    {
        ObjectPool pool("Bullet", Factory(), 1);
        go = pool.GetPooledObject(true);
    }
    // The pool's end clears the link but leaves the handed-out object alive, so the deactivation
    // and destruction below no longer involve a pool.
    EXPECT_EQ(go->GetComponent<PooledObject>()->Pool(), nullptr);
    go->SetActive(false);
    runtime.Destroy(*go);
}

TEST_F(PoolFixture, ObjectsLostToASceneLoadAreReplaced) {
    runtime.RegisterScene("Next", [](Scene&) {});
    ObjectPool pool("Bullet", Factory(), 2);
    runtime.LoadScene("Next");
    // Loading the scene destroyed both prefilled objects, and the pool stopped counting them
    // without a Clear. The next request creates the third.
    EXPECT_EQ(pool.Size(), 0);
    EXPECT_NE(pool.GetPooledObject(), nullptr);
    EXPECT_EQ(made, 3);
}

TEST(PoolManager, RegistersPoolsByNamePerRuntime) {
    Runtime runtime;
    PoolManager& pools = PoolManager::Current();
    EXPECT_EQ(&PoolManager::Of(runtime), &pools);
    auto factory = [&]() -> GameObject& { return runtime.CreateObject("Coin"); };
    ObjectPool& coins = pools.AddPool({.name = "Coin", .templates = {{factory}}, .initialSize = 2});
    EXPECT_TRUE(pools.HasPool("Coin"));
    EXPECT_EQ(pools.GetPoolByName("Coin"), &coins);

    LogCapture log;
    // A second pool under a taken name is not created; the caller gets the existing one and a
    // message is logged.
    EXPECT_EQ(&pools.AddPool({.name = "Coin", .templates = {{factory}}}), &coins);
    EXPECT_TRUE(log.Contains("[Pool Manager]: pool 'Coin' already exists"));
    EXPECT_EQ(pools.GetPoolByName("Gem"), nullptr);
    EXPECT_TRUE(log.Contains("[Pool Manager]: no pool named 'Gem'"));

    const size_t objects = runtime.ObjectCount();
    pools.DestroyPool("Coin");
    EXPECT_FALSE(pools.HasPool("Coin"));
    // Destroying the pool takes its two prefilled objects out of the runtime too.
    EXPECT_EQ(runtime.ObjectCount(), objects - 2);
    EXPECT_EQ(pools.PoolCount(), 0u);
}

TEST(PoolManager, FreshRuntimeStartsWithoutPools) {
    {
        Runtime first;
        auto factory = [&]() -> GameObject& { return first.CreateObject("Coin"); };
        PoolManager::Current().AddPool({.name = "Coin", .templates = {{factory}}, .initialSize = 3});
    }
    // The first runtime has ended with its pool still registered, so a name left over from it
    // would show up here.
    Runtime second;
    EXPECT_FALSE(PoolManager::Current().HasPool("Coin"));
}
