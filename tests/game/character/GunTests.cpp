/*
 * Exercises the four guns and their bullets in a small physics world: when a gun may fire, what a
 * volley looks like, how damage and stuns land, and what buffs and gun swaps change. A test
 * describes weapon stages, builds a GunWorld from them, equips the gun and places enemies or
 * walls. It then either calls GunUpdate by hand, to look at a single firing decision, or runs
 * simulated time so that detector, turning, physics and timers work together. Bullets can also be
 * made straight from a template, which tests their flight and hits without a gun. Results come
 * from the enemies' recorded hits and stuns, the count of bullets in flight, the ring colour and
 * the sounds played.
 */
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/pool/ObjectPool.h"
#include "game/character/LavaBulletBehavior.h"
#include "game/character/LavaGunBehavior.h"
#include "game/character/MiniGunBehavior.h"
#include "game/character/MinigunBulletBehavior.h"
#include "game/character/ShotgunBehavior.h"
#include "game/character/TeslaBulletBehavior.h"
#include "game/character/TeslaGunBehavior.h"
#include "tests/game/character/GunTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Kelvarin::Strandfire::Testing {
namespace {

namespace M = Engine::Math;
using Upgrades::BaseWeaponUpgradeStage;

// The plain stage deals 10 to 10 damage, which is where the expected hits of 10 in these tests
// come from.
BaseWeaponUpgradeStage Minigun() { return GunStage("Gun_Minigun", "Bullet_Minigun"); }

// A bullet straight from its template, placed the way the pool places one (inactive, then
// activated where it starts).
template <typename T>
T* Bullet(GunWorld& world, const char* templateName, Engine::Vector3 position, Engine::Quaternion rotation = M::Identity()) {
    Engine::GameObject* object = world.content.Templates().Instantiate(templateName);
    // An unknown template gives null, and so does a missing component further down; callers assert
    // on the result before they use it.
    if (object == nullptr) return nullptr;
    object->SetActive(false);
    object->GetTransform().SetPositionAndRotation(position, rotation);
    object->SetActive(true);
    return object->GetComponent<T>();
}

// ------------------------------------------------------------------------------ aim gate

TEST(GunAim, AWallInTheLineOfFireHoldsTheShotAndGreysTheRing) {
    // The wall stands at z 3, halfway to the enemy at z 6, and the character faces straight at it,
    // so only the blocked line can hold the shot back.
    GunWorld world({Minigun()});
    auto& gun = world.EquipAs<MiniGunBehavior>();
    world.Face(0.0f);
    world.Wall({0.0f, 1.0f, 3.0f}, {4.0f, 3.0f, 0.3f});
    StandInEnemy& enemy = world.Enemy({0.0f, 0.0f, 6.0f});
    world.Target(enemy);
    // The ring has to start out active, or the grey colour seen later would not show that the gun
    // changed it.
    ASSERT_EQ(world.RingColor(), world.character->targetRingActiveColor);

    gun.GunUpdate();
    EXPECT_EQ(GunWorld::InFlight(gun), 0);
    EXPECT_EQ(world.RingColor(), world.character->targetRingDisabledColor);
    EXPECT_EQ(world.Plays("shotMinigun"), 0);
}

TEST(GunAim, ATargetFortyFiveDegreesOffWaitsWithTheRingAsItIsAndFiresOnceBelowForty) {
    // The enemy lies straight ahead along z, so the facing angle is also the angle off target: 45
    // degrees is too far, 25 is close enough. Unlike a blocked line, a bad angle must leave the
    // ring alone.
    GunWorld world({Minigun()});
    auto& gun = world.EquipAs<MiniGunBehavior>();
    StandInEnemy& enemy = world.Enemy({0.0f, 0.0f, 6.0f});
    world.Face(45.0f);
    world.Target(enemy);
    world.character->SetTargetUnreachable();  // whatever the ring showed, the gun leaves it

    gun.GunUpdate();
    EXPECT_EQ(GunWorld::InFlight(gun), 0);
    EXPECT_EQ(world.RingColor(), world.character->targetRingDisabledColor);

    world.Face(25.0f);
    gun.GunUpdate();
    EXPECT_EQ(GunWorld::InFlight(gun), 1);
    EXPECT_EQ(world.RingColor(), world.character->targetRingActiveColor);
    EXPECT_EQ(world.Plays("shotMinigun"), 1);
    EXPECT_GT(world.character->Graphics()->ShotKick(), 0.0f) << "the model hears of the shot";
}

TEST(GunAim, WithoutATargetNothingFiresAndTheCharacterTurnsToTheTargetAndShoots) {
    GunWorld world({Minigun()});
    auto& gun = world.EquipAs<MiniGunBehavior>();
    // Time without an enemy comes first, to show that the gun doesn't fire by its timer alone.
    world.Seconds(0.5f);
    EXPECT_EQ(GunWorld::InFlight(gun), 0);
    // The character starts a quarter turn away and no target is set by hand, so detection, turning
    // and firing all have to work for a hit to land.
    world.Face(90.0f);
    StandInEnemy& enemy = world.Enemy({0.0f, 0.0f, 6.0f});
    world.Seconds(1.0f);
    EXPECT_FALSE(enemy.hits.empty()) << "the detector found it, the character turned and the bullets landed";
    for (const StandInEnemy::Hit& hit : enemy.hits) EXPECT_FLOAT_EQ(hit.damage, 10.0f);
}

// ------------------------------------------------------------------------------ minigun

TEST(Minigun, EveryStreamAngleGetsABulletPerVolley) {
    // Bullets per shot apply to each stream angle: 3 angles times 2 bullets make 6. With the
    // character facing 20 degrees, the offsets -10, 0 and 10 give yaws of 10, 20 and 30, two of
    // each.
    BaseWeaponUpgradeStage stage = Minigun();
    stage.bulletsPerShot = {2, 2};
    GunWorld world({stage});
    auto& gun = world.EquipAs<MiniGunBehavior>();
    gun.bulletStreamAngles = {-10.0f, 0.0f, 10.0f};
    world.Face(20.0f);
    // Six units away on the same 20 degree bearing, about (2.05, 0, 5.64), so that the aim check
    // passes.
    StandInEnemy& enemy = world.Enemy({6.0f * std::sin(20.0f * M::Deg2Rad), 0.0f, 6.0f * std::cos(20.0f * M::Deg2Rad)});
    world.Target(enemy);
    gun.GunUpdate();

    ASSERT_EQ(GunWorld::InFlight(gun), 6);
    std::vector<float> yaws;
    for (auto* bullet : world.runtime.FindObjectsOfType<MinigunBulletBehavior>()) {
        // Rounded because the angle comes back from a rotation with small float errors. Facing 20
        // keeps every yaw above zero, so none can wrap round to 350.
        yaws.push_back(std::round(bullet->GetTransform().EulerAngles().y));
    }
    // The order in which objects are found doesn't matter to the test, so the yaws are sorted
    // before they are compared.
    std::sort(yaws.begin(), yaws.end());
    EXPECT_EQ(yaws, (std::vector<float>{10.0f, 10.0f, 20.0f, 20.0f, 30.0f, 30.0f}));
}

TEST(Minigun, SteadyFireReusesItsPooledBullets) {
    GunWorld world({Minigun()});
    auto& gun = world.EquipAs<MiniGunBehavior>();
    world.Enemy({0.0f, 0.0f, 5.0f});
    // The first second lets the pool reach its working size. At least ten more shots must then fit
    // into that same size, which is possible only if spent bullets return.
    world.Seconds(1.0f);
    const int size = gun.BulletPool()->Size();
    const int shots = world.Plays("shotMinigun");
    EXPECT_GE(shots, 3);
    world.Seconds(3.0f);
    EXPECT_GE(world.Plays("shotMinigun"), shots + 10);
    EXPECT_EQ(gun.BulletPool()->Size(), size) << "a bullet that hit comes back for the next shot";
    EXPECT_LE(size, BaseGunBehavior::InitialPoolSize + 1);

    // Shots may still be in the air at this point; the reload has to bring them back without
    // waiting for a hit or a timer.
    world.character->Reload(false);
    EXPECT_EQ(GunWorld::InFlight(gun), 0) << "a room start returns every bullet";
}

TEST(Minigun, TheNoDamageSwitchMakesHitsHarmless) {
    GunWorld world({Minigun()});
    world.Equip();
    StandInEnemy& enemy = world.Enemy({0.0f, 0.0f, 5.0f});
    CharacterBehaviour::NoDamage = true;
    world.Seconds(1.0f);
    // This must hold first, since a damage total of 0 would also come out if no bullet had
    // arrived.
    ASSERT_FALSE(enemy.hits.empty());
    EXPECT_FLOAT_EQ(enemy.DamageTaken(), 0.0f);
}

TEST(PlayerBullet, AnObstacleStopsTheBulletBeforeWhatIsBehindIt) {
    GunWorld world({Minigun()});
    // The wall's near face is at z 2.9, 1.9 units from the bullet's start. At speed 120 a physics
    // step of 0.02 s covers 2.4 units, so a check at the end points alone could miss a wall only
    // 0.2 thick.
    world.Wall({0.0f, 1.0f, 3.0f}, {4.0f, 3.0f, 0.2f});
    StandInEnemy& behind = world.Enemy({0.0f, 0.0f, 4.0f});
    auto* bullet = Bullet<MinigunBulletBehavior>(world, "Bullet_Minigun", {0.0f, 1.0f, 1.0f});
    ASSERT_NE(bullet, nullptr);
    Engine::GameObject* object = &bullet->GetGameObject();
    // Fast enough to cross the wall and the enemy within one step if nothing stopped it.
    bullet->Initialise(10.0f, 120.0f, nullptr, 5.0f, true);
    // Six frames are 0.1 s, far less than the 5 s timer, so an inactive bullet can only have been
    // stopped by something it met.
    world.runtime.RunFrames(6, GunWorld::Frame);
    EXPECT_FALSE(object->ActiveSelf()) << "the wall put it out long before its timer";
    EXPECT_FALSE(bullet->IsAutoDisableRunning());
    EXPECT_TRUE(behind.hits.empty());
}

// ------------------------------------------------------------------------------ shotgun

TEST(Shotgun, PelletsFanOutAndStunWhatTheyHit) {
    // The spread is the whole width of the fan: 10 degrees allow each pellet up to 5 to either
    // side of straight ahead. The small margin in the check is for float error.
    BaseWeaponUpgradeStage stage = GunStage("Gun_Shotgun", "Bullet_Shotgun");
    stage.bulletsPerShot = {5, 5};
    stage.spread = 10.0f;
    GunWorld world({stage});
    auto& gun = world.EquipAs<ShotgunBehavior>();
    StandInEnemy& enemy = world.Enemy({0.0f, 0.0f, 4.0f});
    world.Target(enemy);
    gun.GunUpdate();
    ASSERT_EQ(GunWorld::InFlight(gun), 5);
    for (auto* pellet : world.runtime.FindObjectsOfType<PlayerBulletBehavior>()) {
        const float yaw = M::SignedAngle(M::Forward, pellet->GetTransform().Forward(), M::Up);
        EXPECT_LE(std::fabs(yaw), 5.0f + 1e-3f);
    }
    // One sound for the volley, not one for each of the five pellets.
    EXPECT_EQ(world.Plays("shotShotgun"), 1);
    world.Seconds(0.5f);
    // Without this check the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(enemy.stuns.empty());
    for (float stun : enemy.stuns) EXPECT_FLOAT_EQ(stun, 0.1f);
    EXPECT_EQ(enemy.stuns.size(), enemy.hits.size()) << "every pellet that hit stunned";
}

// ------------------------------------------------------------------------------ lava

struct FalloffCase {
    const char* name;
    float distance;  // from the shell, in units of the explosion radius
    bool dead;
    int expected;  // -1: not hurt
};

// Damage runs in a straight line from the upper value at the centre to the lower one at the rim.
// With 100 to 200 and a radius of 3, an enemy 1.5 away takes 200 - 0.5 * 100 = 150. The rim itself
// still counts as inside.
TEST(LavaShell, TheExplosionFallsOffFromTheCentreToTheRimAndSkipsTheDead) {
    GunWorld world({GunStage("Gun_LavaLauncher", "Bullet_LavaLauncher")});
    constexpr float Radius = 3.0f;
    const FalloffCase cases[] = {
        {"at the centre", 0.0f, false, 200},
        {"half-way", 0.5f, false, 150},
        {"at the rim", 1.0f, false, 100},
        {"dead at the centre", 0.0f, true, -1},
        {"well outside", 2.0f, false, -1},
    };
    // Kept in the order of the cases, so the same index finds an enemy and its expected damage.
    std::vector<StandInEnemy*> enemies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Each on its own bearing so no two share a spot.
        const float angle = static_cast<float>(i) * 70.0f * M::Deg2Rad;
        const float d = cases[i].distance * Radius;
        StandInEnemy& e = world.Enemy({d * std::sin(angle), 0.0f, 10.0f + d * std::cos(angle)});
        e.dead = cases[i].dead;
        enemies.push_back(&e);
    }
    auto* shell = Bullet<LavaBulletBehavior>(world, "Bullet_LavaLauncher", {0.0f, 0.0f, 10.0f});
    ASSERT_NE(shell, nullptr);
    Engine::GameObject* object = &shell->GetGameObject();
    shell->Initialise({100, 200}, 1.0f, nullptr, 8.0f, world.character, {1.0f, 2.0f}, Radius);
    // Sets the explosion off on the spot, with no enemy named as the one hit, so the distances are
    // measured from exactly where the shell was placed.
    shell->OnEnemyHitted(nullptr);

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        if (cases[i].expected < 0) {
            EXPECT_TRUE(enemies[i]->hits.empty());
        } else {
            // Exactly one hit: the explosion must not count the same enemy twice.
            ASSERT_EQ(enemies[i]->hits.size(), 1u);
            EXPECT_FLOAT_EQ(enemies[i]->hits[0].damage, static_cast<float>(cases[i].expected));
        }
    }
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(world.Plays("explode"), 1);
}

TEST(LavaLauncher, AShotArcsOntoTheTargetAndExplodesThere) {
    // For this weapon the bullet speed sets the flight time, one second divided by the speed: 1 /
    // 2 = 0.5 s.
    BaseWeaponUpgradeStage stage = GunStage("Gun_LavaLauncher", "Bullet_LavaLauncher");
    stage.damage = {50, 80};
    stage.fireRate = 1.0f;
    stage.bulletSpeed.firstValue = stage.bulletSpeed.secondValue = 2.0f;  // half a second of flight
    GunWorld world({stage});
    auto& gun = world.EquipAs<LavaGunBehavior>();
    EXPECT_FLOAT_EQ(gun.ShootingRadius(), stage.rangeRadius);
    StandInEnemy& enemy = world.Enemy({0.0f, 0.0f, 6.0f});
    world.Target(enemy);
    gun.GunUpdate();
    ASSERT_EQ(GunWorld::InFlight(gun), 1);
    auto* shell = world.runtime.FindObjectOfType<LavaBulletBehavior>();
    ASSERT_NE(shell, nullptr);
    const float landing = M::Distance(shell->LandingPoint(), enemy.GetTransform().Position());
    // The shell may miss the target by the scatter on each of the two ground axes. The worst case
    // is the diagonal, the scatter times the square root of 2, plus a little for float error.
    EXPECT_LE(landing, LavaBulletBehavior::LandingScatter * std::sqrt(2.0f) + 1e-4f);
    EXPECT_GT(shell->ArcHeight(), 0.0f);
    // At 0.25 s the shell is halfway through its flight and near the top of the arc. The further
    // 0.4 s brings the total to 0.65 s, past the landing at 0.5 s.
    world.Seconds(0.25f);
    EXPECT_TRUE(enemy.hits.empty()) << "still in the air";
    EXPECT_GT(shell->GetTransform().Position().y, 1.0f);
    world.Seconds(0.4f);
    ASSERT_EQ(enemy.hits.size(), 1u);
    // Only the range is checked, because the random landing point decides how far the enemy is
    // from the centre of the explosion.
    EXPECT_GE(enemy.hits[0].damage, 50.0f);
    EXPECT_LE(enemy.hits[0].damage, 80.0f);
    EXPECT_EQ(GunWorld::InFlight(gun), 0);
    EXPECT_EQ(world.Plays("shotLavagun"), 2) << "the shot and the whoosh of the shell";
}

// ------------------------------------------------------------------------------ Tesla

TEST(TeslaBolt, ChainsThroughTheNearestLivingEnemiesAtFullThenThirtyPercent) {
    // The living enemies stand 3 units apart in a row. The dead one is only about 2.2 from the
    // first, nearer than the second, so it would be the next link if the bolt didn't pass over the
    // dead.
    GunWorld world({GunStage("Gun_Tesla", "Bullet_Tesla")});
    StandInEnemy& first = world.Enemy({0.0f, 0.0f, 4.0f});
    StandInEnemy& fallen = world.Enemy({-2.0f, 0.0f, 3.0f});
    fallen.dead = true;
    StandInEnemy& second = world.Enemy({3.0f, 0.0f, 4.0f});
    StandInEnemy& third = world.Enemy({6.0f, 0.0f, 4.0f});
    StandInEnemy& spared = world.Enemy({9.0f, 0.0f, 4.0f});

    auto* bolt = Bullet<TeslaBulletBehavior>(world, "Bullet_Tesla", {0.0f, 1.0f, 1.0f});
    ASSERT_NE(bolt, nullptr);
    Engine::GameObject* object = &bolt->GetGameObject();
    bolt->Initialise(100.0f, 15.0f, &first, 5.0f, false, 0.3f);
    // Four living enemies are listed but only three may be hit, so the one farthest along the row
    // is spared.
    bolt->targetsHitGoal = 3;
    ASSERT_EQ(bolt->Targets().size(), 4u) << "the dead one is not listed";
    world.Seconds(2.0f);

    ASSERT_EQ(first.hits.size(), 1u);
    EXPECT_FLOAT_EQ(first.hits[0].damage, 100.0f);
    ASSERT_EQ(second.hits.size(), 1u);
    // Later links take 30 percent of the bolt's full damage, not of the link before: the third
    // also takes 30, where a shrinking chain would leave it 9.
    EXPECT_FLOAT_EQ(second.hits[0].damage, 30.0f);
    ASSERT_EQ(third.hits.size(), 1u);
    EXPECT_FLOAT_EQ(third.hits[0].damage, 30.0f);
    EXPECT_TRUE(spared.hits.empty());
    EXPECT_TRUE(fallen.hits.empty());
    EXPECT_EQ(first.stuns, (std::vector<float>{0.3f}));
    EXPECT_FALSE(object->ActiveSelf()) << "the bolt is gone once its hits are made";
}

TEST(TeslaGun, ChargesBeforeEachShotAndLetsTheChargeGoWithTheTarget) {
    GunWorld world({GunStage("Gun_Tesla", "Bullet_Tesla")});
    auto& gun = world.EquipAs<TeslaGunBehavior>();
    StandInEnemy& enemy = world.Enemy({0.0f, 0.0f, 5.0f});
    world.Target(enemy);
    // The first 0.1 s falls within the charge, so there is no shot yet. By 0.4 s exactly one has
    // been fired, and the three frames after that are enough for the next charge to begin.
    world.runtime.RunFrames(6, GunWorld::Frame);  // 0.1 s: charging
    EXPECT_TRUE(gun.IsCharging());
    EXPECT_EQ(world.Plays("shotTesla"), 0);
    world.Seconds(0.3f);
    EXPECT_EQ(world.Plays("shotTesla"), 1);

    // The target goes: a charge under way is dropped.
    world.runtime.RunFrames(3, GunWorld::Frame);
    ASSERT_TRUE(gun.IsCharging());
    // Kill raises the death event, which setting the flag alone would not do. Afterwards the gun
    // must hold neither a running charge nor a finished one.
    enemy.Kill();
    world.runtime.RunFrames(2, GunWorld::Frame);
    EXPECT_FALSE(gun.IsCharging());
    EXPECT_FALSE(gun.IsCharged());
}

// ------------------------------------------------------------------------------ buffs and swaps

struct CadenceCase {
    const char* gun;
    const char* bullet;
};

TEST(GunBuffs, AttackSpeedTwoHalvesTheCoolDownOrTheChargeUntilTheNextRecalculation) {
    const CadenceCase cases[] = {
        {"Gun_Minigun", "Bullet_Minigun"},
        {"Gun_Shotgun", "Bullet_Shotgun"},
        {"Gun_LavaLauncher", "Bullet_LavaLauncher"},
        {"Gun_Tesla", "Bullet_Tesla"},
    };
    // Each gun gets a fresh world, so no buff or pool carries over to the next.
    for (const CadenceCase& c : cases) {
        SCOPED_TRACE(c.gun);
        GunWorld world({GunStage(c.gun, c.bullet)});
        BaseGunBehavior* gun = world.Equip();
        ASSERT_NE(gun, nullptr);
        // The Tesla gun is paced by its charge and the others by the delay between attacks, so the
        // cast picks which of the two is measured.
        auto* tesla = dynamic_cast<TeslaGunBehavior*>(gun);
        const float before = tesla != nullptr ? tesla->ChargeDuration() : gun->AttackDelay();
        gun->SetFireRateBeiLv(2.0f);
        const float after = tesla != nullptr ? tesla->ChargeDuration() : gun->AttackDelay();
        EXPECT_FLOAT_EQ(after, before * 0.5f);
        // The buff multiplies the stage's pace and isn't stored in the stage, so a recalculation
        // drops the factor back to 1. Whoever wants the buff to last has to set it again
        // afterwards.
        gun->RecalculateDamage();
        const float recalculated = tesla != nullptr ? tesla->ChargeDuration() : gun->AttackDelay();
        EXPECT_FLOAT_EQ(recalculated, before) << "a recalculation goes back to the stage's pace";
        EXPECT_FLOAT_EQ(gun->FireRateBeiLv(), 1.0f);
    }
}

TEST(GunBuffs, TheMinigunFiresTwiceAsOftenUnderTheAttackSpeedBuff) {
    // 0.35 s between shots is 17.5 physics steps, so both cadences round to whole steps alike
    // (18 and 9).
    BaseWeaponUpgradeStage stage = Minigun();
    // With 0.02 s steps, 0.35 s rounds up to 18 steps or 0.36 s, which gives 10 shots in 3.6 s.
    // Half of it, 0.175 s, rounds up to 9 steps or 0.18 s and gives 20, so the ratio stays exactly
    // 2.
    stage.fireRate = 1.0f / 0.35f;
    int shots[2] = {0, 0};
    for (int boosted = 0; boosted < 2; ++boosted) {
        GunWorld world({stage});
        BaseGunBehavior* gun = world.Equip();
        ASSERT_NE(gun, nullptr);
        if (boosted == 1) gun->SetFireRateBeiLv(2.0f);
        world.Enemy({0.0f, 0.0f, 5.0f});
        world.Seconds(0.2f);  // the detector finds it
        // Shots fired while the detector was still settling are subtracted, so both runs count
        // over the same 3.6 s.
        const int start = world.Plays("shotMinigun");
        world.Seconds(3.6f);
        shots[boosted] = world.Plays("shotMinigun") - start;
    }
    // One shot either way is allowed, because the counting window can open at any point between
    // two shots.
    EXPECT_NEAR(shots[0], 10, 1);
    EXPECT_NEAR(shots[1], 2 * shots[0], 1);
}

TEST(GunSwap, TheSameStageKeepsTheGunAndAnotherTemplateReplacesIt) {
    // Same gun and bullet templates as the first stage with other numbers, so the step to it
    // changes values only; the third stage names other templates and forces a swap.
    BaseWeaponUpgradeStage better = Minigun();
    better.damage = {20, 30};
    better.keyUpgradeNumber = 1;
    BaseWeaponUpgradeStage shotgun = GunStage("Gun_Shotgun", "Bullet_Shotgun");
    shotgun.keyUpgradeNumber = 2;
    GunWorld world({Minigun(), better, shotgun});
    BaseGunBehavior* first = world.Equip();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Damage(), (DuoInt{10, 10}));
    EXPECT_EQ(first->GetTransform().Parent(), world.character->Graphics()->minigunHolderTransform.Get());
    // A reference that can tell when its object is gone. The plain pointer can't, and must not be
    // followed once the gun has been replaced.
    Engine::Ref<Engine::GameObject> firstObject(first->GetGameObject());

    world.Track().UpgradeStage();
    EXPECT_EQ(world.Equip(), first) << "an upgrade within the template keeps the gun";
    EXPECT_EQ(first->Damage(), (DuoInt{20, 30}));
    EXPECT_FLOAT_EQ(first->HouZuoLi(), 0.25f);

    world.Track().UpgradeStage();
    BaseGunBehavior* replaced = world.Equip();
    ASSERT_NE(replaced, nullptr);
    EXPECT_NE(replaced, first);
    EXPECT_NE(dynamic_cast<ShotgunBehavior*>(replaced), nullptr);
    EXPECT_EQ(world.character->GunTemplate(), "Gun_Shotgun");
    EXPECT_EQ(replaced->GetTransform().Parent(), world.character->Graphics()->shootGunHolderTransform.Get());
    // The old gun is removed in the course of a frame, so one has to run before its absence can be
    // checked.
    world.runtime.RunFrames(1, GunWorld::Frame);
    EXPECT_FALSE(firstObject) << "the old gun is gone";
    // Pools go by the name of the bullet template, so the swap must drop the minigun's pool and
    // leave the shotgun's in place.
    auto& pools = Engine::PoolManager::Of(world.runtime);
    EXPECT_FALSE(pools.HasPool("Bullet_Minigun")) << "and its pool with it";
    EXPECT_TRUE(pools.HasPool("Bullet_Shotgun"));
}

}  // namespace
}  // namespace Kelvarin::Strandfire::Testing
