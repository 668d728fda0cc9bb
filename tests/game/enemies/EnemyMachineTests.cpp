// The eight enemy machines, one transition table each: the enemy stands at a distance from the
// player (2: flee, attack and vision range; 5: attack and vision; 8: vision only; 12: none), with
// or without a wall in the line of sight, hit or not, with the player alive or dead, and with its
// attack finished or not; one frame later the machine must be in the table's state.
#include "game/enemies/CowboyEnemyBehavior.h"
#include "game/enemies/CowboyStateMachine.h"
#include "game/enemies/DemoEnemyBehavior.h"
#include "game/enemies/DemoStateMachine.h"
#include "game/enemies/GrenaderEnemyBehavior.h"
#include "game/enemies/GrenaderStateMachine.h"
#include "game/enemies/MeleeEnemyBehaviour.h"
#include "game/enemies/MeleeStateMachine.h"
#include "game/enemies/RangeEnemyBehaviour.h"
#include "game/enemies/RangeStateMachine.h"
#include "game/enemies/RifleEnemyBehavior.h"
#include "game/enemies/RifleStateMachine.h"
#include "game/enemies/ShotgunerEnemyBehavior.h"
#include "game/enemies/ShotgunnerStateMachine.h"
#include "game/enemies/SniperEnemyBehavior.h"
#include "game/enemies/SniperStateMachine.h"
#include "tests/game/enemies/EnemyBehaviourWorld.h"

#include <gtest/gtest.h>

namespace Kelvarin::Strandfire::Testing {
namespace {

using namespace Kelvarin::Enemy;

// Picked to fall between the limits in TestStats, which are 3 for fleeing, 7 for attacking and 9
// for seeing: 2 is inside all three, 5 inside the last two, 8 only inside the last and 12 outside.
// Each is at least 1 away from a limit, while a frame at the speed of 3.5 covers about 0.06, so
// walking can't change a row's case. Change these together with TestStats.
constexpr float Flee = 2.0f, Attack = 5.0f, Vision = 8.0f, Far = 12.0f;

// One line of a transition table. The states are plain ints because each machine has its own state
// enum, and one row type has to serve them all. The tables name the fields they set, and C++ wants
// those names in the order declared here, so moving a field breaks the tables.
struct Row {
    const char* name;
    int from;
    float distance;
    int expected;
    bool blocked = false;
    bool damaged = false;
    bool playerDead = false;
    bool finished = false;
    bool ignoreDamage = false;
    float seconds = 0.0f;        // game time to run instead of one frame
    // A negative distance means there is no second step, and `thenExpected` is read only when
    // there is one.
    float thenDistance = -1.0f;  // then the enemy moves there and one more frame runs
    int thenExpected = -1;
};

// Runs each row in a world of its own, so a wall, a pending attack or a moved enemy can't reach
// the next row. The row's state is forced on the machine, its conditions are set, time runs, and
// the state is compared. `B` is the behaviour and `M` the machine that drives it.
template <typename B, typename M>
void RunTable(EnemyType type, std::initializer_list<Row> rows) {
    for (const Row& row : rows) {
        // Adds the row's name to a failure, which would otherwise show only two state numbers.
        SCOPED_TRACE(row.name);
        EnemyBehaviourWorld w;
        const Engine::Vector3 at{0.0f, 0.0f, row.distance};
        // The wall goes halfway between the player at the origin and the enemy, for example at z =
        // 2.5 for a distance of 5.
        if (row.blocked) w.WallBetween(at);
        B& enemy = w.Spawn<B, M>(type, at);
        auto& machine = *enemy.GetGameObject().template GetComponent<M>();
        // Spawn has already initialised the enemy, so the machine is stopped before the starting
        // state is replaced and then started again. Without the restart the row would be judged
        // from whatever state the spawn had led to.
        machine.StopMachine();
        machine.startState = static_cast<decltype(machine.startState)>(row.from);
        machine.StartMachine();
        // These conditions are set once the machine stands in the row's state, so the frame run
        // below is what judges them.
        enemy.HasTakenDamage = row.damaged;
        EnemyController::IgnoreAttackAfterDamage = row.ignoreDamage;
        CharacterBehaviour::IsDead = row.playerDead;
        // Raises both events for every type, so a row needn't know whether the end of the attack
        // or of the reload is what its machine waits for. It has to follow StartMachine, because
        // it is the attack begun by the restart that ends.
        if (row.finished) {
            enemy.InvokeOnAttackFinished();
            enemy.InvokeOnReloadFinished();
        }
        // The time given replaces the single frame and is not added to it.
        if (row.seconds > 0.0f) {
            w.Seconds(row.seconds);
        } else {
            w.Frames(1);
        }
        EXPECT_EQ(static_cast<int>(machine.CurrentState()), row.expected);
        // Tells a new attack from an old one that is still marked as finished, since both show the
        // same state. The enemy is moved out of reach, where a finished attack would turn to
        // following, so staying in the attack proves that a new one is under way.
        if (row.thenDistance >= 0.0f) {
            enemy.GetTransform().SetPosition({0.0f, 0.0f, row.thenDistance});
            w.Frames(1);
            EXPECT_EQ(static_cast<int>(machine.CurrentState()), row.thenExpected) << "then";
        }
    }
}

TEST(EnemyMachines, RangeStateMachineFollowsItsTable) {
    // The numbers are the positions in this machine's state enum: patrol, follow, attack and flee.
    // RunTable casts them without a check, so a reordered enum needs new numbers here. They also
    // differ between machines, flee being 3 here and 4 for the sniper.
    constexpr int P = 0, Fo = 1, At = 2, Fl = 3;
    // At distance 2 the player is in attack range as well, yet the rows expect flight, so being
    // too close comes first. Flight doesn't end at the flee limit of 3 but beyond the attack limit
    // of 7: at 5 the enemy still flees, at 8 it follows. This gap keeps it from switching back and
    // forth around one distance. With the player dead a finished attack stays in its state even at
    // 8, where a living player would be followed.
    RunTable<RangeEnemyBehaviour, RangeStateMachine>(
        EnemyType::Pistol,
        {{.name = "patrol: nothing seen", .from = P, .distance = Far, .expected = P},
         {.name = "patrol: hit from beyond vision wakes it", .from = P, .distance = Far, .expected = Fo, .damaged = true},
         {.name = "patrol: hits ignored by the switch", .from = P, .distance = Far, .expected = P, .damaged = true,
          .ignoreDamage = true},
         {.name = "patrol: seen", .from = P, .distance = Vision, .expected = Fo},
         {.name = "patrol: in reach and sight", .from = P, .distance = Attack, .expected = At},
         {.name = "patrol: in reach behind a wall", .from = P, .distance = Attack, .expected = Fo, .blocked = true},
         {.name = "patrol: too close", .from = P, .distance = Flee, .expected = Fl},
         {.name = "follow: not yet in reach", .from = Fo, .distance = Vision, .expected = Fo},
         {.name = "follow: in reach", .from = Fo, .distance = Attack, .expected = At},
         {.name = "follow: in reach behind a wall", .from = Fo, .distance = Attack, .expected = Fo, .blocked = true},
         {.name = "follow: too close", .from = Fo, .distance = Flee, .expected = Fl},
         {.name = "flee: still in reach", .from = Fl, .distance = Attack, .expected = Fl},
         {.name = "flee: out of reach", .from = Fl, .distance = Vision, .expected = Fo},
         {.name = "attack: not finished", .from = At, .distance = Vision, .expected = At},
         {.name = "attack: finished, again (a new attack)", .from = At, .distance = Attack, .expected = At, .finished = true,
          .thenDistance = Vision, .thenExpected = At},
         {.name = "attack: finished, player dead", .from = At, .distance = Vision, .expected = At, .playerDead = true,
          .finished = true},
         {.name = "attack: finished, too close", .from = At, .distance = Flee, .expected = Fl, .finished = true},
         {.name = "attack: finished, out of reach", .from = At, .distance = Vision, .expected = Fo, .finished = true},
         {.name = "attack: finished, behind a wall", .from = At, .distance = Attack, .expected = Fo, .blocked = true,
          .finished = true}});
}

// The rifleman and the cowboy share a table: no sight needed from patrol or for the next attack.
template <typename B, typename M>
void RunRifleTable(EnemyType type) {
    constexpr int P = 0, Fo = 1, At = 2, Fl = 3;
    // Sight still counts while following: at distance 5 behind a wall a follower goes on
    // following, but an enemy on patrol at the same spot attacks at once. The row for a finished
    // attack behind the wall makes the second step too, so it shows that the repeat is a new
    // attack and not the old one left standing.
    RunTable<B, M>(
        type, {{.name = "patrol: nothing seen", .from = P, .distance = Far, .expected = P},
               {.name = "patrol: hit", .from = P, .distance = Far, .expected = Fo, .damaged = true},
               {.name = "patrol: seen", .from = P, .distance = Vision, .expected = Fo},
               {.name = "patrol: in reach behind a wall", .from = P, .distance = Attack, .expected = At, .blocked = true},
               {.name = "patrol: too close", .from = P, .distance = Flee, .expected = Fl},
               {.name = "follow: in reach", .from = Fo, .distance = Attack, .expected = At},
               {.name = "follow: in reach behind a wall", .from = Fo, .distance = Attack, .expected = Fo, .blocked = true},
               {.name = "follow: too close", .from = Fo, .distance = Flee, .expected = Fl},
               {.name = "flee: out of reach", .from = Fl, .distance = Vision, .expected = Fo},
               {.name = "flee: in reach", .from = Fl, .distance = Attack, .expected = Fl},
               {.name = "attack: not finished", .from = At, .distance = Vision, .expected = At},
               {.name = "attack: finished behind a wall, again", .from = At, .distance = Attack, .expected = At,
                .blocked = true, .finished = true, .thenDistance = Vision, .thenExpected = At},
               {.name = "attack: finished, player dead", .from = At, .distance = Vision, .expected = At,
                .playerDead = true, .finished = true},
               {.name = "attack: finished, too close", .from = At, .distance = Flee, .expected = Fl, .finished = true},
               {.name = "attack: finished, out of reach", .from = At, .distance = Vision, .expected = Fo,
                .finished = true}});
}

TEST(EnemyMachines, RifleStateMachineFollowsItsTable) {
    RunRifleTable<RifleEnemyBehavior, RifleStateMachine>(EnemyType::Rifle);
}

TEST(EnemyMachines, CowboyStateMachineFollowsItsTable) {
    RunRifleTable<CowboyEnemyBehavior, CowboyStateMachine>(EnemyType::Cowboy);
}

TEST(EnemyMachines, GrenaderStateMachineFollowsItsTable) {
    constexpr int P = 0, Fo = 1, At = 2, Fl = 3;
    // No row here lets a wall hold back an attack, unlike the pistol's table, where it does so
    // from patrol, from following and after an attack. What does hold it back is a dead player: at
    // distance 5 a follower then keeps following.
    RunTable<GrenaderEnemyBehavior, GrenaderStateMachine>(
        EnemyType::Grenader,
        {{.name = "patrol: nothing seen", .from = P, .distance = Far, .expected = P},
         {.name = "patrol: seen", .from = P, .distance = Vision, .expected = Fo},
         {.name = "patrol: in reach behind a wall", .from = P, .distance = Attack, .expected = At, .blocked = true},
         {.name = "patrol: too close", .from = P, .distance = Flee, .expected = Fl},
         {.name = "follow: in reach behind a wall (lobs over it)", .from = Fo, .distance = Attack, .expected = At,
          .blocked = true},
         {.name = "follow: in reach, player dead", .from = Fo, .distance = Attack, .expected = Fo, .playerDead = true},
         {.name = "follow: too close", .from = Fo, .distance = Flee, .expected = Fl},
         {.name = "flee: out of reach", .from = Fl, .distance = Vision, .expected = Fo},
         {.name = "attack: not finished", .from = At, .distance = Vision, .expected = At},
         {.name = "attack: finished, again", .from = At, .distance = Attack, .expected = At, .finished = true,
          .thenDistance = Vision, .thenExpected = At},
         {.name = "attack: finished, player dead", .from = At, .distance = Vision, .expected = At, .playerDead = true,
          .finished = true},
         {.name = "attack: finished, too close", .from = At, .distance = Flee, .expected = Fl, .finished = true},
         {.name = "attack: finished, out of reach", .from = At, .distance = Vision, .expected = Fo, .finished = true}});
}

TEST(EnemyMachines, SniperStateMachineAimsBeforeEveryShot) {
    // Aiming is a state of its own at 3, which moves flee to 4.
    constexpr int P = 0, Fo = 1, At = 2, Ai = 3, Fl = 4;
    // Attacks are reached through the aim, from patrol, from following and after a finished
    // attack. The aim lasts for the yellow and the red time of TestStats, 0.5 + 0.3 = 0.8 seconds,
    // so at 0.7 the machine still aims and at 0.85 it has just begun the attack. The second time
    // must stay close to 0.8, or the attack itself might be over before the state is read. That
    // row stands at distance 8, beyond the attack limit of 7, to show that an aim once begun is
    // carried through.
    RunTable<SniperEnemyBehavior, SniperStateMachine>(
        EnemyType::Sniper,
        {{.name = "patrol: nothing seen", .from = P, .distance = Far, .expected = P},
         {.name = "patrol: seen", .from = P, .distance = Vision, .expected = Fo},
         {.name = "patrol: in reach behind a wall", .from = P, .distance = Attack, .expected = Ai, .blocked = true},
         {.name = "patrol: too close", .from = P, .distance = Flee, .expected = Fl},
         {.name = "follow: in reach", .from = Fo, .distance = Attack, .expected = Ai},
         {.name = "follow: in reach behind a wall", .from = Fo, .distance = Attack, .expected = Fo, .blocked = true},
         {.name = "follow: too close", .from = Fo, .distance = Flee, .expected = Fl},
         {.name = "flee: out of reach", .from = Fl, .distance = Vision, .expected = Fo},
         {.name = "aim: yellow and red not over", .from = Ai, .distance = Attack, .expected = Ai, .seconds = 0.7f},
         {.name = "aim: over, even out of reach", .from = Ai, .distance = Vision, .expected = At, .seconds = 0.85f},
         {.name = "attack: finished, again through the aim", .from = At, .distance = Attack, .expected = Ai,
          .blocked = true, .finished = true},
         {.name = "attack: finished, player dead", .from = At, .distance = Attack, .expected = At, .playerDead = true,
          .finished = true},
         {.name = "attack: finished, too close", .from = At, .distance = Flee, .expected = Fl, .finished = true},
         {.name = "attack: finished, out of reach", .from = At, .distance = Vision, .expected = Fo, .finished = true}});
}

TEST(EnemyMachines, ShotgunnerStateMachineNeverFlees) {
    constexpr int P = 0, Fo = 1, At = 2;
    // TestStats gives this enemy a flee distance of 3 like the others, so the rows at distance 2
    // show that the machine takes no notice of it. A wall counts both before the first attack and
    // before the next one, and sends the enemy to follow.
    RunTable<ShotgunerEnemyBehavior, ShotgunnerStateMachine>(
        EnemyType::Shotguner,
        {{.name = "patrol: nothing seen", .from = P, .distance = Far, .expected = P},
         {.name = "patrol: seen", .from = P, .distance = Vision, .expected = Fo},
         {.name = "patrol: close and in sight", .from = P, .distance = Flee, .expected = At},
         {.name = "patrol: in reach behind a wall", .from = P, .distance = Attack, .expected = Fo, .blocked = true},
         {.name = "follow: in reach behind a wall", .from = Fo, .distance = Attack, .expected = Fo, .blocked = true},
         {.name = "follow: in reach", .from = Fo, .distance = Attack, .expected = At},
         {.name = "attack: finished, again", .from = At, .distance = Flee, .expected = At, .finished = true,
          .thenDistance = Vision, .thenExpected = At},
         {.name = "attack: finished, behind a wall", .from = At, .distance = Attack, .expected = Fo, .blocked = true,
          .finished = true},
         {.name = "attack: finished, player dead", .from = At, .distance = Attack, .expected = At, .playerDead = true,
          .finished = true}});
}

TEST(EnemyMachines, DemoStateMachineRunsUpAndNeverLeavesItsAttack) {
    constexpr int P = 0, Fo = 1, At = 2;
    // The attack is final: even finished and at distance 12, beyond every limit, it doesn't go
    // back to following or patrol. The way in depends on the state before it. From patrol being in
    // reach is enough, even behind a wall, while a follower also needs a clear line and a living
    // player.
    RunTable<DemoEnemyBehavior, DemoStateMachine>(
        EnemyType::Demo,
        {{.name = "patrol: nothing seen", .from = P, .distance = Far, .expected = P},
         {.name = "patrol: seen", .from = P, .distance = Vision, .expected = Fo},
         {.name = "patrol: hit", .from = P, .distance = Far, .expected = Fo, .damaged = true},
         {.name = "patrol: in reach behind a wall", .from = P, .distance = Attack, .expected = At, .blocked = true},
         {.name = "follow: in reach", .from = Fo, .distance = Attack, .expected = At},
         {.name = "follow: in reach behind a wall", .from = Fo, .distance = Attack, .expected = Fo, .blocked = true},
         {.name = "follow: in reach, player dead", .from = Fo, .distance = Attack, .expected = Fo, .playerDead = true},
         {.name = "attack: finished and far", .from = At, .distance = Far, .expected = At, .finished = true}});
}

TEST(EnemyMachines, MeleeStateMachineWakesOnceAndChasesForGood) {
    // There is no follow state in this table, so the attack is number 1 and not 2 as in the
    // others.
    constexpr int P = 0, At = 1;
    // Noticing the player is enough to attack: at distance 8 the enemy is outside its attack limit
    // of 7 but inside its vision of 9. A hit from 12 does the same unless the switch that ignores
    // damage is on. The last row shows that neither distance nor a finished attack brings it back
    // to patrol.
    RunTable<MeleeEnemyBehaviour, MeleeStateMachine>(
        EnemyType::BatMelee,
        {{.name = "patrol: nothing seen", .from = P, .distance = Far, .expected = P},
         {.name = "patrol: seen", .from = P, .distance = Vision, .expected = At},
         {.name = "patrol: hit", .from = P, .distance = Far, .expected = At, .damaged = true},
         {.name = "patrol: hit, switch on", .from = P, .distance = Far, .expected = P, .damaged = true,
          .ignoreDamage = true},
         {.name = "attack: far and finished", .from = At, .distance = Far, .expected = At, .finished = true}});
}

TEST(EnemyMachines, DemoLightsItsFuseWhenItNoticesThePlayer) {
    EnemyBehaviourWorld w;
    Engine::GameObject* fuse = nullptr;
    auto& demo = w.Spawn<DemoEnemyBehavior, DemoStateMachine>(
        EnemyType::Demo, {0.0f, 0.0f, Far}, TestStats(), false, [&](Engine::GameObject& root, DemoEnemyBehavior& d) {
            // Spawn calls this while the root is still inactive, so the behaviour has its fuse
            // before it wakes.
            fuse = &w.runtime.CreateObject("Fuse", &root.GetTransform());
            d.fuseObj = fuse;
        });
    // At distance 12 the player is beyond the vision of 9, so the fuse must stay unlit while the
    // machine patrols.
    w.Frames(2);
    EXPECT_FALSE(demo.IsFuseLit());
    // Distance 8 is inside the vision of 9 but outside the attack limit of 7, so the fuse lights
    // on noticing the player and doesn't wait for the attack.
    demo.GetTransform().SetPosition({0.0f, 0.0f, Vision});
    w.Frames(1);
    EXPECT_TRUE(demo.IsFuseLit());
}

}  // namespace
}  // namespace Kelvarin::Strandfire::Testing
