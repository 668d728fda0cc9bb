// Trigger events: which pairs report, in what order, and what happens when objects leave the
// world (also from inside a callback).
#include "PhysicsTestScene.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using namespace PhysicsTest;

namespace {

using Lines = std::vector<std::string>;

class Triggers : public ::testing::Test {
protected:
    TriggerLog& Listen(Collider& c) { return c.GetGameObject().AddComponent<TriggerLog>(log); }
    // One frame holding exactly one fixed step; returns what the step reported.
    Lines StepOnce() {
        log.clear();
        rt.Frame(Step);
        return log;
    }
    Runtime rt;
    Lines log;
};

}  // namespace

TEST_F(Triggers, EnterStayExitComeOnceEachInExitEnterStayOrder) {
    auto& zone = Box(rt, "zone", {0, 0, 0}, {4, 4, 4}, 0, true);
    auto& a = Sphere(rt, "a", {0, 0, 0}, 0.5f);
    auto& b = Sphere(rt, "b", {10, 0, 0}, 0.5f);
    Listen(zone);
    Listen(a);
    Listen(b);

    EXPECT_EQ(StepOnce(), (Lines{"Enter zone<a", "Enter a<zone"}));
    b.GetTransform().SetPosition({1, 0, 0});
    EXPECT_EQ(StepOnce(), (Lines{"Enter zone<b", "Enter b<zone", "Stay zone<a", "Stay a<zone"}));
    a.GetTransform().SetPosition({0, 10, 0});
    EXPECT_EQ(StepOnce(), (Lines{"Exit zone<a", "Exit a<zone", "Stay zone<b", "Stay b<zone"}));
    b.GetTransform().SetPosition({2.45f, 0, 0});  // still touching the face at x = 2
    EXPECT_EQ(StepOnce(), (Lines{"Stay zone<b", "Stay b<zone"}));
    b.GetTransform().SetPosition({2.55f, 0, 0});
    EXPECT_EQ(StepOnce(), (Lines{"Exit zone<b", "Exit b<zone"}));
    EXPECT_EQ(StepOnce(), Lines{});
}

TEST_F(Triggers, OrderFollowsCreationNotPosition) {
    // Created last but listed first by position: the events still go by creation order.
    auto& first = Sphere(rt, "first", {5, 0, 0}, 0.5f, 0, true);
    auto& second = Sphere(rt, "second", {-5, 0, 0}, 0.5f, 0, true);
    auto& visitor = Capsule(rt, "visitor", {0, 0, 0}, 0.5f, 12.0f);
    visitor.SetDirection(0);
    Listen(first);
    Listen(second);
    Listen(visitor);
    EXPECT_EQ(StepOnce(), (Lines{"Enter first<visitor", "Enter visitor<first", "Enter second<visitor", "Enter visitor<second"}));
}

TEST_F(Triggers, OnlyPairsWithATriggerOnInteractingLayersReport) {
    auto& ground = Box(rt, "ground", {0, -0.5f, 0}, {20, 1, 20}, 7);
    auto& enemy = Capsule(rt, "enemy", {0, 1, 0}, 0.5f, 2.0f, 8, true);
    auto& detector = Sphere(rt, "detector", {1, 1, 0}, 3.0f, 6, true);  // trigger against trigger
    auto& crate = Box(rt, "crate", {-1, 1, 0}, {1, 1, 1}, 3);          // solid against solid: nothing
    Listen(ground);
    Listen(enemy);
    Listen(detector);
    Listen(crate);
    PhysicsWorld::For(rt).SetLayersInteract(7, 8, false);
    EXPECT_EQ(StepOnce(), (Lines{"Enter ground<detector", "Enter detector<ground", "Enter enemy<detector",
                                 "Enter detector<enemy", "Enter enemy<crate", "Enter crate<enemy", "Enter detector<crate",
                                 "Enter crate<detector"}));
    // Clearing the trigger flags ends the pairs at the next step.
    enemy.SetTrigger(false);
    detector.SetTrigger(false);
    EXPECT_EQ(StepOnce(), (Lines{"Exit ground<detector", "Exit detector<ground", "Exit enemy<detector",
                                 "Exit detector<enemy", "Exit enemy<crate", "Exit crate<enemy", "Exit detector<crate",
                                 "Exit crate<detector"}));
    // And the matrix switched back in lets ground and a trigger enemy meet.
    PhysicsWorld::For(rt).SetLayersInteract(7, 8, true);
    enemy.SetTrigger(true);
    EXPECT_EQ(StepOnce(), (Lines{"Enter ground<enemy", "Enter enemy<ground", "Enter enemy<detector", "Enter detector<enemy",
                                 "Enter enemy<crate", "Enter crate<enemy"}));
}

TEST_F(Triggers, LeavingTheWorldSendsExitAtOnceToWhoeverIsStillActive) {
    auto& zone = Box(rt, "zone", {0, 0, 0}, {4, 4, 4}, 0, true);
    auto& a = Sphere(rt, "a", {0, 0, 0}, 0.5f);
    auto& b = Sphere(rt, "b", {1, 0, 0}, 0.5f);
    auto& c = Sphere(rt, "c", {-1, 0, 0}, 0.5f);
    Listen(zone);
    Listen(a);
    Listen(b);
    Listen(c);
    StepOnce();

    log.clear();
    a.GetGameObject().SetActive(false);  // a's behaviours are inactive now: only the zone hears it
    EXPECT_EQ(log, (Lines{"Exit zone<a"}));
    log.clear();
    b.SetEnabled(false);  // only the collider goes: both objects are active and hear it
    EXPECT_EQ(log, (Lines{"Exit zone<b", "Exit b<zone"}));
    log.clear();
    rt.Destroy(c.GetGameObject());  // outside a frame: removed at once
    EXPECT_EQ(log, (Lines{"Exit zone<c"}));

    // Back in the world: Enter again on the next step, not before.
    log.clear();
    a.GetGameObject().SetActive(true);
    EXPECT_EQ(log, Lines{});
    EXPECT_EQ(StepOnce(), (Lines{"Enter zone<a", "Enter a<zone"}));
    EXPECT_EQ(PhysicsWorld::For(rt).GetStats().triggerPairs, 1);
}

TEST_F(Triggers, AnObjectCreatedInsideATriggerGetsEnterOnTheNextStep) {
    auto& zone = Box(rt, "zone", {0, 0, 0}, {4, 4, 4}, 0, true);
    Listen(zone);
    StepOnce();
    auto& late = Sphere(rt, "late", {0, 0, 0}, 0.5f);
    Listen(late);
    EXPECT_EQ(log, Lines{});
    EXPECT_EQ(StepOnce(), (Lines{"Enter zone<late", "Enter late<zone"}));
}

TEST_F(Triggers, CallbacksMayDeactivateOrDestroyEitherSide) {
    auto& zone = Box(rt, "zone", {0, 0, 0}, {4, 4, 4}, 0, true);
    auto& a = Sphere(rt, "a", {0, 0, 0}, 0.5f);
    auto& b = Sphere(rt, "b", {1, 0, 0}, 0.5f);
    auto& c = Sphere(rt, "c", {-1, 0, 0}, 0.5f);
    TriggerLog& zoneLog = Listen(zone);
    Listen(a);
    TriggerLog& bLog = Listen(b);
    Listen(c);
    // The zone turns `a` off on contact (a pooled bullet); `b` destroys the zone during the
    // same step (deferred to the end of the frame): from then on the zone's behaviours hear
    // nothing, while `c` still meets the zone until it is gone.
    zoneLog.onCall = [&](const std::string& kind, Collider& other) {
        if (kind == "Enter" && &other == &a) a.GetGameObject().SetActive(false);
    };
    bLog.onCall = [&](const std::string& kind, Collider&) {
        if (kind == "Enter") rt.Destroy(zone.GetGameObject());
    };
    EXPECT_EQ(StepOnce(), (Lines{"Enter zone<a", "Exit zone<a", "Enter zone<b", "Enter b<zone", "Enter c<zone",
                                 // the zone is gone at the end of the frame: exits to the survivors
                                 "Exit b<zone", "Exit c<zone"}));
    EXPECT_EQ(StepOnce(), Lines{});
    EXPECT_EQ(PhysicsWorld::For(rt).GetStats().triggerPairs, 0);
}

TEST_F(Triggers, CallbacksMaySwitchCollidersAndAddObjects) {
    auto& zone = Box(rt, "zone", {0, 0, 0}, {4, 4, 4}, 0, true);
    auto& a = Sphere(rt, "a", {0, 0, 0}, 0.5f);
    TriggerLog& zoneLog = Listen(zone);
    Listen(a);
    int spawned = 0;
    zoneLog.onCall = [&](const std::string& kind, Collider& other) {
        if (kind != "Enter" || &other != &a) return;
        zone.SetTrigger(false);                     // the pair no longer qualifies: Exit next step
        Sphere(rt, "spawn" + std::to_string(++spawned), {0.5f, 0, 0}, 0.2f, 0, true);  // joins next step
    };
    EXPECT_EQ(StepOnce(), (Lines{"Enter zone<a", "Enter a<zone"}));
    EXPECT_EQ(StepOnce(), (Lines{"Exit zone<a", "Exit a<zone", "Enter zone<spawn1", "Enter a<spawn1"}));
    EXPECT_EQ(spawned, 1);
}

TEST_F(Triggers, SweptBulletsHitWhatTheyCrossAndStopAtTheFirstWall) {
    Capsule(rt, "enemy", {0, 1, 5}, 0.5f, 2.0f, 8, true);
    Capsule(rt, "enemy2", {-2, 1, 7}, 0.5f, 2.0f, 8, true);
    Box(rt, "wall", {3, 1, 8}, {2, 2, 0.1f}, 3);
    Capsule(rt, "behind", {3, 1, 9}, 0.5f, 2.0f, 8, true);
    auto makeBullet = [&](const std::string& name, Vector3 at, bool swept) -> SphereCollider& {
        auto& bullet = Sphere(rt, name, at, 0.1f, 0, true);
        auto& body = bullet.GetGameObject().AddComponent<Rigidbody>();
        body.SetKinematic(true);
        body.SetContinuous(swept);
        Listen(bullet);
        return bullet;
    };
    auto& swept = makeBullet("swept", {0, 1, 0}, true);
    auto& plain = makeBullet("plain", {-2, 1, 5}, false);
    auto& walled = makeBullet("walled", {3, 1, 0}, true);
    EXPECT_EQ(PhysicsWorld::For(rt).GetStats().sweptColliders, 2);
    EXPECT_EQ(StepOnce(), Lines{});
    // 5 to 10 units in one step: the plain trigger jumps over enemy2, the swept one crosses enemy;
    // the one aimed past the wall touches the wall only, not the enemy behind it.
    swept.GetTransform().SetPosition({0, 1, 10});
    plain.GetTransform().SetPosition({-2, 1, 10});
    walled.GetTransform().SetPosition({3, 1, 10});
    EXPECT_EQ(StepOnce(), (Lines{"Enter swept<enemy", "Enter walled<wall"}));
    EXPECT_EQ(StepOnce(), (Lines{"Exit swept<enemy", "Exit walled<wall"}));
    // A bullet that stops inside a trigger stays in it.
    swept.GetTransform().SetPosition({0, 1, 5.2f});
    EXPECT_EQ(StepOnce(), (Lines{"Enter swept<enemy"}));
    EXPECT_EQ(StepOnce(), (Lines{"Stay swept<enemy"}));
    // Deactivated and re-activated elsewhere (a pool), the sweep restarts at the new spot.
    swept.GetGameObject().SetActive(false);
    swept.GetTransform().SetPosition({0, 1, -5});
    swept.GetGameObject().SetActive(true);
    EXPECT_EQ(StepOnce(), Lines{});
}
