// What every enemy shares: hits (knock-back, flash and floating numbers with their throttles),
// elite factors, stuns, death and its bookkeeping order, patrols and the senses.
#include "engine/navigation/NavMeshAgent.h"
#include "game/enemies/MonsterLevelAttributes.h"
#include "game/enemies/RangeEnemyBehaviour.h"
#include "game/enemies/RangeStateMachine.h"
#include "game/enemies/SniperAimState.h"
#include "game/enemies/SniperEnemyBehavior.h"
#include "game/enemies/SniperStateMachine.h"
#include "tests/game/enemies/EnemyBehaviourWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Kelvarin::Strandfire::Testing {
namespace {

using namespace Kelvarin::Enemy;
using Engine::Vector3;
namespace M = Engine::Math;

// Puts enemies, mainly the pistol type, through hits, stuns, patrols and forced states, and reads
// the results from the enemy and from the lists the world keeps. A test builds an
// EnemyBehaviourWorld, spawns, acts through Hit or a direct call, and lets time pass with Frames
// or Seconds. The order list records drops, kills and deaths in sequence, so tests clear it right
// before the step they measure. Tests that walk an enemy call OnNavMeshUpdated after spawning it,
// and tests of one particular state stop the machine, set startState and start it again.
constexpr Vector3 Up{0.0f, 1.0f, 0.0f};

RangeEnemyBehaviour& Pistol(EnemyBehaviourWorld& w, Vector3 at, bool elite = false, EnemyStats stats = TestStats()) {
    return w.Spawn<RangeEnemyBehaviour, RangeStateMachine>(EnemyType::Pistol, at, stats, elite);
}

// Strikes one unit above the enemy's position, with the same last vector wherever it stands. The
// push doesn't follow that vector: the one-hit test below sees an enemy at (3, 4) move straight
// away from the player.
void Hit(BaseEnemyBehavior& e, float damage) { e.TakeDamage(damage, e.GetTransform().Position() + Up, {0.0f, 0.0f, 1.0f}); }

TEST(EnemyDamage, FiveQuickHitsShrinkTheKnockBackAndShowOneNumber) {
    EnemyBehaviourWorld w;
    RangeEnemyBehaviour& e = Pistol(w, {0.0f, 0.0f, 5.0f});
    // A hard stop, because expectedMult below also starts at 1 and its comparisons would mean
    // nothing with another starting factor.
    ASSERT_FLOAT_EQ(e.MaxHouZuoLi(), 1.0f) << "no gun: the knock-back factor starts at 1";
    int flashes = 0;
    float expectedMult = 1.0f;
    for (int i = 0; i < 5; ++i) {
        // The hits land at 0, 0.033, 0.067, 0.1 and 0.133 s. With 0.11 s needed between flashes,
        // the first and the fifth flash, which makes the 2 checked below.
        if (i > 0) w.Frames(2);  // 1/30 s of real time between hits: five hits in 0.133 s
        Hit(e, 7.0f);
        expectedMult *= BaseEnemyBehavior::KnockBackShrink;
        EXPECT_NEAR(e.HitOffsetMult(), expectedMult, 1e-5f) << "hit " << i;
        if (e.HitShine() == BaseEnemyBehavior::HIT_OVERLAY_COLOR) ++flashes;
    }
    EXPECT_EQ(w.floatingTexts, std::vector<std::string>{"Hit:-7"});
    EXPECT_EQ(flashes, 2) << "flashes at most every 0.11 s";
    w.Seconds(0.2f);
    EXPECT_GT(e.GetTransform().Position().z, 5.0f) << "pushed away from the player";
    // An upper bound of five full pushes, the first at factor 1 and each later one at 0.8 of the
    // one before: 0.15 * 3.3616 is about 0.504, so z stays under 5.504.
    EXPECT_LT(e.GetTransform().Position().z, 5.0f + 0.15f * (1.0f + 0.8f + 0.64f + 0.512f + 0.4096f));

    // Half a second of real time after the last hit the factor grows back by one step per step.
    w.Seconds(0.25f);
    // The two waits make 0.45 s since the last hit, just short of the half second, so the factor
    // must not have moved yet.
    EXPECT_NEAR(e.HitOffsetMult(), expectedMult, 1e-5f);
    EXPECT_EQ(e.HitShine(), Engine::Color::Black()) << "the flash fades out";
    w.Seconds(1.0f);
    EXPECT_FLOAT_EQ(e.HitOffsetMult(), 1.0f);
    // Five times 7: the throttles hold back numbers and flashes, not damage.
    EXPECT_FLOAT_EQ(e.CurrentHealth(), e.MaxHealth() - 35.0f);
}

TEST(EnemyDamage, OneHitPushesFifteenHundredthsAwayOverATenthOfASecond) {
    EnemyBehaviourWorld w;
    RangeEnemyBehaviour& e = Pistol(w, {3.0f, 0.0f, 4.0f});
    Hit(e, 1.0f);
    w.Seconds(0.2f);
    // The start is 5 units from the player (3-4-5). A move of 0.15 can bring that to 5.15 only by
    // going straight outwards, so the two checks together fix both length and direction.
    EXPECT_NEAR(M::Distance(e.GetTransform().Position(), {3.0f, 0.0f, 4.0f}), 0.15f, 1e-3f);
    EXPECT_NEAR(M::Magnitude(e.GetTransform().Position()), 5.15f, 1e-3f) << "straight away from the player";
}

TEST(EnemyDamage, NonPositiveDamageAndDeadEnemiesAreIgnored) {
    EnemyBehaviourWorld w;
    RangeEnemyBehaviour& e = Pistol(w, {0.0f, 0.0f, 5.0f});
    Hit(e, 0.0f);
    Hit(e, -5.0f);
    EXPECT_FALSE(e.HasTakenDamage);
    EXPECT_TRUE(w.floatingTexts.empty());
    Hit(e, e.MaxHealth());
    ASSERT_TRUE(e.IsDead());
    // The first death filled the log; once cleared, an entry can only come from the hit on the
    // dead enemy.
    w.order.clear();
    Hit(e, 10.0f);
    EXPECT_TRUE(w.order.empty()) << "no second death";
}

TEST(EnemyDamage, ElitesHaveTheirFactorsAndDropMoreCoinPieces) {
    struct Case {
        bool elite;
        int minPieces, maxPieces;
    };
    for (const Case c : {Case{false, 3, 5}, Case{true, 7, 10}}) {
        SCOPED_TRACE(c.elite ? "elite" : "regular");
        for (int seed = 0; seed < 6; ++seed) {
            EnemyBehaviourWorld w;
            // Draws values off the generator before the spawn, so the six worlds don't all repeat
            // the same rolls and the piece range is tried on more than one.
            for (int i = 0; i < seed; ++i) (void)w.runtime.Rng().Value();
            RangeEnemyBehaviour& e = Pistol(w, {0.0f, 0.0f, 5.0f}, c.elite);
            const float hp = MonsterLevelAttributes::Instance().GetHp(1, EnemyType::Pistol);
            const float damage = MonsterLevelAttributes::Instance().GetDamage(1, EnemyType::Pistol);
            EXPECT_EQ(e.IsElite(), c.elite);
            EXPECT_EQ(e.Tier(), c.elite ? EnemyTier::Elite : EnemyTier::Regular);
            EXPECT_FLOAT_EQ(e.MaxHealth(), hp * (c.elite ? 2.0f : 1.0f));
            EXPECT_EQ(e.GetCurrentDamage(), static_cast<int>(damage * (c.elite ? 1.5f : 1.0f)));
            EXPECT_FLOAT_EQ(e.GetTransform().Find("Model")->LocalScale().x, c.elite ? e.eliteCase.modelScale : 1.0f);
            e.ResetDrop({LevelSystem::DropData(LevelSystem::DropableItemType::Currency, LevelSystem::CurrencyType::Coin,
                                               WeaponType::Dummy, 100)});
            Hit(e, e.MaxHealth());
            const auto pieces = static_cast<int>(w.drops.size());
            EXPECT_GE(pieces, c.minPieces);
            EXPECT_LE(pieces, c.maxPieces);
            int coins = 0;
            for (const EnemyDropRequest& d : w.drops) {
                EXPECT_EQ(d.style, LevelSystem::DropFallingStyle::Coin);
                EXPECT_FLOAT_EQ(d.pickableAfterSeconds, 0.5f);
                coins += d.drop.amount;
            }
            // The pieces must add up to the 100 put in, however many there are. Three pieces can't
            // be equal, as 100 / 3 leaves 1, so a remainder lost in the split would show here.
            EXPECT_EQ(coins, 100);
        }
    }
}

TEST(EnemyDamage, DropsAreSkippedOutsideGameplayAndFewCoinsMakeFewPieces) {
    {
        EnemyBehaviourWorld w;
        RangeEnemyBehaviour& e = Pistol(w, {0.0f, 0.0f, 5.0f});
        e.ResetDrop({LevelSystem::DropData(LevelSystem::DropableItemType::Currency, LevelSystem::CurrencyType::Coin,
                                           WeaponType::Dummy, 2),
                     LevelSystem::DropData(LevelSystem::DropableItemType::WeaponCard, LevelSystem::CurrencyType::Coin,
                                           WeaponType::Shotgun, 3)});
        Hit(e, e.MaxHealth());
        // Two coins can't fill the usual minimum of three pieces, and no empty piece may appear to
        // make up the number.
        ASSERT_EQ(w.drops.size(), 3u) << "two coin pieces of one, then one card";
        EXPECT_EQ(w.drops[2].drop.dropType, LevelSystem::DropableItemType::WeaponCard);
        EXPECT_EQ(w.drops[2].drop.amount, 1);
        EXPECT_EQ(w.drops[2].drop.cardType, WeaponType::Shotgun);
        EXPECT_FLOAT_EQ(w.drops[2].pickableAfterSeconds, 0.6f);
    }
    {
        EnemyBehaviourWorld w;
        LevelSystem::LevelController::SetGameplayActive(false);
        RangeEnemyBehaviour& e = Pistol(w, {0.0f, 0.0f, 5.0f});
        e.AddDrop(LevelSystem::DropData(LevelSystem::DropableItemType::Currency, LevelSystem::CurrencyType::Coin,
                                        WeaponType::Dummy, 50));
        Hit(e, e.MaxHealth());
        // With gameplay off the kill still goes through; just the drops are left out.
        EXPECT_TRUE(w.drops.empty());
        EXPECT_TRUE(e.IsDead());
    }
}

TEST(EnemyDeath, TheDiedEventComesAfterTheDropsAndTheKillCount) {
    EnemyBehaviourWorld w;
    RangeEnemyBehaviour& e = Pistol(w, {0.0f, 0.0f, 5.0f});
    w.Frames(1);
    bool targetEvent = false;
    // The handler receives the IEnemyTarget part of the enemy, which may sit at another address
    // than e itself, so both sides are compared as that base type.
    IEnemyTarget::OnEnemyDiedEvent.Add([&](IEnemyTarget& t) { targetEvent = &t == static_cast<IEnemyTarget*>(&e); });
    e.ResetDrop({LevelSystem::DropData(LevelSystem::DropableItemType::Currency, LevelSystem::CurrencyType::Coin,
                                       WeaponType::Dummy, 40)});
    w.order.clear();
    Hit(e, e.MaxHealth() + 50.0f);
    // 40 coins fall as three to five pieces, and the kill and the death add two entries, so five
    // is the minimum. The hard stop also keeps end() - 2 below from reaching before the start of a
    // short log.
    ASSERT_GE(w.order.size(), 5u);
    EXPECT_TRUE(std::all_of(w.order.begin(), w.order.end() - 2, [](const std::string& s) { return s == "drop"; }));
    EXPECT_EQ(w.order[w.order.size() - 2], "killed");
    EXPECT_EQ(w.order.back(), "died");
    EXPECT_TRUE(targetEvent);
    EXPECT_TRUE(e.IsDead());
    EXPECT_FLOAT_EQ(e.CurrentHealth(), 0.0f);
    // Machine, ragdoll, agent and colliders are checked without running a frame, so all of this
    // has to be done by the time Hit returns.
    EXPECT_FALSE(e.GetStateMachine()->IsPlaying());
    EXPECT_TRUE(e.IsRagdollActive());
    EXPECT_FALSE(e.Agent()->IsEnabled());
    EXPECT_FALSE(e.GetGameObject().GetComponent<Engine::CapsuleCollider>()->IsEnabled()) << "no more hits";
    EXPECT_FALSE(e.GetGameObject().GetComponent<Engine::CapsuleCollider>()->IsTrigger());
    EXPECT_TRUE(e.Healthbar()->IsDisabled());
}

TEST(EnemyStun, AStunFreezesTheEnemyUntilItEnds) {
    EnemyBehaviourWorld w;
    RangeEnemyBehaviour& e = Pistol(w, {0.0f, 0.0f, 8.0f});
    e.OnNavMeshUpdated();
    std::vector<bool> events;
    e.OnStunned.Add([&](bool on) { events.push_back(on); });
    w.Seconds(0.5f);
    const float chased = e.GetTransform().Position().z;
    ASSERT_LT(chased, 7.8f) << "it follows the player";
    auto* machine = e.GetGameObject().GetComponent<RangeStateMachine>();

    e.Stun(1.0f);
    EXPECT_TRUE(e.IsStunned());
    EXPECT_FALSE(machine->IsEnabled());
    // 0.9 s lies inside the one-second stun and the next 0.2 s goes past its end, so the two waits
    // bracket the moment it wears off.
    w.Seconds(0.9f);
    EXPECT_TRUE(e.IsStunned());
    EXPECT_NEAR(e.GetTransform().Position().z, chased, 0.05f) << "stands still while stunned";
    w.Seconds(0.2f);
    EXPECT_FALSE(e.IsStunned());
    EXPECT_TRUE(machine->IsEnabled());
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
    w.Seconds(0.5f);
    EXPECT_LT(e.GetTransform().Position().z, chased - 0.3f) << "moves on after the stun";

    // Even a zero stun raises both events inside the call, on and then off, so a listener that
    // pairs them stays balanced.
    e.Stun(0.0f);
    EXPECT_FALSE(e.IsStunned()) << "a zero stun ends at once";
    EXPECT_EQ(events, (std::vector<bool>{true, false, true, false}));
}

TEST(EnemyMovement, APatrolStartingAtItsFirstPointStaysPutAndOtherwiseWalksThePoints) {
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        bool moves;
    };
    const Vector3 start{10.0f, 0.0f, 10.0f};
    for (const Case& c : {Case{"first point where it stands", {start, {14.0f, 0.0f, 10.0f}}, false},
                          Case{"two points away", {{14.0f, 0.0f, 10.0f}, {14.0f, 0.0f, 14.0f}}, true}}) {
        SCOPED_TRACE(c.name);
        EnemyBehaviourWorld w;
        EnemyStats stats = TestStats();
        stats.visionRange = 3.0f;  // the player at the origin stays unseen
        RangeEnemyBehaviour& e = Pistol(w, start, false, stats);
        e.SetPatrollingPoints(c.points);
        e.GetStateMachine()->StartMachine();
        e.OnNavMeshUpdated();  // the mesh comes after the patrol started: it still sets off
        w.Seconds(3.0f);
        const float moved = M::Distance(M::Flat(e.GetTransform().Position()), start);
        if (c.moves) {
            // The first point is four units from the start and the leg to the second comes no
            // closer, so a walker that has got there passes wherever on that leg it is.
            EXPECT_GT(moved, 3.0f);
        } else {
            EXPECT_LT(moved, 0.05f);
        }
        EXPECT_EQ(e.GetStateMachine()->GetCurentState(), static_cast<int>(RangeState::Patrolling));
    }
}

TEST(EnemySenses, ChasingSeesEverywhereAndSightStopsAtWalls) {
    EnemyBehaviourWorld w;
    RangeEnemyBehaviour& e = Pistol(w, {0.0f, 0.0f, 25.0f});
    EXPECT_FALSE(e.IsTargetInVisionRange());
    // Chasing lifts the limit on vision but not on attack: at 25 units the player counts as seen
    // and is still out of reach.
    e.StartChasing();
    EXPECT_TRUE(e.IsTargetInVisionRange());
    EXPECT_FALSE(e.IsTargetInAttackRange());

    RangeEnemyBehaviour& open = Pistol(w, {5.0f, 0.0f, 0.0f});
    RangeEnemyBehaviour& behind = Pistol(w, {-5.0f, 0.0f, 0.0f});
    w.WallBetween({-5.0f, 0.0f, 0.0f});
    EXPECT_TRUE(open.IsTargetInSight());
    EXPECT_FALSE(behind.IsTargetInSight());
    // Sight works at 5 units and fails here at 7.5 with no wall placed on this side, so length
    // alone decides.
    RangeEnemyBehaviour& tooFar = Pistol(w, {0.0f, 0.0f, -7.5f});
    EXPECT_FALSE(tooFar.IsTargetInSight()) << "the ray is only as long as the attack distance";
}

TEST(EnemyStates, AReloadingShooterStaysInItsAttackUntilTheReloadEvent) {
    for (const bool reloads : {false, true}) {
        SCOPED_TRACE(reloads ? "canReload" : "no reload");
        EnemyBehaviourWorld w;
        EnemyStats stats = TestStats();
        stats.canReload = reloads;
        RangeEnemyBehaviour& e = Pistol(w, {0.0f, 0.0f, 8.0f}, false, stats);
        auto& machine = *e.GetGameObject().GetComponent<RangeStateMachine>();
        machine.StopMachine();
        machine.startState = RangeState::Attacking;
        machine.StartMachine();
        e.InvokeOnAttackFinished();
        w.Frames(1);
        // The machine acts on the finished attack when it next updates, hence the frame. Following
        // comes next because eight units is beyond the attack distance, which the sight test puts
        // below 7.5.
        EXPECT_EQ(machine.CurrentState(), reloads ? RangeState::Attacking : RangeState::Following);
        // Without reloading the enemy is already following and this event must change nothing;
        // with it, the event is what releases the attack.
        e.InvokeOnReloadFinished();
        w.Frames(1);
        EXPECT_EQ(machine.CurrentState(), RangeState::Following);
    }
}

TEST(EnemyStates, AStaticRedLaserStopsTheSniperTurning) {
    for (const bool redStatic : {true, false}) {
        SCOPED_TRACE(redStatic ? "red is static" : "red keeps tracking");
        EnemyBehaviourWorld w;
        EnemyStats stats = TestStats();
        stats.isRedStatic = redStatic;
        // Yellow ends at 0.5 s and red at 1.5 s, counted from the restart of the machine below.
        // The checks fall at 0.6, 1.1 and 1.6 s, so each is at least 0.1 s clear of a switch.
        stats.yellowAimingDuration = 0.5f;
        stats.redAimingDuration = 1.0f;
        auto& sniper = w.Spawn<SniperEnemyBehavior, SniperStateMachine>(EnemyType::Sniper, {0.0f, 0.0f, 6.0f}, stats, false,
                                                                        [&](Engine::GameObject& root, SniperEnemyBehavior& s) {
                                                                            auto& laser = w.runtime.CreateObject("Laser", &root.GetTransform());
                                                                            laser.AddComponent<Engine::MeshRenderer>("box", Engine::Color::White());
                                                                            s.laserTransform = &laser.GetTransform();
                                                                        });
        auto& machine = *sniper.GetGameObject().GetComponent<SniperStateMachine>();
        machine.StopMachine();
        machine.startState = SniperState::Aiming;
        machine.StartMachine();
        EXPECT_TRUE(sniper.IsLaserShown());
        w.Seconds(0.6f);  // red now
        const Vector3 facing = sniper.GetTransform().Forward();
        // Seen from z = 6, the player shifts sideways by atan(3 / 6), about 27 degrees. A tracking
        // sniper must have turned by more than 10 of them half a second later, a static one by
        // practically nothing.
        w.Player().GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
        w.Seconds(0.5f);
        const float turned = M::Angle(facing, sniper.GetTransform().Forward());
        if (redStatic) {
            EXPECT_LT(turned, 0.01f);
        } else {
            EXPECT_GT(turned, 10.0f);
        }
        EXPECT_EQ(machine.CurrentState(), SniperState::Aiming);
        w.Seconds(0.5f);
        EXPECT_EQ(machine.CurrentState(), SniperState::Attacking);
        // The laser goes with the aiming state: shown as soon as the machine starts there, gone
        // once the attack begins.
        EXPECT_FALSE(sniper.IsLaserShown());
    }
}

}  // namespace
}  // namespace Kelvarin::Strandfire::Testing
