// The sniper boss: its bouncing laser (mirror reflections, the stop rule, the player ending the
// path), the bullet that follows the bounce path through walls or, with no path, flies straight,
// and its loop of walking, aiming and shooting.
#include "engine/render/MeshRenderer.h"
#include "game/enemies/BossSniperBulletBehavior.h"
#include "game/enemies/BossSniperStateMachine.h"
#include "tests/game/enemies/BossTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Kelvarin::Strandfire::Testing {
namespace {

using Engine::Vector3;
using Enemy::BossSniperStates;
using CB = EnemyCallbackType;
namespace M = Engine::Math;

int AsInt(BossSniperStates s) { return static_cast<int>(s); }

// A boss standing at (0, 0, -10) facing +z with its machine stopped, so only the laser moves.
BossSniperBehavior& StillSniper(BossWorld& w) {
    // The laser leaves along +z at x = 0 and the mirror sends it along +x near z = 0, so a player
    // at (30, 30) is on neither leg until a case moves them.
    w.PlacePlayer({30.0f, 0.0f, 30.0f});
    BossSniperBehavior& boss = w.Sniper({0.0f, 0.0f, -10.0f}, {{0.0f, 0.0f, -10.0f}});
    // A running machine would walk, turn or place the laser by itself; with it stopped, the tests
    // decide when to aim. The rotation is then set to identity, so the boss looks along +z
    // whatever way it was spawned.
    boss.GetStateMachine()->StopMachine();
    boss.GetTransform().SetRotation(M::Identity());
    return boss;
}

// Collecting the flags in segment order lets one comparison check the whole pattern, including the
// segments that must stay hidden.
std::vector<bool> Shown(const BossSniperBehavior& boss) {
    std::vector<bool> shown;
    for (const BossSniperLaserLine& line : boss.Lasers()) shown.push_back(line.IsActive());
    return shown;
}

struct LaserCase {
    const char* name;
    // Runs after the mirror is placed and before the laser is aimed.
    std::function<void(BossWorld&)> build;  // besides the 45-degree mirror at the origin (unless none)
    bool mirror;
    std::vector<bool> shown;
    std::vector<Vector3> path;  // approximately (0.05)
};

TEST(BossSniper, TheLaserBouncesOffObstaclesAndStopsAtHeadOnBouncesAndThePlayer) {
    // The mirror turns +z into +x; its face (0.2 thick) is hit at about z = -0.14.
    const float hitZ = -0.1f * std::sqrt(2.0f);
    // The mirror's half thickness of 0.1, crossed at 45 degrees, puts the hit at 0.1 * sqrt(2) =
    // 0.141 before the origin. A path point is kept 0.2 short of its hit along the incoming ray,
    // so the bounce is at about z = -0.341.
    const Vector3 bounce{0.0f, 0.0f, hitZ - 0.2f};  // heights: at the shooting point's
    // A segment that hits nothing is 300 long. A head-on hit hides its segment and adds no point,
    // except on the first segment: there the wall's face at -0.1 gives a point at -0.3, and the
    // beam returns to -300.3. For the glancing player, the capsule's surface lies sqrt(0.2025 -
    // 0.09) = 0.335 before its axis, so the path ends at 8 - 0.335 - 0.2 = 7.465.
    const LaserCase cases[] = {
        {"mirror, then open floor", [](BossWorld&) {}, true, {true, true, false, false},
         {bounce, bounce + Vector3(300.0f, 0.0f, 0.0f)}},
        {"mirror, then a wall faced head-on: that segment is hidden and the path ends at the mirror",
         [&](BossWorld& w) { w.Wall({8.0f, 1.5f, bounce.z}, {1.0f, 0.0f, 0.0f}); }, true, {true, false, false, false},
         {bounce}},
        // The capsule (radius 0.45) is hit 0.3 off its axis: a glancing bounce, so the path ends
        // 0.2 in front of the player.
        {"mirror, then the player: the path ends in front of the player",
         [&](BossWorld& w) { w.PlacePlayer({8.0f, 0.0f, bounce.z + 0.3f}); }, true, {true, true, false, false},
         {bounce, {8.0f - std::sqrt(0.45f * 0.45f - 0.09f) - 0.2f, 0.0f, bounce.z}}},
        {"mirror, then the player squarely: a head-on bounce like any other",
         [&](BossWorld& w) { w.PlacePlayer({8.0f, 0.0f, bounce.z}); }, true, {true, false, false, false}, {bounce}},
        {"the first segment is drawn even when it hits head-on",
         [](BossWorld& w) { w.Wall({0.0f, 1.5f, 0.0f}, {0.0f, 0.0f, 1.0f}); }, false, {true, true, false, false},
         {{0.0f, 0.0f, -0.3f}, {0.0f, 0.0f, -300.3f}}},
    };
    for (const LaserCase& c : cases) {
        SCOPED_TRACE(c.name);
        BossWorld w;
        BossSniperBehavior& boss = StillSniper(w);
        if (c.mirror) w.Wall({0.0f, 1.5f, 0.0f}, {-1.0f, 0.0f, 1.0f});
        c.build(w);
        ASSERT_EQ(boss.Lasers().size(), 4u) << "three segments made from the template's one";
        boss.AimLaser();
        EXPECT_EQ(Shown(boss), c.shown);
        ASSERT_EQ(boss.LaserHitPoints().size(), c.path.size());
        // The expected paths are written at height 0; this lifts them to the height of the
        // shooting point, where the whole laser runs.
        const Vector3 up{0.0f, boss.shootingPoint->Position().y, 0.0f};
        for (size_t i = 0; i < c.path.size(); ++i) {
            EXPECT_LT(M::Distance(boss.LaserHitPoints()[i], c.path[i] + up), 0.05f) << "point " << i;
        }
        // A segment is laid from its start to its end, laserThickness thick.
        const Engine::Transform& first = boss.Lasers().front().Renderer()->GetTransform();
        EXPECT_FLOAT_EQ(first.LocalScale().x, 0.08f);
        // The drawn segment reaches the surface it hit, while the stored path point is 0.2 short
        // of it. Adding the gap back along +z, the direction of the first leg in each case, gives
        // the end to measure to.
        const Vector3 firstHit = c.path.front() + up + Vector3(0.0f, 0.0f, 0.2f);
        EXPECT_NEAR(first.LocalScale().z, M::Distance(boss.shootingPoint->Position(), firstHit), 0.05f);
    }
}

TEST(BossSniper, ALaterAimHidesTheSegmentsItNoLongerUses) {
    BossWorld w;
    BossSniperBehavior& boss = StillSniper(w);
    Engine::GameObject& mirror = w.Wall({0.0f, 1.5f, 0.0f}, {-1.0f, 0.0f, 1.0f});
    boss.AimLaser();
    EXPECT_EQ(Shown(boss), (std::vector<bool>{true, true, false, false}));
    // A frame runs after the destroy so that the mirror's collider is gone when the laser is aimed
    // again. The second aim must replace the old result: one open segment and one point, with
    // nothing left over from the bounce.
    w.runtime.Destroy(mirror);
    w.Frames(1);
    boss.AimLaser();
    EXPECT_EQ(Shown(boss), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(boss.LaserHitPoints().size(), 1u);
}

// The condition is checked before each frame, so the run stops on the first frame that meets it.
// Running out of time is not reported here; callers have to check the outcome themselves.
void RunUntil(BossWorld& w, const std::function<bool()>& done, float seconds) {
    for (float t = 0.0f; t < seconds && !done(); t += BossWorld::Frame) w.Frames(1);
}

// Takes a bullet from the pool and places it; the caller then launches it with InitialiseBullet.
// The tests go on reading the returned reference after the bullet has switched itself off.
BossSniperBulletBehavior& Bullet(BossWorld& w, Vector3 at, Vector3 forward) {
    Engine::ObjectPool* pool = Engine::PoolManager::Of(w.runtime).GetPoolByName("Test_SniperBullet");
    EXPECT_NE(pool, nullptr);
    auto* bullet = pool->GetPooledObject()->GetComponent<BossSniperBulletBehavior>();
    bullet->GetTransform().SetPositionAndRotation(at, M::LookRotation(forward));
    return *bullet;
}

TEST(BossSniper, TheBulletFollowsTheBouncePathThroughWallsAndHurtsThePlayerOnIt) {
    for (const bool playerOnPath : {true, false}) {
        SCOPED_TRACE(playerOnPath ? "player on the second leg" : "nobody on the path");
        BossWorld w;
        (void)StillSniper(w);
        // The wall stands at z = 5, halfway along the first leg. With a bounce path the bullet has
        // to pass through it and still reach the turn at z = 10.
        w.Wall({0.0f, 1.5f, 5.0f}, {0.0f, 0.0f, 1.0f});  // across the first leg
        w.PlacePlayer(playerOnPath ? Vector3(6.0f, 0.0f, 10.0f) : Vector3(-20.0f, 0.0f, -20.0f));
        BossSniperBulletBehavior& bullet = Bullet(w, {0.0f, 1.5f, 0.0f}, {0.0f, 0.0f, 1.0f});
        bullet.InitialiseBullet(25.0f, 30.0f, 1000.0f, {{0.0f, 1.5f, 10.0f}, {10.0f, 1.5f, 10.0f}});
        // At 30 units a second each 10-unit leg takes about a third of a second, so the 1-second
        // limits leave room. The index moves to 1 when the first point is reached.
        RunUntil(w, [&] { return bullet.NextHitPointId() >= 1; }, 1.0f);
        ASSERT_TRUE(bullet.GetGameObject().ActiveSelf()) << "the wall did not stop it";
        EXPECT_NEAR(bullet.GetTransform().Position().z, 10.0f, 1e-3f) << "it turned at the bounce";
        RunUntil(w, [&] { return !bullet.GetGameObject().ActiveSelf(); }, 1.0f);
        EXPECT_FALSE(bullet.GetGameObject().ActiveSelf());
        if (playerOnPath) {
            EXPECT_FLOAT_EQ(w.PlayerDamage(), 25.0f);
            // The player's axis is at x = 6, so a bullet stopped by them ends before 7 and not at
            // the end of the path at 10.
            EXPECT_LT(bullet.GetTransform().Position().x, 7.0f) << "stopped at the player";
        } else {
            EXPECT_EQ(w.PlayerDamage(), 0.0f);
            // An index equal to the path's length means that no point is left to fly to.
            EXPECT_EQ(bullet.NextHitPointId(), 2u) << "vanished at the end of the path";
        }
    }
}

TEST(BossSniper, APathEndingJustInFrontOfThePlayerStillHitsThem) {
    BossWorld w;
    (void)StillSniper(w);
    w.PlacePlayer({0.0f, 0.0f, 8.0f});
    BossSniperBulletBehavior& bullet = Bullet(w, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    // The laser stops 0.2 short of where it met the capsule (radius 0.45).
    bullet.InitialiseBullet(25.0f, 30.0f, 1000.0f, {{0.0f, 1.0f, 8.0f - 0.45f - 0.2f}});
    RunUntil(w, [&] { return !bullet.GetGameObject().ActiveSelf(); }, 1.0f);
    EXPECT_FLOAT_EQ(w.PlayerDamage(), 25.0f);
}

TEST(BossSniper, WithoutABouncePathTheBulletFliesStraight) {
    BossWorld w;
    (void)StillSniper(w);
    w.PlacePlayer({0.0f, 0.0f, 8.0f});
    BossSniperBulletBehavior& bullet = Bullet(w, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    // With an empty path the bullet has no points to steer by and keeps to the forward direction
    // it was placed with, which leads to the player here.
    bullet.InitialiseBullet(25.0f, 30.0f, 1000.0f, {});
    RunUntil(w, [&] { return !bullet.GetGameObject().ActiveSelf(); }, 1.0f);
    EXPECT_FLOAT_EQ(w.PlayerDamage(), 25.0f);
}

TEST(BossSniper, AnAimTooShortToLayTheLaserStillShootsStraightAtThePlayer) {
    BossWorld w;
    EnemyStats stats = SniperBossStats();
    stats.yellowAimingDuration = 0.1f;  // the whole aim ends before the laser's first placing
    stats.redAimingDuration = 0.1f;
    w.PlacePlayer({0.0f, 0.0f, 0.0f});
    // Its single point is where it already stands, so the walk ends at once and the short aim
    // follows.
    BossSniperBehavior& boss = w.Sniper({0.0f, 0.0f, 12.0f}, {{0.0f, 0.0f, 12.0f}}, stats);
    RunUntil(w, [&] { return w.State(boss) == AsInt(BossSniperStates::Shooting); }, 2.0f);
    ASSERT_EQ(w.State(boss), AsInt(BossSniperStates::Shooting));
    EXPECT_TRUE(boss.LaserHitPoints().empty());
    // The throw-like clip event fires the bullet. Across 12 units at 30 a second it needs about
    // 0.4 seconds, well within the second that follows.
    boss.OnAnimatorCallback(CB::Hit);
    w.Seconds(1.0f);
    EXPECT_FLOAT_EQ(w.PlayerDamage(), static_cast<float>(boss.GetCurrentDamage()));
}

TEST(BossSniper, WalksToItsNextPointAimsYellowThenRedAndShootsInALoop) {
    BossWorld w;
    const std::vector<Vector3> points{{-4.0f, 0.0f, 10.0f}, {4.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 14.0f}};
    BossSniperBehavior& boss = w.Sniper({0.0f, 0.0f, 10.0f}, points);
    const Engine::MeshRenderer& segment = *boss.Lasers().front().Renderer();
    // The walk begins with the second point and wraps round to the first after the last. Each
    // round starts by expecting the walking state, which also proves that the finish event of the
    // round before led back to it.
    for (const size_t next : {1u, 2u, 0u}) {
        SCOPED_TRACE("to point " + std::to_string(next));
        ASSERT_EQ(w.State(boss), AsInt(BossSniperStates::ChangingPosition));
        RunUntil(w, [&] { return w.State(boss) != AsInt(BossSniperStates::ChangingPosition); }, 6.0f);
        ASSERT_EQ(w.State(boss), AsInt(BossSniperStates::Aiming));
        EXPECT_LE(M::Magnitude(M::Flat(boss.GetTransform().Position() - points[next])), 1.0f);
        // Yellow lasts 0.5 seconds and red another 0.3. Looking at 0.3 and at 0.6 falls inside
        // each colour, and about 0.2 seconds of aiming are left for the wait below.
        w.Seconds(0.3f);
        EXPECT_TRUE(boss.Lasers().front().IsActive());
        EXPECT_EQ(segment.GetColor("_BaseColor"), boss.yellowLaserColor);
        w.Seconds(0.3f);
        EXPECT_EQ(segment.GetColor("_BaseColor"), boss.redLaserColor);
        RunUntil(w, [&] { return w.State(boss) != AsInt(BossSniperStates::Aiming); }, 1.0f);
        ASSERT_EQ(w.State(boss), AsInt(BossSniperStates::Shooting));
        EXPECT_FALSE(boss.Lasers().front().IsActive()) << "the laser goes out for the shot";
        // Putting the laser out must not clear its path: the bullet fired by the next event still
        // needs those points.
        EXPECT_FALSE(boss.LaserHitPoints().empty());
        w.Frames(5);
        EXPECT_EQ(w.State(boss), AsInt(BossSniperStates::Shooting)) << "waits for the clip's end";
        boss.OnAnimatorCallback(CB::Hit);
        boss.OnAnimatorCallback(CB::HitFinish);
    }
}

TEST(BossSniper, DeathPutsOutTheAuraAndTheLaserAndCountsOnce) {
    BossWorld w;
    BossSniperBehavior& boss = w.Sniper({0.0f, 0.0f, 10.0f}, {{0.0f, 0.0f, 10.0f}});
    // Waiting for the laser to light makes the check after death meaningful; a boss killed during
    // its walk would have no laser to put out.
    RunUntil(w, [&] { return boss.Lasers().front().IsActive(); }, 2.0f);
    ASSERT_TRUE(boss.auraParticle->ActiveSelf());
    boss.TakeDamage(boss.MaxHealth(), {0.0f, 1.0f, 8.0f}, {0.0f, 0.0f, 1.0f});
    boss.TakeDamage(100.0f, {0.0f, 1.0f, 8.0f}, {0.0f, 0.0f, 1.0f});
    w.Frames(5);
    EXPECT_TRUE(boss.IsDead());
    EXPECT_FALSE(boss.auraParticle->ActiveSelf());
    EXPECT_FALSE(boss.Lasers().front().IsActive());
    EXPECT_EQ(std::count(w.order.begin(), w.order.end(), "killed"), 1);
    EXPECT_EQ(std::count(w.order.begin(), w.order.end(), "died"), 1);
}

}  // namespace
}  // namespace Kelvarin::Strandfire::Testing
