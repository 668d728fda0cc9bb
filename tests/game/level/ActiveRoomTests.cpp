/*
 * Checks how the current room keeps its enemies, chests and exit gate. Some tests hand single
 * slots straight to ActiveRoom, while others let LevelController load a level and then work with
 * what the room holds. Both are reached through static calls, so each test first builds a
 * LevelFlowWorld and keeps it until the test ends. Results are read from probe enemies, event
 * counters, the log and the audio record, with game time advanced by hand through the world's
 * runtime.
 */
#include "game/level/ActiveRoom.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "game/level/ExitPointBehaviour.h"
#include "game/level/GateExitPointBehaviour.h"
#include "game/level/LevelController.h"
#include "game/level/RoomData.h"
#include "tests/game/level/LevelFlowFixture.h"

#include <gtest/gtest.h>

namespace Kelvarin::LevelSystem::Testing {
namespace {

using Engine::Vector3;

constexpr float Frame = 1.0f / 60.0f;

// Slots made here have Config usage and identity rotation, so a test states only what it cares
// about. The path is taken by value and moved into the slot, which lets callers pass a braced
// list.
EnemyEntityData Slot(Strandfire::EnemyType type, Vector3 position, std::vector<Vector3> path = {},
                     Vector3 scale = Vector3(1.0f)) {
    return EnemyEntityData(type, position, Engine::Math::Identity(), scale, false, std::move(path), EnemyUsage::Config);
}

TEST(ActiveRoom, AnEnemyWithAPatrolStartsHalfWayAlongItsFirstLegAtTheSlotsScale) {
    LevelFlowWorld world;
    // The start is the midpoint of the first two path points: (0,0,0) and (4,0,8) give (2,0,4).
    // The slot's own position (9,0,9) differs from that, so an enemy left at its slot fails the
    // check.
    ILevelEnemy* spawned = ActiveRoom::SpawnEnemy(
        Slot(Strandfire::EnemyType::Pistol, {9.0f, 0.0f, 9.0f}, {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 8.0f}, {9.0f, 0.0f, 9.0f}},
             Vector3(1.5f)),
        false, false, 3);
    auto* enemy = dynamic_cast<ProbeEnemy*>(spawned);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->GetTransform().Position(), Vector3(2.0f, 0.0f, 4.0f));
    EXPECT_EQ(enemy->GetTransform().LocalScale(), Vector3(1.5f));
    EXPECT_EQ(enemy->GetTransform().Parent(), &LevelController::LevelRoot()->GetTransform());
    EXPECT_EQ(enemy->Level, 3);
    EXPECT_EQ(enemy->Path.size(), 3u);
    // The second argument of SpawnEnemy decides whether the enemy is started at once: false leaves
    // the count at 0 here, true gives 1 for the enemy below.
    EXPECT_EQ(enemy->Initialisations, 0);

    // One path point is no leg: the enemy stays at its slot.
    auto* still = dynamic_cast<ProbeEnemy*>(
        ActiveRoom::SpawnEnemy(Slot(Strandfire::EnemyType::Pistol, {1.0f, 0.0f, 5.0f}, {{3.0f, 0.0f, 3.0f}}), true, false, 1));
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->GetTransform().Position(), Vector3(1.0f, 0.0f, 5.0f));
    EXPECT_EQ(still->Initialisations, 1);
}

TEST(ActiveRoom, EveryEndlessEnemyDropsExactlyTenCoinsAndSeesEverywhere) {
    LevelFlowWorld world;
    // The third argument selects the endless rules. They replace the enemy's own drops with one
    // coin entry, and level 7 does not change its amount of 10.
    auto* enemy = dynamic_cast<ProbeEnemy*>(ActiveRoom::SpawnEnemy(Slot(Strandfire::EnemyType::Rifle, {0, 0, 5}), false, true, 7));
    ASSERT_NE(enemy, nullptr);
    ASSERT_EQ(enemy->Drops.size(), 1u);
    EXPECT_TRUE(enemy->Drops[0].IsCoin());
    EXPECT_EQ(enemy->Drops[0].amount, 10);
    EXPECT_EQ(enemy->VisionRange, 10'000'000.0f);

    auto* campaign = dynamic_cast<ProbeEnemy*>(ActiveRoom::SpawnEnemy(Slot(Strandfire::EnemyType::Rifle, {0, 0, 5}), false, false, 1));
    ASSERT_NE(campaign, nullptr);
    EXPECT_EQ(campaign->Drops.size(), 2u);  // its own drops stay
    EXPECT_EQ(campaign->VisionRange, 0.0f);
}

TEST(ActiveRoom, DeadEnemiesStayListedUntilTheyAreCleared) {
    LevelFlowWorld world;
    EXPECT_TRUE(ActiveRoom::AreAllEnemiesDead());  // no enemies: clear

    auto spawn = [](float z) {
        return dynamic_cast<ProbeEnemy*>(ActiveRoom::SpawnEnemy(Slot(Strandfire::EnemyType::Pistol, {0, 0, z}), false, false, 1));
    };
    ProbeEnemy* a = spawn(1.0f);
    ProbeEnemy* b = spawn(2.0f);
    ProbeEnemy* c = spawn(3.0f);
    ASSERT_TRUE(a && b && c);
    ActiveRoom::ActivateEnemies();
    // The repeated call is the point of the check: activation does not remember who was started
    // before, so the count reaches 2.
    ActiveRoom::ActivateEnemies();
    EXPECT_EQ(a->Initialisations, 2);  // started again, not skipped

    // Death alone only changes what the queries answer. The room still counts three enemies, while
    // the alive list leaves out b and keeps the spawn order of a and c.
    b->Dead = true;
    EXPECT_FALSE(ActiveRoom::AreAllEnemiesDead());
    EXPECT_EQ(ActiveRoom::EnemiesCount(), 3);
    EXPECT_EQ(ActiveRoom::GetAliveEnemies(), (std::vector<ILevelEnemy*>{a, c}));

    // The counter is shared, so holding a copy lets the test read it after the room has let go of
    // the enemy.
    std::shared_ptr<int> bUnloads = b->UnloadCounter;
    ActiveRoom::ClearDeadEnemies();
    EXPECT_EQ(ActiveRoom::Enemies(), (std::vector<ILevelEnemy*>{a, c}));
    EXPECT_EQ(*bUnloads, 1);

    // An enemy the room does not hold is ignored.
    Engine::GameObject& stranger = Engine::GameObject::Create("Stranger");
    ProbeEnemy& outsider = stranger.AddComponent<ProbeEnemy>();
    ActiveRoom::ClearEnemy(outsider);
    EXPECT_EQ(outsider.Unloads, 0);
    EXPECT_EQ(ActiveRoom::EnemiesCount(), 2);

    std::shared_ptr<int> aUnloads = a->UnloadCounter;
    ActiveRoom::ClearEnemy(*a);
    EXPECT_EQ(*aUnloads, 1);
    EXPECT_EQ(ActiveRoom::Enemies(), (std::vector<ILevelEnemy*>{c}));

    // c is now the only listed enemy, and being dead it is enough to make the room clear without
    // being removed.
    c->Dead = true;
    EXPECT_TRUE(ActiveRoom::AreAllEnemiesDead());

    // An enemy whose object was destroyed by someone else counts as dead and drops out.
    ProbeEnemy* d = spawn(4.0f);
    ASSERT_NE(d, nullptr);
    world.runtime.Destroy(d->GetGameObject());
    // Flushing completes the destruction here, without running a frame.
    world.runtime.FlushDestroyed();
    EXPECT_TRUE(ActiveRoom::AreAllEnemiesDead());
    // The one entry left is c, which is dead but was never cleared; d has gone from the list.
    EXPECT_EQ(ActiveRoom::Enemies().size(), 1u);
}

TEST(ActiveRoom, ChestSlotsNotInUseOrOfAMissingKindPlaceNothing) {
    LevelFlowWorld world;
    // Later counts are taken relative to this one, so the test does not depend on the list
    // starting empty.
    const size_t before = ActiveRoom::Chests().size();
    ActiveRoom::SpawnChest(ChestEntityData(LevelChestType::Standart, {1, 0, 1}, Engine::Math::Identity(), Vector3(1.0f), true),
                           world.settings->GetChestData(LevelChestType::Standart));
    ASSERT_EQ(ActiveRoom::Chests().size(), before + 1);
    EXPECT_EQ(ActiveRoom::Chests().back()->GetTransform().Position(), Vector3(1, 0, 1));
    EXPECT_TRUE(ActiveRoom::Chests().back()->ActiveSelf());

    // The fixture settings have no Rewarded kind: reported by the settings, no chest.
    ActiveRoom::SpawnChest(ChestEntityData(LevelChestType::Rewarded, {2, 0, 2}, Engine::Math::Identity(), Vector3(1.0f), true),
                           world.settings->GetChestData(LevelChestType::Rewarded));
    EXPECT_EQ(ActiveRoom::Chests().size(), before + 1);
    EXPECT_TRUE(world.log.Contains("[Level]: Chest preset with type Rewarded is missing!"));

    // Through the room loader: one slot in use, one not.
    LevelController::LoadLevel(0, 0);
    // The chest placed by hand is still listed, so before + 1 and the one used slot of the loaded
    // room make before + 2.
    EXPECT_EQ(ActiveRoom::Chests().size(), before + 2);
}

TEST(ActiveRoom, TheGateOpensToThePlayerOnlyOnceAndOnlyWhileOpen) {
    LevelFlowWorld world;
    int exits = 0;
    LevelController::OnPlayerExitLevelEvent.Add([&] { ++exits; });
    LevelController::LoadLevel(0, 0);
    auto* gate = dynamic_cast<GateExitPointBehaviour*>(ActiveRoom::GetExitPointBehaviour());
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->GetTransform().Position(), LevelController::CurrentLevelData()->Rooms()[0].exitPoint);

    // The player stands in the gate before it opens: nothing.
    Engine::GameObject* player = LevelController::PlayerObject();
    player->GetTransform().SetPosition(gate->GetTransform().Position());
    // The gate reacts to contact found by the physics step, so frames have to run before the
    // absence of an exit means anything.
    world.runtime.RunFrames(5);
    EXPECT_EQ(exits, 0);

    // Something that is not the player does not use the gate.
    LevelFlowWorld::KillAll();
    // The player is moved out of the gate so that the crate is the only thing touching it when it
    // opens.
    player->GetTransform().SetPosition({0, 0, 2});
    Engine::GameObject& crate = Engine::GameObject::Create("Crate");
    crate.AddComponent<Engine::BoxCollider>();
    crate.GetTransform().SetPosition(gate->GetTransform().Position() + Vector3(0, 1, 0));
    // This opens the gate only because the enemies were killed above; with one alive the call
    // would leave it closed.
    LevelController::ActivateExit();
    world.runtime.RunFrames(5);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(gate->IsExitActivated());

    // Opened while the player stays inside: the exit is taken on the next physics step, once.
    LevelController::ActivateExit();
    player->GetTransform().SetPosition(gate->GetTransform().Position());
    world.runtime.RunFrames(5);
    // Five frames pass with one exit counted, so staying in contact does not repeat it. The room
    // index has moved from 0 to 1 as a result.
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(LevelController::CurrentRoomIndex(), 1);
}

TEST(ActiveRoom, OpeningTheGatePlaysItsSoundsAndSpreadsTheRing) {
    LevelFlowWorld world;
    LevelController::LoadLevel(0, 0);
    auto* gate = dynamic_cast<GateExitPointBehaviour*>(ActiveRoom::GetExitPointBehaviour());
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(gate->gates, nullptr);
    const Vector3 closed = gate->gates->LocalPosition();
    Engine::AudioSystem& audio = Engine::AudioSystem::Get(world.runtime);
    // Sounds recorded while the level was loading are dropped, so the counts below belong to the
    // opening alone.
    audio.ClearPlayRecord();

    LevelFlowWorld::KillAll();
    LevelController::ActivateExit();
    EXPECT_EQ(audio.PlayCount("complete"), 1);
    EXPECT_EQ(audio.PlayCount("door"), 0);
    // The door sound is delayed: it has not played right after the opening, and must have played
    // once 0.2 s later.
    world.runtime.RunGameSeconds(0.2f);
    EXPECT_EQ(audio.PlayCount("door"), 1);

    Engine::Transform* ring = nullptr;
    // The ring is found by name among the gate's children, because the test has no accessor for
    // it. It exists only while the effect runs.
    for (Engine::Transform* child : gate->GetTransform().Children()) {
        if (child->GetGameObject().Name() == "Exit Ring") ring = child;
    }
    ASSERT_NE(ring, nullptr);
    EXPECT_NEAR(ring->Position().y, GateExitPointBehaviour::RingHeight, 1e-5f);
    world.runtime.RunGameSeconds(0.8f);  // 1 s of 2: linear, half the diameter
    EXPECT_NEAR(ring->LocalScale().x, gate->size * 0.5f, 0.1f);
    // After 0.2 + 0.8 = 1 s the gates have already covered their whole offset, although the ring
    // is still growing.
    EXPECT_EQ(gate->gates->LocalPosition(), closed + gate->openOffset);
    // This brings the time to 2.2 s, past the ring's 2 s, and the extra frame gives its removal
    // time to take effect.
    world.runtime.RunGameSeconds(1.2f);
    world.runtime.RunFrames(1);
    for (Engine::Transform* child : gate->GetTransform().Children()) EXPECT_NE(child->GetGameObject().Name(), "Exit Ring");
}

}  // namespace
}  // namespace Kelvarin::LevelSystem::Testing
