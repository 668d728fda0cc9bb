// The bomber boss: hidden and untouchable until the player comes near, then the entrance, the
// fight by distance (kick, bomb volley, chase, idle), the bombs with their blast and shake, and a
// death that is counted once.
#include "engine/navigation/NavMeshAgent.h"
#include "game/enemies/BossStateMachine.h"
#include "tests/game/enemies/BossTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Kelvarin::Strandfire::Testing {
namespace {

using Engine::Vector3;
using Enemy::BossState;
using CB = EnemyCallbackType;

// Players in these tests stand mostly on the z axis below this spot, so their distance from the
// boss is 12 minus their z.
constexpr Vector3 BossAt{0.0f, 0.0f, 12.0f};

// The world reports a machine's state as a plain int, and a scoped enum doesn't convert to one by
// itself, so expected states go through this cast.
int AsInt(BossState s) { return static_cast<int>(s); }

TEST(BossBomber, StaysHiddenAndUntouchableUntilThePlayerComesNearThenLandsAndFights) {
    BossWorld w;
    BossBomberBehaviour& boss = w.Bomber(BossAt);
    const float full = boss.MaxHealth();
    Engine::GameObject& graphics = *boss.graphicsObject;

    // At z = 4 the distance is 8, which still keeps the boss hidden; the later move to z = 4.5
    // makes it 7.5 and starts the entrance within one frame. The two positions pin the trigger
    // distance from both sides, with 8 itself excluded.
    w.PlacePlayer({0.0f, 0.0f, 4.0f});  // exactly 8 away: not yet
    w.Frames(30);
    EXPECT_EQ(w.State(boss), AsInt(BossState::Hidden));
    EXPECT_FALSE(graphics.ActiveSelf());
    EXPECT_TRUE(boss.IsDead()) << "bullets and the detector ignore it";
    // The same 500 points are dealt three times: hidden and falling, they must leave the health at
    // full; after the landing event they must come off. Comparing with the full value also shows
    // that the ignored hits weren't stored up.
    boss.TakeDamage(500.0f, {0.0f, 1.0f, 10.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(boss.CurrentHealth(), full);

    w.PlacePlayer({0.0f, 0.0f, 4.5f});
    w.Frames(1);
    EXPECT_EQ(w.State(boss), AsInt(BossState::Entering));
    EXPECT_TRUE(graphics.ActiveSelf());
    boss.TakeDamage(500.0f, {0.0f, 1.0f, 10.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(boss.CurrentHealth(), full) << "still falling in";

    // Emptying the record first means the comparison below sees nothing but the shakes asked for
    // by the landing event, and expects exactly one.
    w.shakes.clear();
    boss.OnAnimatorCallback(CB::BossEnterFall);
    EXPECT_FALSE(boss.IsDead());
    EXPECT_EQ(w.shakes, std::vector<float>{BossBomberBehaviour::ShakeSeconds}) << "the landing shakes the camera";
    boss.TakeDamage(500.0f, {0.0f, 1.0f, 10.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(boss.CurrentHealth(), full - 500.0f);
    // Landing makes the boss vulnerable but doesn't end the entrance. No number of frames moves it
    // on; the state changes when the clip's finish event is raised below.
    w.Frames(60);
    EXPECT_EQ(w.State(boss), AsInt(BossState::Entering)) << "the fight waits for the end of the entrance";

    boss.OnAnimatorCallback(CB::BossEnterFallFinished);
    EXPECT_EQ(w.State(boss), AsInt(BossState::Shooting)) << "7.5 away: in the throwing band";
}

TEST(BossBomber, PicksItsMoveByDistanceWhenTheEntranceEnds) {
    struct Case {
        float distance;
        BossState expected;
    };
    // kick below 2.5; band (4, 12]; vision 14.
    const Case cases[] = {
        {2.0f, BossState::Hitting},  {2.5f, BossState::Chasing},   {4.0f, BossState::Chasing},
        {4.1f, BossState::Shooting}, {12.0f, BossState::Shooting}, {13.0f, BossState::Chasing},
        {20.0f, BossState::Idle},
    };
    // The limits themselves are cases: 2.5 is already too far to kick, 4 is still too near to
    // throw and 12 still throws. Between 12 and 14 the player is seen but out of range, so the
    // boss chases, and at 20 it has lost sight of them. Each distance gets its own world, as the
    // entrance runs once.
    for (const Case& c : cases) {
        SCOPED_TRACE("distance " + std::to_string(c.distance));
        BossWorld w;
        BossBomberBehaviour& boss = w.Bomber(BossAt);
        // The helper first brings the player to 7 units to set off the entrance, and moves them to
        // the tested distance just before the finish event. That is how even 20 units, far outside
        // the trigger, can be tested.
        w.EnterBomber(boss, BossAt - Vector3(0.0f, 0.0f, c.distance));
        EXPECT_EQ(w.State(boss), AsInt(c.expected));
    }
}

TEST(BossBomber, AVolleyThrowsTheFirstBombAtThePlayerAndScattersTheOthersAroundThemThenChases) {
    BossWorld w;
    BossBomberBehaviour& boss = w.Bomber(BossAt);
    const Vector3 start{0.0f, 0.0f, 4.0f};
    w.EnterBomber(boss, start);
    ASSERT_EQ(w.State(boss), AsInt(BossState::Shooting));
    EXPECT_EQ(boss.ShotsAmount(), 3);
    // The first target is fixed when the throwing state begins. The player moves away before the
    // first throw below, yet that bomb must still land here.
    EXPECT_EQ(boss.BombPoint(), start);
    ASSERT_TRUE(boss.Agent()->IsActiveAndEnabled());
    ASSERT_TRUE(boss.Agent()->IsStopped()) << "it stands while it throws";

    const Vector3 standings[] = {{1.0f, 0.0f, 3.0f}, {-2.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 6.0f}};
    for (int i = 0; i < 3; ++i) {
        w.PlacePlayer(standings[i]);
        // Each event throws a bomb at the current target and then picks the next one around where
        // the player stands now. The offset read afterwards therefore belongs to the following
        // throw, and a new target is picked even after the third bomb.
        boss.OnAnimatorCallback(CB::Hit);
        const Vector3 offset = boss.BombPoint() - standings[i];
        for (const float axis : {offset.x, offset.z}) {
            // Offsets are whole units from -4 to 3 on x and z. The standing places are whole
            // numbers too, so the subtraction is exact and can be compared without a tolerance.
            EXPECT_EQ(axis, std::round(axis));
            EXPECT_GE(axis, -4.0f);
            EXPECT_LE(axis, 3.0f);
        }
        EXPECT_EQ(offset.y, 0.0f);
    }
    EXPECT_EQ(boss.ShotsAmount(), 0);
    EXPECT_FALSE(boss.Agent()->IsStopped()) << "the chase resumes after the last bomb";
    // A fourth throw event arrives with the count already at 0, as a clip that is still playing
    // could send it; it must not take another bomb from the pool.
    boss.OnAnimatorCallback(CB::Hit);
    EXPECT_EQ(w.runtime.FindObjectsOfType<BossBombBehaviour>().size(), 3u) << "no bomb after the volley";

    // The first bomb lands on the player's start spot after its flight.
    w.Seconds(BossBomberBehaviour::BombFlightSeconds + 0.05f);
    const auto bombs = w.runtime.FindObjectsOfType<BossBombBehaviour>();
    ASSERT_EQ(bombs.size(), 3u);
    EXPECT_TRUE(std::any_of(bombs.begin(), bombs.end(), [&](const BossBombBehaviour* b) {
        return b->IsPlaced() && Engine::Math::Distance(b->GetTransform().Position(), start) < 1e-3f;
    }));
    for (const BossBombBehaviour* b : bombs) {
        EXPECT_GE(b->Damage(), 20.0f);
        EXPECT_LE(b->Damage(), 30.0f);
    }
}

struct BlastCase {
    const char* name;
    float playerDistance;  // from where the bomb lands
    bool throwerGone;
    float damage;
    float lastShake;  // 0: no shake after the blast
};

TEST(BossBomber, ABombHurtsThePlayerInItsRadiusAndShakesTheCameraByDistance) {
    // Shakes 0.1 .. 0.4 s over 10 units; the landing spot is 20 units from the boss.
    const BlastCase cases[] = {
        {"caught", 1.0f, false, 25.0f, 0.4f},
        {"three units away", 3.0f, false, 0.0f, 0.1f + 0.7f * 0.3f},
        {"beyond the shake distance", 12.0f, false, 0.0f, 0.0f},
        {"thrower gone", 1.0f, true, 25.0f, BossBombBehaviour::HitShakeSeconds},
    };
    for (const BlastCase& c : cases) {
        SCOPED_TRACE(c.name);
        BossWorld w;
        // The boss is 20 units from the landing spot, beyond the 10-unit shake distance. A shake
        // measured from the boss instead of from the player would come out as zero and fail the
        // second case. It also stays hidden, so it throws nothing of its own.
        BossBomberBehaviour& boss = w.Bomber({0.0f, 0.0f, 25.0f});
        const Vector3 landing{0.0f, 0.0f, 5.0f};
        w.PlacePlayer(landing + Vector3(c.playerDistance, 0.0f, 0.0f));
        Engine::ObjectPool* pool = Engine::PoolManager::Of(w.runtime).GetPoolByName("Test_Bomb");
        ASSERT_NE(pool, nullptr);
        auto* bomb = pool->GetPooledObject()->GetComponent<BossBombBehaviour>();
        bomb->GetTransform().SetPosition({0.0f, 2.5f, 20.0f});
        bomb->Initialise(&boss, 1.5f, 25.0f, 2.5f);
        bomb->Launch(landing, nullptr, 1.0f);
        // The thrower goes while the bomb is in the air. The bomb must still land, explode and
        // deal its damage, but with no boss to ask for a duration it uses its own fixed shake.
        if (c.throwerGone) w.runtime.Destroy(boss.GetGameObject());
        // With 1 second of flight and then a 1.5 second fuse, the blast is due by 2.5 seconds. The
        // first wait ends at 1.05, after the landing and before the blast; the second ends at
        // 2.55.
        w.Seconds(1.05f);
        EXPECT_TRUE(bomb->IsPlaced());
        EXPECT_EQ(w.PlayerDamage(), 0.0f) << "the fuse is still burning";
        w.shakes.clear();
        w.Seconds(1.5f);
        EXPECT_FALSE(bomb->GetGameObject().ActiveSelf()) << "gone off";
        EXPECT_FLOAT_EQ(w.PlayerDamage(), c.damage);
        if (c.lastShake == 0.0f) {
            EXPECT_TRUE(w.shakes.empty());
        } else {
            ASSERT_FALSE(w.shakes.empty());
            EXPECT_NEAR(w.shakes.back(), c.lastShake, 1e-5f);
        }
    }
}

TEST(BossBomber, ShakeDurationFollowsTheDistanceRule) {
    BossWorld w;
    EnemyStats stats = BomberStats();
    BossBomberBehaviour& boss = w.Bomber(BossAt, stats);
    EXPECT_FLOAT_EQ(boss.BombShakeDuration(50.0f, true), 0.4f) << "a hit always shakes the longest";
    EXPECT_FLOAT_EQ(boss.BombShakeDuration(0.0f, false), 0.4f);
    // Halfway out, the duration is 0.1 + 0.5 * 0.3 = 0.25. At the full 10 units it is 0, not the
    // minimum of 0.1, so the shake stops outright at the edge.
    EXPECT_FLOAT_EQ(boss.BombShakeDuration(5.0f, false), 0.25f);
    EXPECT_FLOAT_EQ(boss.BombShakeDuration(10.0f, false), 0.0f);
    // A zero distance can't be used as a divisor, so the rule needs a separate answer for it: the
    // longest shake. The change is made after the first boss's checks and goes to a second boss,
    // so those checks don't depend on it.
    stats.bombShakeDistance = 0.0f;
    BossBomberBehaviour& near = w.Bomber({20.0f, 0.0f, 12.0f}, stats);
    EXPECT_FLOAT_EQ(near.BombShakeDuration(30.0f, false), 0.4f) << "no shake distance: every blast counts as close";
}

TEST(BossBomber, TheKickTakesHalfThePlayersHealthOnlyWithinKickDistance) {
    for (const float atKick : {2.0f, 3.0f}) {
        SCOPED_TRACE("player " + std::to_string(atKick) + " away at the kick");
        BossWorld w;
        BossBomberBehaviour& boss = w.Bomber(BossAt);
        w.EnterBomber(boss, BossAt - Vector3(0.0f, 0.0f, 2.0f));
        ASSERT_EQ(w.State(boss), AsInt(BossState::Hitting));
        // The kick was chosen at 2 units, but the distance is measured again when the clip's kick
        // event arrives. A player who has stepped back to 3 by then takes nothing.
        w.PlacePlayer(BossAt - Vector3(0.0f, 0.0f, atKick));
        boss.OnAnimatorCallback(CB::BossKick);
        EXPECT_FLOAT_EQ(w.PlayerDamage(), atKick <= 2.5f ? w.Player().MaxHealth() * 0.5f : 0.0f);
        // The kick state lasts the cool-down, then the distance decides again.
        w.PlacePlayer(BossAt - Vector3(0.0f, 0.0f, 8.0f));
        // No frame runs between entering the kick state and this wait, so 1.9 and then 2.1 seconds
        // lie on either side of the 2-second cool-down. The player waits 8 units away, inside the
        // throwing band.
        w.Seconds(1.9f);
        EXPECT_EQ(w.State(boss), AsInt(BossState::Hitting));
        w.Seconds(0.2f);
        EXPECT_EQ(w.State(boss), AsInt(BossState::Shooting)) << "a new choice once the cool-down ran out";
    }
}

TEST(BossBomber, DeathDropsAndCountsTheKillOnce) {
    BossWorld w;
    BossBomberBehaviour& boss = w.Bomber(BossAt);
    boss.AddDrop(LevelSystem::DropData(LevelSystem::DropableItemType::Currency, LevelSystem::CurrencyType::Coin,
                                       WeaponType::Dummy, 50));
    // The entrance has to be over first, since a hidden boss ignores damage. At 8 units it is left
    // throwing with its volley unspent, so the throw event after its death would produce a bomb if
    // death didn't block it.
    w.EnterBomber(boss, {0.0f, 0.0f, 4.0f});
    boss.TakeDamage(boss.MaxHealth(), {0.0f, 1.0f, 10.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(boss.IsDead());
    EXPECT_FALSE(boss.GetStateMachine()->IsPlaying());
    // Three late calls try to repeat the death: another hit, a direct death call and a clip event.
    // The frames after them give anything deferred time to show up in the record.
    boss.TakeDamage(100.0f, {0.0f, 1.0f, 10.0f}, {0.0f, 0.0f, 1.0f});
    boss.OnDeath();
    boss.OnAnimatorCallback(CB::Hit);
    w.Frames(10);
    EXPECT_EQ(std::count(w.order.begin(), w.order.end(), "killed"), 1);
    EXPECT_EQ(std::count(w.order.begin(), w.order.end(), "died"), 1);
    ASSERT_FALSE(w.order.empty());
    EXPECT_EQ(w.order.front(), "drop") << "the loot comes before the kill is counted";
    EXPECT_EQ(w.order.back(), "died");
    EXPECT_TRUE(w.runtime.FindObjectsOfType<BossBombBehaviour>().empty()) << "a dead boss throws nothing";
}

}  // namespace
}  // namespace Kelvarin::Strandfire::Testing
