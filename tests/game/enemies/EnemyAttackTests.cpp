// Attacks happen on their animation events and hurt with the level's table damage; projectiles
// fly (grenade arc, shotgun fan) as designed.
#include "engine/physics/Physics.h"
#include "engine/pool/PoolManager.h"
#include "engine/render/LineRenderer.h"
#include "game/enemies/CowboyEnemyBehavior.h"
#include "game/enemies/CowboyStateMachine.h"
#include "game/enemies/DemoEnemyBehavior.h"
#include "game/enemies/DemoStateMachine.h"
#include "game/enemies/EnemyBulletBehavior.h"
#include "game/enemies/EnemyPools.h"
#include "game/enemies/GrenadeBehavior.h"
#include "game/enemies/GrenaderEnemyBehavior.h"
#include "game/enemies/GrenaderStateMachine.h"
#include "game/enemies/MeleeEnemyBehaviour.h"
#include "game/enemies/MeleeStateMachine.h"
#include "game/enemies/MonsterLevelAttributes.h"
#include "game/enemies/RangeEnemyBehaviour.h"
#include "game/enemies/RangeStateMachine.h"
#include "game/enemies/RifleEnemyBehavior.h"
#include "game/enemies/RifleStateMachine.h"
#include "game/enemies/ShotgunerEnemyBehavior.h"
#include "game/enemies/ShotgunnerStateMachine.h"
#include "game/enemies/SniperAimState.h"
#include "game/enemies/SniperEnemyBehavior.h"
#include "game/enemies/SniperStateMachine.h"
#include "tests/game/enemies/EnemyBehaviourWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Kelvarin::Strandfire::Testing {
namespace {

using namespace Kelvarin::Enemy;
using Engine::Vector3;
namespace M = Engine::Math;
using CB = EnemyCallbackType;

// Spawns enemies in a small simulated world, raises their animation callbacks by hand and compares
// the player's damage with the level-1 table. The usual path is Spawn with a setup lambda that
// hangs a Muzzle on the root, then Attack or a bare OnAnimatorCallback, then Seconds or Frames so
// projectiles can fly, then the checks. Damage totals and the kill log live in
// EnemyBehaviourWorld, so tests that loop build a new world per pass and nothing carries over. The
// player stands at the origin unless a test moves it, so distances can be read straight from the
// coordinates.
Engine::Transform& Muzzle(EnemyBehaviourWorld& w, Engine::GameObject& root, float side = 0.0f) {
    Engine::GameObject& muzzle = w.runtime.CreateObject("Muzzle", &root.GetTransform());
    muzzle.GetTransform().SetLocalPosition({side, 1.2f, 0.6f});
    return muzzle.GetTransform();
}

float TableDamage(EnemyType type) { return MonsterLevelAttributes::Instance().GetDamage(1, type); }

struct AttackCase {
    const char* name;
    // Drives the table lookup after the run, so it must match the type that run spawns; nothing
    // else ties the two together.
    EnemyType type;
    // Spawns the enemy, starts its attack, checks nothing landed yet, raises its events.
    std::function<void(EnemyBehaviourWorld&)> run;
    float hits;  // table damages the player should have taken
};

TEST(EnemyAttacks, EachAttackLandsOnItsEventWithTheTableDamage) {
    const Vector3 mid{0.0f, 0.0f, 5.0f};
    // Half a second without an event shows that neither Attack itself nor the passing of time
    // deals damage. The in-reach bat and the demo check the damage without this wait.
    const auto noDamageYet = [](EnemyBehaviourWorld& w) {
        w.Seconds(0.5f);
        EXPECT_EQ(w.PlayerDamage(), 0.0f) << "before its event the attack hurts nothing";
    };
    const AttackCase cases[] = {
        {"pistol: one bullet on Hit", EnemyType::Pistol,
         [&](EnemyBehaviourWorld& w) {
             auto& e = w.Spawn<RangeEnemyBehaviour, RangeStateMachine>(
                 EnemyType::Pistol, mid, TestStats(), false,
                 [&](Engine::GameObject& root, RangeEnemyBehaviour& r) { r.shootPointTransform = &Muzzle(w, root); });
             e.Attack();
             noDamageYet(w);
             e.OnAnimatorCallback(CB::Hit);
         },
         1.0f},
        {"sniper: one bullet on Hit", EnemyType::Sniper,
         [&](EnemyBehaviourWorld& w) {
             auto& e = w.Spawn<SniperEnemyBehavior, SniperStateMachine>(
                 EnemyType::Sniper, mid, TestStats(), false,
                 [&](Engine::GameObject& root, SniperEnemyBehavior& s) { s.weaponExit = &Muzzle(w, root); });
             e.Attack();
             noDamageYet(w);
             e.OnAnimatorCallback(CB::Hit);
         },
         1.0f},
        {"cowboy: a bullet from each hand", EnemyType::Cowboy,
         [&](EnemyBehaviourWorld& w) {
             auto& e = w.Spawn<CowboyEnemyBehavior, CowboyStateMachine>(
                 EnemyType::Cowboy, mid, TestStats(), false, [&](Engine::GameObject& root, CowboyEnemyBehavior& c) {
                     c.leftShootPoint = &Muzzle(w, root, -0.3f);
                     c.rightShootPoint = &Muzzle(w, root, 0.3f);
                 });
             e.Attack();
             noDamageYet(w);
             // Each hand has its own callback. The expected total is exactly two hits, so an event
             // that fired both hands, or none, would miss it.
             e.OnAnimatorCallback(CB::RightHit);
             w.Seconds(0.2f);
             e.OnAnimatorCallback(CB::LeftHit);
         },
         2.0f},
        {"shotgunner: a one-pellet volley", EnemyType::Shotguner,
         [&](EnemyBehaviourWorld& w) {
             auto& e = w.Spawn<ShotgunerEnemyBehavior, ShotgunnerStateMachine>(
                 EnemyType::Shotguner, mid, TestStats(), false,
                 [&](Engine::GameObject& root, ShotgunerEnemyBehavior& s) { s.shootPoint = &Muzzle(w, root); });
             e.Attack();
             noDamageYet(w);
             // The reload event comes ahead of Hit. One table damage in total also means that
             // ReloadFinished adds no shot of its own.
             e.OnAnimatorCallback(CB::ReloadFinished);
             e.OnAnimatorCallback(CB::Hit);
         },
         1.0f},
        {"rifle: aim line first, the bullet on Hit", EnemyType::Rifle,
         [&](EnemyBehaviourWorld& w) {
             auto& e = w.Spawn<RifleEnemyBehavior, RifleStateMachine>(
                 EnemyType::Rifle, mid, TestStats(), false, [&](Engine::GameObject& root, RifleEnemyBehavior& r) {
                     r.shootingPoint = &Muzzle(w, root);
                     r.aimLine = &w.runtime.CreateObject("AimLine", &root.GetTransform()).AddComponent<Engine::LineRenderer>();
                 });
             e.Attack();
             // Line and lock are checked before a frame has run, so Attack itself must set them,
             // not a later update.
             EXPECT_TRUE(e.IsAimLineShown());
             EXPECT_TRUE(e.IsAimLocked());
             noDamageYet(w);
             e.OnAnimatorCallback(CB::Hit);
             EXPECT_FALSE(e.IsAimLineShown());
         },
         1.0f},
        {"bat: a swing in reach", EnemyType::BatMelee,
         [&](EnemyBehaviourWorld& w) {
             // 1.5 units is within the bat's reach and the 2.5 of the next case is not, so the two
             // bracket the limit without naming it.
             auto& e = w.Spawn<MeleeEnemyBehaviour, MeleeStateMachine>(EnemyType::BatMelee, {0.0f, 0.0f, 1.5f});
             e.Attack();
             EXPECT_EQ(w.PlayerDamage(), 0.0f);
             e.OnAnimatorCallback(CB::Hit);
         },
         1.0f},
        {"bat: a swing out of reach", EnemyType::BatMelee,
         [&](EnemyBehaviourWorld& w) {
             auto& e = w.Spawn<MeleeEnemyBehaviour, MeleeStateMachine>(EnemyType::BatMelee, {0.0f, 0.0f, 2.5f});
             e.Attack();
             e.OnAnimatorCallback(CB::Hit);
         },
         0.0f},
        {"demo: the explosion on HitFinish", EnemyType::Demo,
         [&](EnemyBehaviourWorld& w) {
             auto& e = w.Spawn<DemoEnemyBehavior, DemoStateMachine>(EnemyType::Demo, {0.0f, 0.0f, 2.0f});
             e.Attack();
             // Hit is raised first to show that it isn't the trigger: the damage stays at zero
             // until HitFinish.
             e.OnAnimatorCallback(CB::Hit);
             EXPECT_EQ(w.PlayerDamage(), 0.0f);
             e.OnAnimatorCallback(CB::HitFinish);
             EXPECT_TRUE(e.HasExploded());
             EXPECT_TRUE(e.IsDead());
             EXPECT_FALSE(e.GetGameObject().ActiveSelf());
         },
         1.0f},
        {"grenadier: a grenade at the player", EnemyType::Grenader,
         [&](EnemyBehaviourWorld& w) {
             auto& e = w.Spawn<GrenaderEnemyBehavior, GrenaderStateMachine>(
                 EnemyType::Grenader, mid, TestStats(), false,
                 [&](Engine::GameObject& root, GrenaderEnemyBehavior& g) { g.grenadeStartPosition = &Muzzle(w, root); });
             e.Attack();
             noDamageYet(w);
             // Both events come with no time between them, and the single expected damage rules
             // out a second grenade on HitFinish. By the flight formula tested below, five units
             // take about 0.26 s; with the half-second fuse the blast still falls well inside the
             // 1.5 s the loop waits.
             e.OnAnimatorCallback(CB::Hit);
             e.OnAnimatorCallback(CB::HitFinish);
         },
         1.0f},
    };
    for (const AttackCase& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyBehaviourWorld w;
        c.run(w);
        w.Seconds(1.5f);
        // The exact total is compared, so a duplicate bullet fails as surely as a missing one.
        EXPECT_FLOAT_EQ(w.PlayerDamage(), c.hits * TableDamage(c.type));
    }
}

TEST(EnemyAttacks, AnEliteHitsHarderByItsDamageFactor) {
    EnemyBehaviourWorld w;
    auto& e = w.Spawn<MeleeEnemyBehaviour, MeleeStateMachine>(EnemyType::BatMelee, {0.0f, 0.0f, 1.5f}, TestStats(), true);
    // The product is cut to an integer: a table damage of 15 would give 22.5 and so 22. The swing
    // below must deal that whole number, not the uncut product.
    EXPECT_EQ(e.GetCurrentDamage(), static_cast<int>(TableDamage(EnemyType::BatMelee) * 1.5f));
    e.Attack();
    e.OnAnimatorCallback(CB::Hit);
    EXPECT_FLOAT_EQ(w.PlayerDamage(), static_cast<float>(e.GetCurrentDamage()));
}

TEST(EnemyAttacks, EnemyBulletsStopAtWallsAndPassThroughOtherEnemies) {
    struct Case {
        const char* name;
        bool wall;
        bool enemyInTheWay;
        float expectedHits;
    };
    for (const Case& c : {Case{"open line", false, false, 1.0f}, Case{"a wall", true, false, 0.0f},
                          Case{"another enemy", false, true, 1.0f}}) {
        SCOPED_TRACE(c.name);
        EnemyBehaviourWorld w;
        const Vector3 at{0.0f, 0.0f, 6.0f};
        if (c.wall) w.WallBetween(at);
        auto& e = w.Spawn<RangeEnemyBehaviour, RangeStateMachine>(
            EnemyType::Pistol, at, TestStats(), false,
            [&](Engine::GameObject& root, RangeEnemyBehaviour& r) { r.shootPointTransform = &Muzzle(w, root); });
        // Stands halfway along the line of fire. It gets no Hit callback, so damage to the player
        // comes from the first shooter.
        if (c.enemyInTheWay) w.Spawn<RangeEnemyBehaviour, RangeStateMachine>(EnemyType::Pistol, {0.0f, 0.0f, 3.0f});
        e.OnAnimatorCallback(CB::Hit);
        w.Seconds(1.0f);
        EXPECT_FLOAT_EQ(w.PlayerDamage(), c.expectedHits * TableDamage(EnemyType::Pistol));
    }
}

TEST(EnemyAttacks, BulletsReturnToTheirPoolAfterTheirDistance) {
    EnemyBehaviourWorld w;
    auto& e = w.Spawn<RangeEnemyBehaviour, RangeStateMachine>(
        EnemyType::Pistol, {0.0f, 0.0f, 5.0f}, TestStats(), false, [&](Engine::GameObject& root, RangeEnemyBehaviour& r) {
            r.shootPointTransform = &Muzzle(w, root);
        });
    // Facing along +x from z = 5 keeps the path clear of the player, so the bullet ends by
    // distance and not by a hit.
    e.GetTransform().SetRotation(M::LookRotation(M::Right));  // fires past the player
    e.OnAnimatorCallback(CB::Hit);
    Engine::ObjectPool* pool = Engine::PoolManager::Of(w.runtime).GetPoolByName("Test_Bullet");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->FreeCount(), EnemyPools::BulletPoolInitialSize - 1);
    // 200 units at 20 units a second take 10 s. Stopping at 9.5 s leaves the bullet near 190
    // units, and the next wait brings it to 10.5 s, which gives half a second of slack on both
    // sides of the limit.
    w.Seconds(200.0f / 20.0f - 0.5f);
    EXPECT_EQ(pool->FreeCount(), EnemyPools::BulletPoolInitialSize - 1) << "still flying before 200 units";
    w.Seconds(1.0f);
    EXPECT_EQ(pool->FreeCount(), EnemyPools::BulletPoolInitialSize);
    EXPECT_EQ(w.PlayerDamage(), 0.0f);
}

TEST(EnemyAttacks, ShotgunVolleyIsOneStraightPelletAndTheRestFannedOut) {
    for (const int count : {1, 5}) {
        SCOPED_TRACE(count);
        EnemyBehaviourWorld w;
        EnemyStats stats = TestStats();
        // Equal ends of the range take chance out of the pellet count.
        stats.bulletsCount = {count, count};
        auto& e = w.Spawn<ShotgunerEnemyBehavior, ShotgunnerStateMachine>(
            EnemyType::Shotguner, {3.0f, 0.0f, 5.0f}, stats, false,
            [&](Engine::GameObject& root, ShotgunerEnemyBehavior& s) { s.shootPoint = &Muzzle(w, root); });
        e.OnAnimatorCallback(CB::Hit);
        const Vector3 muzzle = e.GetTransform().Find("Muzzle")->Position();
        // With the player at the origin, the negated muzzle position points at it. Flat drops the
        // height, so the muzzle's 1.2 doesn't count as an angle.
        const Vector3 toPlayer = M::Normalized(M::Flat(-muzzle));
        int straight = 0, fanned = 0;
        for (EnemyBulletBehavior* b : w.runtime.FindObjectsOfType<EnemyBulletBehavior>()) {
            // The angle has no sign, so pellets to the left and right share one band, from a
            // quarter to half of spreadAngle with 0.5 degrees of tolerance. A spread of 40 would
            // allow 9.5 to 20.5. A pellet outside both bands adds to neither counter and so fails
            // the counts below.
            const float yaw = M::Angle(M::Flat(b->GetTransform().Forward()), toPlayer);
            if (yaw < 0.5f) {
                ++straight;
            } else if (yaw >= stats.spreadAngle * 0.25f - 0.5f && yaw <= stats.spreadAngle * 0.5f + 0.5f) {
                ++fanned;
            }
            EXPECT_FLOAT_EQ(b->SelfDestroyDistance(), stats.attackDistance + 10.0f);
        }
        EXPECT_EQ(straight, 1);
        EXPECT_EQ(fanned, count - 1);
    }
}

TEST(EnemyAttacks, GrenadeFliesItsBallisticTimeAndExplodesHalfASecondAfterLanding) {
    // Carrying 10 units at 45 degrees under a gravity of 150 takes a speed of sqrt(10 * 150),
    // about 38.7. Its horizontal part is about 27.4, and 10 / 27.4 gives 0.365 s.
    EXPECT_NEAR(GrenadeBehavior::FlightDuration(10.0f, 45.0f, 150.0f), 10.0f / (std::sqrt(1500.0f) * std::cos(M::Pi / 4.0f)),
                1e-4f);
    EXPECT_NEAR(GrenadeBehavior::FlightDuration(10.0f, 45.0f, 150.0f), 0.365f, 0.005f);

    EnemyBehaviourWorld w;
    Engine::ObjectPool* pool = EnemyPools::GrenadePool(w.runtime, "Test_Grenade", "Test_EliteGrenade");
    ASSERT_NE(pool, nullptr);
    auto* grenade = pool->GetPooledObjectByIndex(0)->GetComponent<GrenadeBehavior>();
    grenade->Throw({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f}, 33.0f);
    EXPECT_NEAR(grenade->Duration(), 0.365f, 0.005f);
    // -1 means not yet. If either moment never comes, its value stays negative and the comparisons
    // after the loop fail.
    float landedAt = -1.0f;
    float explodedAt = -1.0f;
    // 120 frames are two seconds, against about 0.87 s for flight and fuse together. The limit
    // keeps a grenade that never explodes from looping forever.
    for (int frame = 1; frame <= 120 && explodedAt < 0.0f; ++frame) {
        w.Frames(1);
        const float t = static_cast<float>(frame) * EnemyBehaviourWorld::Frame;
        if (landedAt < 0.0f && grenade->HasLanded()) {
            landedAt = t;
            EXPECT_LT(M::Distance(M::Flat(grenade->GetTransform().Position()), Vector3{0.0f}), 0.5f) << "lands on target";
        }
        if (!grenade->GetGameObject().ActiveSelf()) explodedAt = t;
    }
    // Moments are seen at whole frames: 0.365 s falls between frames 21 and 22, so the tolerances
    // are counted in frames.
    EXPECT_NEAR(landedAt, 0.365f, 2.5f * EnemyBehaviourWorld::Frame);
    EXPECT_NEAR(explodedAt - landedAt, GrenadeBehavior::FuseAfterLanding, 2.0f * EnemyBehaviourWorld::Frame);
    EXPECT_FLOAT_EQ(w.PlayerDamage(), 33.0f);
}

// Sets off either kind of blast at the origin with one victim a unit away and another eight units
// away; the radius has to lie between them.
TEST(EnemyAttacks, BlastsHurtEveryEnemyInTheirRadiusAndAKillCountsAsAnyOther) {
    // The grenadier stands in its own grenade's blast; the Demo spares only itself.
    for (const bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "demo explosion" : "grenade");
        EnemyBehaviourWorld w;
        w.Player().GetTransform().SetPosition({20.0f, 0.0f, 20.0f});  // out of every blast
        auto& near = w.Spawn<RangeEnemyBehaviour, RangeStateMachine>(EnemyType::Pistol, {1.0f, 0.0f, 0.0f});
        auto& far = w.Spawn<RangeEnemyBehaviour, RangeStateMachine>(EnemyType::Pistol, {8.0f, 0.0f, 0.0f});
        // Leaves one point of health, so a blast damage of 1 or more is enough to kill.
        near.TakeDamage(near.MaxHealth() - 1.0f, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, -1.0f});
        ASSERT_FALSE(near.IsDead());
        // Cleared so that a "killed" entry found later can't be older than the blast.
        w.order.clear();
        BaseEnemyBehavior* thrower = nullptr;
        if (demo) {
            thrower = &w.Spawn<DemoEnemyBehavior, DemoStateMachine>(EnemyType::Demo, {0.0f, 0.0f, 0.0f});
            thrower->Attack();
            // The Demo explodes inside the callback, so this branch needs no waiting, while the
            // grenade has to fly and burn its fuse first.
            thrower->OnAnimatorCallback(CB::HitFinish);
        } else {
            thrower = &w.Spawn<GrenaderEnemyBehavior, GrenaderStateMachine>(EnemyType::Grenader, {-1.0f, 0.0f, 0.0f});
            auto* pool = EnemyPools::GrenadePool(w.runtime, "Test_Grenade", "Test_EliteGrenade");
            ASSERT_NE(pool, nullptr);
            // Throwing straight from the pool fixes the target and the damage, and the 50 is then
            // read back from the grenadier's health. Four units take about 0.23 s plus the fuse,
            // well within the wait below.
            pool->GetPooledObjectByIndex(0)->GetComponent<GrenadeBehavior>()->Throw({0.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 0.0f},
                                                                                    50.0f);
            w.Seconds(1.5f);
            EXPECT_FLOAT_EQ(thrower->CurrentHealth(), thrower->MaxHealth() - 50.0f) << "the thrower is in its own blast";
        }
        EXPECT_TRUE(near.IsDead()) << "the blast finished it";
        EXPECT_NE(std::find(w.order.begin(), w.order.end(), "killed"), w.order.end());
        EXPECT_FLOAT_EQ(far.CurrentHealth(), far.MaxHealth());
        EXPECT_EQ(w.PlayerDamage(), 0.0f);
        if (demo) {
            EXPECT_TRUE(thrower->IsDead()) << "the Demo goes with its bomb";
        }
    }
}

}  // namespace
}  // namespace Kelvarin::Strandfire::Testing
