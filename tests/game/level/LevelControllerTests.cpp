/*
 * Drives the life of a level through the static LevelController interface: picking a save,
 * loading, starting play, walking through exits, reloading and unloading. A LevelFlowWorld in each
 * test supplies a character, enemies and hooks that record the calls they get, and lets the test
 * advance frames. The usual order is LoadLevel, OnGameStarted, a little over one game second, then
 * WaitForNavMesh; enemies are initialised once the mesh is ready. To leave a room, a test kills
 * its enemies, calls ActivateExit and enters the gate, in that order.
 */
#include "game/level/LevelController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshSurface.h"
#include "game/level/ActiveRoom.h"
#include "game/level/ExitPointBehaviour.h"
#include "game/level/GateExitPointBehaviour.h"
#include "game/level/LevelData.h"
#include "game/level/LevelsDatabase.h"
#include "game/level/NavMeshController.h"
#include "game/level/WorldData.h"
#include "tests/game/level/LevelFlowFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace Kelvarin::LevelSystem::Testing {
namespace {

using Engine::Vector3;

constexpr float Frame = 1.0f / 60.0f;

// Enters the open gate as the player's trigger contact would.
void WalkThroughExit() {
    // A failed ASSERT returns from this helper only; the calling test carries on after it.
    ExitPointBehaviour* gate = ActiveRoom::GetExitPointBehaviour();
    ASSERT_NE(gate, nullptr);
    // Fails when ActivateExit was not called or was refused, so a mistake in the order shows up
    // here and not in a later room count.
    ASSERT_TRUE(gate->IsExitActivated());
    gate->OnPlayerEnteredExit();
}

TEST(LevelController, InitialiseBuildsTheRootWithTheBackWallAndPicksTheSavedLevel) {
    LevelFlowWorld world;
    Engine::GameObject* root = LevelController::LevelRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "[LEVEL]");
    EXPECT_EQ(root->GetTransform().Position(), Vector3(0.0f));
    ASSERT_NE(LevelController::BackWallCollider(), nullptr);
    EXPECT_EQ(LevelController::BackWallCollider()->GetTransform().Parent(), &root->GetTransform());
    // Without a loaded room the wall is parked far behind the origin; each room then moves it to
    // its own spawn point.
    EXPECT_EQ(LevelController::BackWallCollider()->GetTransform().Position(), Vector3(0.0f, 0.0f, -1000.0f));
    ASSERT_NE(NavMeshController::NavMeshSurface(), nullptr);
    EXPECT_EQ(&NavMeshController::NavMeshSurface()->GetGameObject(), root);
    EXPECT_EQ(ActiveRoom::LevelObject(), root);
    ASSERT_NE(LevelController::PlayerObject(), nullptr);
    EXPECT_EQ(LevelController::PlayerObject()->Name(), "[CHARACTER]");
    // No save system in this test: a stand-in record at the first level, and one clear error.
    EXPECT_TRUE(world.log.ContainsSubstring("No \"level\" save record"));
    // The level data is already picked although nothing is loaded yet, and it is the database's
    // own object, hence the comparison of addresses.
    EXPECT_EQ(LevelController::CurrentLevelData(), &LevelController::GetLevelsDatabase()->Worlds()[0]->levels[0]);
}

TEST(LevelController, ThePedestalStandsOnlyOffTheVeryFirstLevel) {
    struct Case {
        int world, level;
        bool pedestal;
    };
    // Raising either index alone is enough to bring the pedestal: 0-1 has the first world but not
    // the first level, 1-0 the reverse.
    for (const Case c : {Case{0, 0, false}, Case{0, 1, true}, Case{1, 0, true}}) {
        SCOPED_TRACE(testing::Message() << "save at " << c.world << "-" << c.level);
        // A new world for each case, so that counts such as Placements and AgentDisables start
        // from zero.
        LevelFlowWorld world;
        // Must come before LoadCurrentLevel, which takes its world and level from the save.
        world.SetSave(c.world, c.level);
        LevelController::LoadCurrentLevel();
        ASSERT_TRUE(LevelController::IsLevelLoaded());
        const RoomData& room0 = LevelController::CurrentLevelData()->Rooms()[0];
        ProbeCharacter& character = world.Character();
        if (!c.pedestal) {
            EXPECT_EQ(LevelController::PedestalObject(), nullptr);
            // Without a pedestal the player goes straight to the spawn point and the agent is
            // never switched off.
            EXPECT_EQ(character.AgentDisables, 0);
            EXPECT_EQ(LevelController::PlayerObject()->GetTransform().Position(), room0.spawnPoint);
            continue;
        }
        Engine::GameObject* pedestal = LevelController::PedestalObject();
        ASSERT_NE(pedestal, nullptr);
        EXPECT_EQ(pedestal->GetTransform().Position(), world.settings->PedestalPosition());
        // The controller knows only the general pedestal type; the cast reaches the probe with its
        // counter and gives null if another behaviour was created.
        auto* probe = dynamic_cast<ProbePedestal*>(LevelController::PedestalBehavior());
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->Placements, 1);
        EXPECT_EQ(character.AgentDisables, 1);
        EXPECT_EQ(LevelController::PlayerObject()->GetTransform().Position(),
                  world.settings->PedestalPosition() + Vector3(0.0f, 0.5f, 0.0f));

        // Play starts in the room and the pedestal goes.
        const Engine::Ref<Engine::GameObject> pedestalRef(*pedestal);
        // The player is moved within this call, so the position is checked before a frame runs.
        // The reference was taken beforehand because the raw pointer can't tell whether its object
        // still exists.
        LevelController::OnGameStarted(false);
        EXPECT_EQ(LevelController::PlayerObject()->GetTransform().Position(), room0.spawnPoint);
        // The pedestal is looked for again only after a frame. The reference checks the object
        // itself, as the controller could forget a pedestal that still stood in the scene.
        world.runtime.Frame(Frame);
        EXPECT_EQ(LevelController::PedestalObject(), nullptr);
        EXPECT_FALSE(pedestalRef);
    }
}

TEST(LevelController, RoomsChainThroughExitsAndOnlyRoomZeroRefillsHealth) {
    LevelFlowWorld world;
    int roomsLeftEvents = 0;
    int completed = 0;
    std::vector<int> roomsLoaded;
    LevelController::OnPlayerExitLevelEvent.Add([&] { ++roomsLeftEvents; });
    LevelController::OnLevelCompletedEvent.Add([&] { ++completed; });
    LevelController::OnRoomLoadedEvent.Add([&](int room) { roomsLoaded.push_back(room); });

    LevelController::LoadLevel(0, 0);
    LevelController::OnGameStarted(false);
    // Gameplay starts one game second after the play button, so 1.1 seconds lands just past it.
    world.runtime.RunGameSeconds(1.1f);
    ASSERT_TRUE(world.WaitForNavMesh());
    ProbeCharacter& character = world.Character();
    const auto& rooms = LevelController::CurrentLevelData()->Rooms();
    ASSERT_EQ(rooms.size(), 3u);

    for (int room = 0; room < 3; ++room) {
        SCOPED_TRACE(testing::Message() << "room " << room);
        EXPECT_EQ(LevelController::CurrentRoomIndex(), room);
        // True for rooms 0 and 1, false for room 2, the last of three.
        EXPECT_EQ(LevelController::DoesNextRoomExist(), room < 2);
        EXPECT_EQ(character.Positions.back(), rooms[static_cast<size_t>(room)].spawnPoint);
        EXPECT_EQ(LevelController::BackWallCollider()->GetTransform().Position(),
                  rooms[static_cast<size_t>(room)].spawnPoint);
        // The kills must come first: ActivateExit leaves the gate shut while an enemy lives, and
        // WalkThroughExit would then fail.
        world.KillAll();
        LevelController::ActivateExit();
        WalkThroughExit();
        // The last exit completes the level and loads no further room, so there is no new mesh to
        // wait for.
        if (room < 2) {
            ASSERT_TRUE(world.WaitForNavMesh());
        }
    }

    // One entry per room entered; true asks for the health refill, which only room 0 does.
    EXPECT_EQ(character.Reloads, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(roomsLoaded, (std::vector<int>{0, 1, 2}));
    // Leaving the last room raises this event as well, so three exits stand against a single
    // completion.
    EXPECT_EQ(roomsLeftEvents, 3);
    EXPECT_EQ(character.ExitWalks, 3);
    EXPECT_EQ(completed, 1);
    // Two room changes behind the curtain; the last room completes without it.
    EXPECT_EQ(world.Hooks.CurtainHides, 2);
    EXPECT_EQ(world.Hooks.CurtainReveals, 2);
    // Each exit reports the index of the room that comes next, so the last one reports 3 although
    // the rooms end at index 2.
    EXPECT_EQ(world.Hooks.RoomsReached, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(world.Vibrations, 3);
    EXPECT_EQ(character.SpeedBeiLv, 1.0f);
    EXPECT_EQ(character.HealthBeiLv, 1.0f);
}

TEST(LevelController, ARoomChangeResumesPlayOnlyOnceTheCurtainIsClosedAndTheNewMeshIsReady) {
    LevelFlowWorld world;
    // Keeps the curtain from finishing until Release is called, which makes the moment between
    // leaving a room and loading the next one observable.
    world.Hooks.HoldCurtain = true;
    LevelController::LoadLevel(0, 0);
    LevelController::OnGameStarted(true);
    world.runtime.RunGameSeconds(1.1f);
    ASSERT_TRUE(world.WaitForNavMesh());
    ProbeCharacter& character = world.Character();

    world.KillAll();
    LevelController::ActivateExit();
    WalkThroughExit();
    // Still room 0's objects while the curtain slides in.
    EXPECT_EQ(LevelController::CurrentRoomIndex(), 1);
    // The index has already moved on to 1, but the two enemies still belong to room 0; code that
    // runs in this gap can't assume that index and objects match.
    EXPECT_EQ(ActiveRoom::EnemiesCount(), 2);
    EXPECT_FALSE(character.Active);

    world.Hooks.Release();
    // Room 1 has one designer enemy, so the count falling from 2 to 1 shows that the objects were
    // swapped.
    ASSERT_EQ(ActiveRoom::EnemiesCount(), 1);
    ProbeEnemy* enemy = LevelFlowWorld::Enemies()[0];
    // The curtain alone isn't enough: the enemy exists but stays uninitialised until the mesh of
    // the new room is built.
    EXPECT_FALSE(NavMeshController::IsNavMeshCalculated());
    EXPECT_EQ(enemy->Initialisations, 0);
    // Room 0 has already activated the character, so the check below compares against this count
    // instead of a fixed number.
    const int activations = character.Activations;

    ASSERT_TRUE(world.WaitForNavMesh());
    EXPECT_EQ(enemy->Initialisations, 1);
    EXPECT_EQ(character.Activations, activations + 1);
    EXPECT_TRUE(character.Active);
}

TEST(LevelController, TheExitOpensOnlyWhenTheRoomIsClearAndNeverInAnEndlessLevel) {
    LevelFlowWorld world;
    LevelController::LoadLevel(0, 0);
    auto* gate = dynamic_cast<GateExitPointBehaviour*>(ActiveRoom::GetExitPointBehaviour());
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->CurrentState(), GateExitPointBehaviour::IdleState);

    // One of two enemies dead: closed.
    LevelFlowWorld::Enemies()[0]->Dead = true;
    // A refused call has no effect that needs undoing: the same call works later, once the room is
    // clear.
    LevelController::ActivateExit();
    EXPECT_FALSE(gate->IsExitActivated());

    // The tutorial's manual activation only changes who calls ActivateExit; LoadRoom clears it.
    LevelController::EnableManualExitActivation();
    EXPECT_TRUE(LevelController::IsManualExitActivation());

    // The endless flag outranks a clear room: with every enemy dead the gate still stays shut.
    LevelController::SetWuJinLevel(true);
    world.KillAll();
    LevelController::ActivateExit();
    EXPECT_FALSE(gate->IsExitActivated());

    // Only the flag changes between the refused call and this one, which proves that the flag
    // alone held the gate.
    LevelController::SetWuJinLevel(false);
    LevelController::ActivateExit();
    EXPECT_TRUE(gate->IsExitActivated());
    EXPECT_EQ(gate->CurrentState(), GateExitPointBehaviour::OpenState);
    // ActivateExit ran three times, but the two refused calls neither log nor vibrate.
    EXPECT_EQ(world.log.Count("OnExitActivated~~~~~~"), 1);
    EXPECT_EQ(world.Vibrations, 1);

    WalkThroughExit();
    EXPECT_FALSE(LevelController::IsManualExitActivation());
}

TEST(LevelController, WithoutEnemiesARoomCountsAsClearSoTheDeveloperCanOpenItsExit) {
    // Leaves the enemy factory out, so the slots of the room produce no objects at all.
    LevelFlowWorld world(/*withEnemies=*/false);
    LevelController::LoadLevel(0, 0);
    EXPECT_EQ(ActiveRoom::EnemiesCount(), 0);
    EXPECT_TRUE(world.log.Contains("[Active Room] No enemy factory is installed: enemy slots stay empty"));
    // Nothing opens the exit by itself.
    EXPECT_FALSE(ActiveRoom::GetExitPointBehaviour()->IsExitActivated());
    // A room without enemies passes the same test as one whose enemies are dead, but the call
    // still has to be made by someone.
    LevelController::ActivateExit();
    EXPECT_TRUE(ActiveRoom::GetExitPointBehaviour()->IsExitActivated());
}

TEST(LevelController, TheDeveloperExitTakesOnlyTheExitOfAClearRoom) {
    LevelFlowWorld world;
    int completed = 0;
    LevelController::OnLevelCompletedEvent.Add([&] { ++completed; });
    // The return value tells whether the exit was taken; a refusal leaves the room index where it
    // was.
    EXPECT_FALSE(LevelController::ExitRoomDev());  // no level
    LevelController::LoadLevel(0, 0);
    EXPECT_FALSE(LevelController::ExitRoomDev());  // enemies alive
    EXPECT_EQ(LevelController::CurrentRoomIndex(), 0);
    // Unlike the walk through the gate, this opens and takes the exit in one call, and here it
    // works without waiting for the mesh between rooms. The third pass completes the level.
    for (int room = 0; room < 3; ++room) {
        LevelFlowWorld::KillAll();
        EXPECT_TRUE(LevelController::ExitRoomDev());
    }
    EXPECT_EQ(completed, 1);
}

TEST(LevelController, CurrentAreaTextNamesTheOneBasedWorldAndLevel) {
    struct Case {
        int world, level;
        const char* text;
    };
    LevelFlowWorld world;
    for (const Case c : {Case{0, 2, "LEVEL 1-3"}, Case{1, 0, "LEVEL 2-1"}, Case{0, 9, "LEVEL 1-10"},
                         // Widened before the +1: no stored index overflows the caption.
                         Case{2147483647, 2147483647, "LEVEL 2147483648-2147483648"}}) {
        // Sets the two indices without loading anything, so even values far past the last world
        // can be tried.
        ActiveRoom::SetLevelData(c.world, c.level);
        EXPECT_EQ(LevelController::GetCurrentAreaText(), c.text);
    }
}

TEST(LevelController, DecreasingTheLevelNeverGoesBeforeTheFirstLevel) {
    struct Case {
        int world, level, expectedWorld, expectedLevel;
    };
    LevelFlowWorld world;
    // Within a world the level drops by one, 0-3 to 0-2. From the first level of a world the save
    // goes to the first level of the world before, not its last: 2-0 becomes 1-0. At 0-0 it stays
    // put.
    for (const Case c : {Case{0, 0, 0, 0}, Case{0, 3, 0, 2}, Case{1, 0, 0, 0}, Case{2, 0, 1, 0}, Case{1, 5, 1, 4}}) {
        world.SetSave(c.world, c.level);
        LevelController::PrevLevelDev();
        EXPECT_EQ(LevelController::GetLevelSave()->WorldIndex, c.expectedWorld) << c.world << "-" << c.level;
        EXPECT_EQ(LevelController::GetLevelSave()->LevelIndex, c.expectedLevel) << c.world << "-" << c.level;
    }
    // One report per call, including the first case, where the save had nowhere to go.
    EXPECT_EQ(world.Hooks.CompleteClosed, 5);
}

TEST(LevelController, AWorldIndexPastTheLastWorldWrapsToTheFirst) {
    LevelFlowWorld world;
    // With two campaign worlds the valid indices are 0 and 1, so 2 is the first one to wrap.
    LevelController::LoadLevel(2, 0);
    const auto& worlds = LevelController::GetLevelsDatabase()->Worlds();
    EXPECT_EQ(LevelController::CurrentLevelData(), &worlds[0]->levels[0]);
    EXPECT_EQ(LevelController::ActiveWorldData(), worlds[0].get());
    // Only the lookup wraps. The stored index stays 2, so the caption goes on counting upwards
    // instead of starting again at world 1.
    EXPECT_EQ(ActiveRoom::CurrentWorldIndex(), 2);
}

TEST(LevelController, TheSameWorldKeepsItsScenePoolsAndAnotherWorldReplacesThem) {
    LevelFlowWorld world;
    const auto& worlds = LevelController::GetLevelsDatabase()->Worlds();
    LevelController::LoadLevel(0, 0);
    Engine::ObjectPool* floors = worlds[0]->items[0].Pool();
    ASSERT_NE(floors, nullptr);
    // Needed before each further load, because LoadLevel does nothing while a level is loaded.
    LevelController::UnloadLevel();
    LevelController::LoadLevel(0, 1);
    EXPECT_EQ(worlds[0]->items[0].Pool(), floors);
    EXPECT_EQ(floors->Size(), 1);  // the floor came back from the pool, no second one was made

    LevelController::UnloadLevel();
    LevelController::LoadLevel(1, 0);
    // The first world has let go of its pool, so the floors pointer from above must not be used
    // from here on.
    EXPECT_EQ(worlds[0]->items[0].Pool(), nullptr);
    EXPECT_NE(worlds[1]->items[0].Pool(), nullptr);
}

TEST(LevelController, AnUnknownSceneryHashIsLoggedAndSkipped) {
    LevelFlowWorld world;
    LevelController::LoadLevel(0, 1);
    EXPECT_TRUE(world.log.Contains("[Level Controller] Not found item with hash: 999 for the world: World_A"));
    // The bad hash costs only its own item; the rest of the room's scenery is still placed.
    EXPECT_EQ(ActiveRoom::ActiveObjectsCount(), 1);
}

TEST(LevelController, LoadingWhileALevelIsLoadedAndUnloadingWithoutOneDoNothing) {
    LevelFlowWorld world;
    // Neither call may need a level: this one and the reload below run before anything has been
    // loaded.
    LevelController::UnloadLevel();
    LevelController::ReloadRoom();
    EXPECT_FALSE(LevelController::IsLevelLoaded());

    LevelController::LoadLevel(0, 0);
    LevelData* first = LevelController::CurrentLevelData();
    // Ignored because 0-0 is still loaded. The hook counts of 1 show that the refused call stops
    // before it clears buffs or reports readiness a second time.
    LevelController::LoadLevel(1, 0);
    EXPECT_EQ(LevelController::CurrentLevelData(), first);
    EXPECT_EQ(world.Hooks.BuffClears, 1);
    EXPECT_EQ(world.Hooks.LoadingReady, 1);
}

TEST(LevelController, UnloadingTheLevelClearsEverythingTheRoomPlaced) {
    LevelFlowWorld world;
    LevelController::LoadLevel(0, 0);
    Engine::GameObject* root = LevelController::LevelRoot();
    // Scenery (floor, pillar) and one chest from pools; two designer enemies; the gate.
    ASSERT_EQ(ActiveRoom::ActiveObjectsCount(), 3);
    ASSERT_EQ(ActiveRoom::Chests().size(), 1u);
    ASSERT_EQ(ActiveRoom::EnemiesCount(), 2);
    std::vector<Engine::Ref<Engine::GameObject>> pooled;
    // Collects the pooled objects by exclusion: whatever hangs under the root and is not the gate,
    // an enemy or the back wall. That leaves floor, pillar and chest. It has to happen before
    // unloading, which takes them off the root.
    for (Engine::Transform* child : root->GetTransform().Children()) {
        if (child->GetGameObject().GetComponent<ExitPointBehaviour>() == nullptr &&
            child->GetGameObject().GetComponent<ProbeEnemy>() == nullptr && &child->GetGameObject() != LevelController::BackWallCollider()) {
            pooled.emplace_back(child->GetGameObject());
        }
    }
    ASSERT_EQ(pooled.size(), 3u);
    // Shares ownership of the counter, so it can still be read after the enemy has been unloaded.
    std::shared_ptr<int> enemyUnloads = LevelFlowWorld::Enemies()[0]->UnloadCounter;
    Engine::Ref<ExitPointBehaviour> gate(ActiveRoom::GetExitPointBehaviour());

    LevelController::UnloadLevel();
    // Gives the destruction of objects a frame to take effect before the references are checked.
    world.runtime.Frame(Frame);

    EXPECT_FALSE(LevelController::IsLevelLoaded());
    EXPECT_EQ(LevelController::LoadedLevel(), nullptr);
    EXPECT_EQ(ActiveRoom::ActiveObjectsCount(), 0);
    EXPECT_EQ(ActiveRoom::EnemiesCount(), 0);
    EXPECT_TRUE(ActiveRoom::Chests().empty());
    EXPECT_EQ(ActiveRoom::GetExitPointBehaviour(), nullptr);
    EXPECT_FALSE(gate);
    EXPECT_EQ(*enemyUnloads, 1);
    // Pooled objects are treated differently from the gate: they stay alive, but switched off and
    // without a parent, ready for the next room.
    for (const auto& object : pooled) {
        ASSERT_TRUE(object);
        EXPECT_FALSE(object->ActiveSelf());
        EXPECT_EQ(object->GetTransform().Parent(), nullptr);
    }
    // Only the back wall stays under the root.
    ASSERT_EQ(root->GetTransform().Children().size(), 1u);
    EXPECT_FALSE(NavMeshController::IsNavMeshCalculated());
    EXPECT_GE(world.Character().Disables, 1);

    // The pools hand the same objects out again.
    LevelController::LoadLevel(0, 0);
    EXPECT_EQ(ActiveRoom::ActiveObjectsCount(), 3);
    // Still one floor after two loads, so the second load reused the first object instead of
    // making another.
    EXPECT_EQ(LevelController::GetLevelsDatabase()->Worlds()[0]->items[0].Pool()->Size(), 1);
}

TEST(LevelController, StartingGameplayWhileTheFirstBuildRunsStartsOnceItEnds) {
    LevelFlowWorld world;
    int started = 0;
    LevelController::OnLevelStartedEvent.Add([&] { ++started; });
    LevelController::LoadLevel(0, 0);
    // Makes sure that the build is still running; otherwise the test would pass without ever
    // taking the waiting path.
    ASSERT_TRUE(NavMeshController::IsRecalculating());
    LevelController::StartGameplay();
    // The start is reported twice: once at the call and again when the mesh is done. The level
    // started event belongs to the second moment only.
    EXPECT_EQ(world.Hooks.GameStarted, 1);
    EXPECT_EQ(started, 0);
    ASSERT_TRUE(world.WaitForNavMesh());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(world.Hooks.GameStarted, 2);
    // One initialisation each, although StartGameplay came before the mesh was ready: the early
    // call doesn't count as a first one.
    for (ProbeEnemy* enemy : LevelFlowWorld::Enemies()) EXPECT_EQ(enemy->Initialisations, 1);
    EXPECT_GE(world.Character().NavMeshUpdates, 1);
}

TEST(LevelController, PlayStartsOneGameSecondAfterThePlayButton) {
    LevelFlowWorld world;
    LevelController::LoadLevel(0, 0);
    ASSERT_TRUE(world.WaitForNavMesh());
    LevelController::OnGameStarted(false);
    EXPECT_TRUE(LevelController::IsGameplayActive());
    EXPECT_FALSE(world.Character().Active);
    world.runtime.Frame(Frame);
    EXPECT_TRUE(world.Character().Active);  // switched on the frame after the button
    EXPECT_EQ(world.Character().AgentActivations, 1);
    // With the single frame above, about 0.92 seconds have passed, still short of the delay; the
    // next 0.2 bring it to about 1.12.
    world.runtime.RunGameSeconds(0.9f);
    EXPECT_EQ(world.Hooks.GameStarted, 0);
    world.runtime.RunGameSeconds(0.2f);
    // Mesh already built: both reports come at once.
    EXPECT_EQ(world.Hooks.GameStarted, 2);
}

TEST(LevelController, ReloadRoomGoesBackToRoomZeroWithFreshEnemies) {
    LevelFlowWorld world;
    LevelController::LoadLevel(0, 0);
    LevelController::OnGameStarted(true);
    world.runtime.RunGameSeconds(1.1f);
    ASSERT_TRUE(world.WaitForNavMesh());
    // Leaves room 0 with all its enemies dead, so living ones after the reload can only be new.
    world.KillAll();
    LevelController::ActivateExit();
    WalkThroughExit();
    ASSERT_TRUE(world.WaitForNavMesh());
    ASSERT_EQ(LevelController::CurrentRoomIndex(), 1);

    LevelController::ReloadRoom();
    EXPECT_EQ(LevelController::CurrentRoomIndex(), 0);
    // Every slot of room 0, the endless ones too.
    EXPECT_EQ(ActiveRoom::EnemiesCount(), 4);
    EXPECT_EQ(world.Character().Reloads.back(), true);
    EXPECT_EQ(world.Character().Positions.back(), LevelController::CurrentLevelData()->Rooms()[0].spawnPoint);
    // A reload reports room 0 again, so the reported numbers can go down as well as up.
    EXPECT_EQ(world.Hooks.RoomsReached.back(), 0);
}

TEST(LevelController, EndlessSlotsAreKeptAsideAndDesignerSlotsSpawnInactiveAtLevelOne) {
    LevelFlowWorld world;
    LevelController::LoadLevel(0, 0);
    // Room 0 holds one slot of each endless kind. They are kept in these two lists, so the loop
    // below meets designer enemies only.
    EXPECT_EQ(LevelController::AnchorEnemies().size(), 1u);
    EXPECT_EQ(LevelController::CopyEnemies().size(), 1u);
    for (ProbeEnemy* enemy : LevelFlowWorld::Enemies()) {
        EXPECT_EQ(enemy->Level, 1);
        EXPECT_EQ(enemy->Initialisations, 0);
        // The room's share of a level without rewards replaced the enemy's own drops.
        EXPECT_TRUE(enemy->Drops.empty());
    }
}

}  // namespace
}  // namespace Kelvarin::LevelSystem::Testing
