/*
 * Drives the level flow from set-up to unload: it builds a level room by room, starts play, opens
 * the exit when the enemies are dead, and settles rewards, death and the saved position. The state
 * is static and shared by the methods: currentLevelData and currentRoomIndex say where the player
 * is, while ActiveRoom holds what was spawned and NavMeshController the navigation. Initialise
 * comes first, then SpawnPlayer and a level load, then OnGameStarted; a loaded level has to be
 * unloaded before LoadLevel accepts another. Menus, camera, buffs and cards are reached through
 * optional hooks. Endless levels share the room building but branch off at kills, deaths and
 * exits.
 */
#include "game/level/LevelController.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/Vibration.h"
#include "game/level/ActiveRoom.h"
#include "game/level/Drop.h"
#include "game/level/ExitPointBehaviour.h"
#include "game/level/GameSettings.h"
#include "game/level/ILevelCharacter.h"
#include "game/level/ILevelEnemy.h"
#include "game/level/ILevelPedestal.h"
#include "game/level/LevelData.h"
#include "game/level/LevelsDatabase.h"
#include "game/level/NavMeshCallback.h"
#include "game/level/NavMeshController.h"
#include "game/level/RoomData.h"
#include "game/level/WorldData.h"
#include "game/analytics/GameTracker.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/persistence/CurrenciesController.h"
#include "game/persistence/GlobalSecondTimer.h"
#include "game/persistence/SaveController.h"

#include <fmt/format.h>

#include <cstdint>
#include <memory>

namespace Kelvarin::LevelSystem {
namespace {

// Skips an empty hook, so the flow also runs without a user interface. It drops return values:
// hooks that answer a question, such as IsWeaponUnlocked, are tested and called directly.
template <typename F, typename... Args>
void Call(const F& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}

// Null when no runtime exists. Reset and UnloadLevel use it because they must still clear their
// state then.
Engine::Runtime* CurrentRuntime() { return Engine::Runtime::TryCurrent(); }

}  // namespace

// ---------------------------------------------------------------------------------------- set-up

void LevelController::Initialise(GameSettings& settings) {
    // Kept as a pointer, so the settings must stay alive until Reset.
    levelSettings = &settings;
    levelsDatabase = settings.GetLevelsDatabase();
    if (levelsDatabase == nullptr) {
        Engine::Log::Error("[Level Controller] The game settings hold no levels database: no level can be built");
    } else {
        // A missing database does not end the set-up: the root, the navigation and the room holder
        // are still created, and LoadLevel refuses later.
        levelsDatabase->Initialise();
    }

    levelSave = SaveController::GetSaveObject<LevelSave>(LevelSave::UniqueName);
    if (levelSave == nullptr) {
        Engine::Log::Error("[Level Controller] No \"level\" save record: the campaign position will not be kept");
        // Made new so that no progress from an earlier run is left in it. As levelSave then points
        // at this member, the code that follows can read and advance the position as usual.
        standInSave = LevelSave();
        levelSave = &standInSave;
    }

    Engine::GameObject& root = Engine::GameObject::Create(std::string(LevelRootName));
    // The root sits at the origin, unturned and unscaled, so that local positions of its children
    // equal world positions.
    root.GetTransform().SetPositionAndRotation(Engine::Vector3(0.0f), Engine::Math::Identity());
    root.GetTransform().SetLocalScale(Engine::Vector3(1.0f));
    levelRoot = Engine::Ref<Engine::GameObject>(root);

    // The wall is optional. It waits at its parking position until LoadRoom moves it to the room's
    // spawn point.
    if (settings.BackWallCollider().IsSet()) {
        if (Engine::GameObject* wall = settings.BackWallCollider().Instantiate(&root.GetTransform())) {
            wall->GetTransform().SetPositionAndRotation(BackWallParkingPosition(), Engine::Math::Identity());
            backWallCollider = Engine::Ref<Engine::GameObject>(*wall);
        }
    }

    NavMeshController::Initialise(root, settings.NavMeshData());
    ActiveRoom::Initialise(root);

    // Looks up the saved level without building it: isLevelLoaded stays false until a level is
    // loaded. The result may be null, so users of currentLevelData test it.
    currentLevelData = levelsDatabase != nullptr ? levelsDatabase->GetLevel(levelSave->WorldIndex, levelSave->LevelIndex)
                                                 : nullptr;
}

void LevelController::Reset() {
    // Cancelled before the rest is cleared; otherwise the timer would fire StartGameplay into an
    // emptied controller.
    if (Engine::Runtime* runtime = CurrentRuntime(); runtime != nullptr && startGameplayTimer.IsValid()) {
        runtime->Timers().Cancel(startGameplayTimer);
    }
    startGameplayTimer = {};
    StopTimer();
    GlobalSecondTimer::Reset();
    hooks = {};
    levelsDatabase = nullptr;
    levelSettings = nullptr;
    // Resetting a reference does not destroy its object; compare DestroyPedestal, which destroys
    // first and then lets go.
    levelRoot.Reset();
    backWallCollider.Reset();
    isLevelLoaded = false;
    loadedLevel = nullptr;
    levelSave = nullptr;
    standInSave = LevelSave();
    isWuJinLevel = false;
    currentLevelData = nullptr;
    currentRoomIndex = 0;
    characterBehaviour.Reset();
    playerObject.Reset();
    activeWorldData = nullptr;
    manualExitActivation = false;
    lastLevelMoneyCollected = 0;
    lastCardsReward.clear();
    isGameplayActive = false;
    needCharacterSugession = false;
    roomRewards.clear();
    roomChestRewards.clear();
    wuJinRound = 0;
    curTime = -1;
    wuJinTimerLoop = 0;
    isFirstDied = false;
    wuJinCoinsBanked = 0;
    wuJinWaveStarting = false;
    copyEnemies.clear();
    anchorEnemies.clear();
    // Reserved again here so that filling the anchor list during a run need not grow it up to that
    // size.
    anchorEnemies.reserve(AnchorEnemiesCapacity);
    pedestalBehavior.Reset();
    pedestalObject.Reset();
    // Subscribers are dropped together with the state, so listeners have to subscribe again after
    // a Reset.
    OnPlayerExitLevelEvent.Clear();
    OnPlayerDiedEvent.Clear();
    OnLevelBuiltEvent.Clear();
    OnRoomLoadedEvent.Clear();
    OnLevelStartedEvent.Clear();
    OnLevelCompletedEvent.Clear();
    ActiveRoom::Reset();
    NavMeshController::ResetAll();
    Drop::Reset();
}

void LevelController::SpawnPlayer() {
    // Needs Initialise first. Each failure below is logged and leaves the game without a
    // character, which the other methods allow for by testing CharacterBehaviour().
    if (levelSettings == nullptr) {
        Engine::Log::Error("[Level Controller] SpawnPlayer before Initialise");
        return;
    }
    if (!levelSettings->PlayerTemplate().IsSet()) {
        Engine::Log::Error("[Level Controller] The game settings name no player template: no character");
        return;
    }
    Engine::GameObject* player = levelSettings->PlayerTemplate().Instantiate();
    if (player == nullptr) {
        Engine::Log::ErrorF("[Level Controller] The player template '{}' could not be built: no character",
                            levelSettings->PlayerTemplate().Name);
        return;
    }
    player->SetName(std::string(CharacterName));
    // Stored before the character behaviour is looked up, so PlaceCharacterAt can still move an
    // object that has none.
    playerObject = Engine::Ref<Engine::GameObject>(*player);
    Call(hooks.SetCameraTarget, player->GetTransform());

    ILevelCharacter* character = player->GetComponent<ILevelCharacter>();
    // ILevelCharacter is a plain interface, while a Ref needs the owning component to notice when
    // the object goes. The cast gives null for a null character too, so one test covers both
    // cases.
    auto* owner = dynamic_cast<Engine::Component*>(character);
    if (character == nullptr || owner == nullptr) {
        Engine::Log::ErrorF("[Level Controller] The player template '{}' has no character behaviour",
                            levelSettings->PlayerTemplate().Name);
        characterBehaviour.Reset();
        return;
    }
    characterBehaviour = Engine::Ref<ILevelCharacter>(character, *owner);
    Call(hooks.SetUpCharacter, *character);
}

// -------------------------------------------------------------------------------- level loading

void LevelController::LoadCurrentLevel() {
    if (levelSave == nullptr) {
        Engine::Log::Error("[Level Controller] LoadCurrentLevel before Initialise");
        return;
    }
    LoadLevel(levelSave->WorldIndex, levelSave->LevelIndex);
}

void LevelController::LoadLevel(int worldIndex, int levelIndex) {
    // A second load is ignored without a message; UnloadLevel has to come first.
    if (isLevelLoaded) return;
    if (levelsDatabase == nullptr) {
        Engine::Log::Error("[Level Controller] No levels database: the level cannot be built");
        return;
    }
    LevelData* level = levelsDatabase->GetLevel(worldIndex, levelIndex);
    // Checked before any state changes, so a refused level leaves isLevelLoaded false and a later
    // load can still succeed.
    if (level == nullptr || level->Rooms().empty()) {
        Engine::Log::ErrorF("[Level Controller] Level {}-{} has no rooms: it cannot be built", worldIndex + 1,
                            levelIndex + 1);
        return;
    }

    // Set before LoadRoom, which reads the flag to decide whether the room gets its campaign
    // rewards.
    isWuJinLevel = false;
    isLevelLoaded = true;

    Call(hooks.ClearBuffs);
    // Must come before the two steps below: both work on the currentLevelData it sets.
    EnterLevel(*level, worldIndex, levelIndex);

    currentRoomIndex = 0;
    // The shares have to exist before LoadRoom, which hands room 0 its part.
    DistributeRewardBetweenRooms();
    LoadRoom(0, false);

    // Follows LoadRoom because that puts the character on the spawn point and would take it off
    // the pedestal again.
    StandOnPedestalUnlessVeryFirstLevel();
    OnLevelBuiltEvent.Raise();
}

void LevelController::EnterLevel(LevelData& level, int worldIndex, int levelIndex) {
    // ActiveRoom is told twice, here with the level itself and below with its indices, which the
    // area caption reads.
    ActiveRoom::SetLevelData(&level);
    currentLevelData = &level;
    level.OnLevelInitialised();

    ActiveRoom::SetLevelData(worldIndex, levelIndex);
    // The world must be active before a room is loaded, because LoadRoom takes the scenery items
    // from it.
    ActivateWorld(level.World());

    Call(hooks.UpdateDifficulty);

    lastLevelMoneyCollected = 0;
    // Control stays off until OnGameStarted gives it back.
    SetMovementControl(false);

    Call(hooks.HudSetCoins, WalletCoins() + lastLevelMoneyCollected);
    Call(hooks.HudInitRooms, static_cast<int>(level.Rooms().size()));

    Call(hooks.ReloadLevelProgression);
}

void LevelController::StandOnPedestalUnlessVeryFirstLevel() {
    // The very first level starts where its room does; every other level shows the character on
    // the menu pedestal until play starts.
    const bool isVeryFirstLevel = levelSave->WorldIndex == 0 && levelSave->LevelIndex == 0;
    if (isVeryFirstLevel) return;
    // The agent is switched on again in OnGameStarted, one frame after play is requested.
    if (ILevelCharacter* character = CharacterBehaviour()) character->DisableAgent();
    LoadPedestal();
}

void LevelController::ActivateWorld(WorldData* world) {
    // Two levels in a row from the same world keep it loaded. With another world the old one is
    // unloaded first; a null world just unloads the old one.
    if (activeWorldData != nullptr && activeWorldData == world) return;
    if (activeWorldData != nullptr) activeWorldData->UnloadWorld();
    activeWorldData = world;
    if (activeWorldData != nullptr) activeWorldData->LoadWorld();
}

// Builds one room of the current level in a fixed order: character, scenery, enemies, gate, chest,
// rewards, then navigation. It clears nothing, so the caller has to unload the previous room
// first.
void LevelController::LoadRoom(int index, bool isWuJin) {
    if (currentLevelData == nullptr || index < 0 || index >= static_cast<int>(currentLevelData->Rooms().size())) {
        Engine::Log::ErrorF("[Level Controller] Room {} does not exist in the current level", index);
        return;
    }
    const RoomData& room = currentLevelData->Rooms()[static_cast<size_t>(index)];
    ActiveRoom::SetRoomData(&room);

    if (Engine::GameObject* wall = backWallCollider.Get()) wall->GetTransform().SetPosition(room.spawnPoint);
    // Manual exit control holds for a single room and has to be asked for again in the next.
    manualExitActivation = false;

    // Buff multipliers of speed and health go back to 1 in every room; the buff table stays and
    // pushes its factors again once the room is placed (OnRoomLoadedEvent). The reset comes
    // before the reload so that the first room's refill is the unboosted maximum.
    PlaceCharacterAt(room.spawnPoint);
    if (ILevelCharacter* character = CharacterBehaviour()) {
        character->SetSpeedBeiLv(1.0f);
        character->SetHealthBeiLv(1.0f);
        // The flag is true for room 0 alone, which gives the full refill at the start of a level;
        // later rooms pass false.
        character->Reload(index == 0);
    }
    // After the placement, so the character already stands in this room when the navigation
    // answers.
    RegisterCharacterWithNavMesh();

    if (activeWorldData == nullptr) {
        if (!room.itemEntities.empty()) Engine::Log::Error("[Level Controller] No active world: the room's scenery is left out");
    } else {
        for (const ItemEntityData& slot : room.itemEntities) {
            // A slot whose hash gives no item is skipped and the rest of the room is still built.
            if (const LevelItem* item = activeWorldData->GetLevelItemForRoom(slot.Hash)) ActiveRoom::SpawnItem(*item, slot);
        }
    }

    // Comes before OnWuJinRoomLoaded so that the room's anchor and sample slots are in their lists
    // by then.
    SpawnEnemiesOf(room, false);

    if (isWuJin) OnWuJinRoomLoaded();

    if (levelSettings != nullptr) ActiveRoom::SpawnExitPoint(levelSettings->ExitPointTemplate().Name, room.exitPoint);

    // A room may have no chest list at all, and a slot that is not inited gets no chest.
    if (room.chestEntities.has_value() && levelSettings != nullptr) {
        for (const ChestEntityData& slot : *room.chestEntities) {
            if (slot.IsInited) ActiveRoom::SpawnChest(slot, levelSettings->GetChestData(slot.ChestType));
        }
    }

    if (!isWuJinLevel) HandRewardsToRoom(index);

    currentLevelData->OnLevelLoaded();
    currentLevelData->OnRoomEntered();
    // Remembers the level that was told OnLevelLoaded, so UnloadLevel tells that same level it is
    // unloaded even if currentLevelData has moved on.
    loadedLevel = currentLevelData;

    // Runs once the scenery, gate and chest stand, so that the navigation is worked out for the
    // finished room.
    NavMeshController::RecalculateNavMesh();

    Call(hooks.MarkLoadingReady);
    // Raised last so that listeners find the room complete; the buff table pushes its factors
    // again at this point.
    OnRoomLoadedEvent.Raise(index);
}

// With `allAsConfig` the usage is ignored and each slot becomes an enemy. Otherwise anchors and
// samples are only appended to their lists, which are not emptied here.
void LevelController::SpawnEnemiesOf(const RoomData& room, bool allAsConfig) {
    for (const EnemyEntityData& slot : room.enemyEntities) {
        if (allAsConfig) {
            ActiveRoom::SpawnEnemy(slot, false, false, 1);
            continue;
        }
        switch (slot.Usage) {
            case EnemyUsage::AnchorPoint: anchorEnemies.push_back(slot); break;
            case EnemyUsage::Copy: copyEnemies.push_back(slot); break;
            case EnemyUsage::Config: ActiveRoom::SpawnEnemy(slot, false, false, 1); break;
            default: break;
        }
    }
}

void LevelController::HandRewardsToRoom(int index) {
    // Static, because the references below may bind to it. An index past either reward list gives
    // an empty drop and no error.
    static const std::vector<DropData> none;
    const auto at = static_cast<size_t>(index);
    const std::vector<DropData>& enemyDrop = at < roomRewards.size() ? roomRewards[at] : none;
    const std::vector<DropData>& chestDrop = at < roomChestRewards.size() ? roomChestRewards[at] : none;
    ActiveRoom::InitialiseDrop(enemyDrop, chestDrop);
}

void LevelController::LoadPedestal() {
    if (activeWorldData == nullptr || !activeWorldData->pedestalTemplate.IsSet()) {
        Engine::Log::Error("[Level Controller] The active world has no pedestal template");
        return;
    }
    // The old pedestal goes once the world is known to have a template, so there are not two at a
    // time.
    DestroyPedestal();
    Engine::GameObject* pedestal = activeWorldData->pedestalTemplate.Instantiate();
    if (pedestal == nullptr) return;  // logged by the content library
    pedestalObject = Engine::Ref<Engine::GameObject>(*pedestal);
    SetPedestalBehavior(pedestal->GetComponent<ILevelPedestal>());
    // Moved into place before PlaceCharacter, so the character is set on the pedestal's final
    // position.
    if (levelSettings != nullptr) pedestal->GetTransform().SetPosition(levelSettings->PedestalPosition());
    // Standing the character on it is the pedestal behaviour's own business.
    ILevelPedestal* behaviour = pedestalBehavior.Get();
    Engine::GameObject* player = playerObject.Get();
    if (behaviour != nullptr && player != nullptr) behaviour->PlaceCharacter(*player);
}

// Null, or an object that is no component, clears the stored reference instead of keeping the
// previous pedestal's.
void LevelController::SetPedestalBehavior(ILevelPedestal* pedestal) {
    auto* owner = dynamic_cast<Engine::Component*>(pedestal);
    if (pedestal == nullptr || owner == nullptr) {
        pedestalBehavior.Reset();
        return;
    }
    pedestalBehavior = Engine::Ref<ILevelPedestal>(pedestal, *owner);
}

void LevelController::DestroyPedestal() {
    // Does nothing when there is no pedestal, so callers need not ask first.
    if (Engine::GameObject* pedestal = pedestalObject.Get()) pedestal->GetRuntime().Destroy(*pedestal);
    pedestalObject.Reset();
    pedestalBehavior.Reset();
}

// -------------------------------------------------------------------------------- start of play

void LevelController::OnGameStarted(bool immediately) {
    // Unlike Reset and UnloadLevel, this needs a running runtime for music, tweens and timers.
    Engine::Runtime& runtime = Engine::Runtime::Current();
    ILevelCharacter* character = CharacterBehaviour();
    if (character != nullptr) character->OnLevelLoaded();

    Engine::AudioSystem::Get(runtime).PlayMusic(GameMusic, GameMusicFadeSeconds);

    isGameplayActive = true;

    Call(hooks.ActivateGameplayCamera);

    lastLevelMoneyCollected = 0;
    Call(hooks.HudSetCoins, WalletCoins());

    // Brings the character back from the pedestal to the spawn point of the current room. The
    // index is tested because it can equal the number of rooms after the last exit.
    if (currentLevelData != nullptr && currentRoomIndex < static_cast<int>(currentLevelData->Rooms().size())) {
        PlaceCharacterAt(currentLevelData->Rooms()[static_cast<size_t>(currentRoomIndex)].spawnPoint);
    }

    // On the next frame, whether the button was pressed inside a frame or between frames.
    const int pressedFrame = runtime.GetTime().frameCount;
    // The character is looked up again inside the callback, since a pointer taken now could be
    // stale a frame later.
    runtime.Tweens()
        .WaitUntil([&runtime, pressedFrame] { return runtime.GetTime().frameCount > pressedFrame; })
        .OnComplete([] {
            if (ILevelCharacter* c = CharacterBehaviour()) {
                c->Activate(true);
                c->ActivateMovement();
                c->ActivateAgent();
            }
        });

    // Comes after the character has been moved to the spawn point, so it is no longer standing
    // there.
    DestroyPedestal();

    auto startAfterDelay = [&runtime] {
        // A second start within the delay replaces the first, so StartGameplay does not run twice
        // for the two.
        if (startGameplayTimer.IsValid()) runtime.Timers().Cancel(startGameplayTimer);
        startGameplayTimer = runtime.Timers().After(StartGameplayDelaySeconds, Engine::TimeBase::Game, [] {
            // The handle is cleared before play starts, so a later UnloadLevel does not try to
            // cancel a timer that has fired.
            startGameplayTimer = {};
            StartGameplay();
        });
    };

    if (immediately) {
        Call(hooks.DisableMainMenuCanvas);
        Call(hooks.ShowGamePage);
        SetMovementControl(true);
        startAfterDelay();
        Call(hooks.RestrictGamepadToGame);
        return;
    }

    // Captures by value because the menu may call this long after OnGameStarted has returned.
    auto onMenuHidden = [startAfterDelay] {
        Call(hooks.ShowGamePage);
        Call(hooks.HudResetStatLabels);
        if (isWuJinLevel) Call(hooks.RecoverBuffer);
        SetMovementControl(true);
        startAfterDelay();
    };
    // With no menu to hide, the same steps run at once; otherwise the game would wait for a
    // callback that does not come.
    if (hooks.HideMainMenu) {
        hooks.HideMainMenu(onMenuHidden);
    } else {
        onMenuHidden();
    }
}

void LevelController::StartGameplay() {
    Call(hooks.OnGameStarted);
    Call(hooks.OnLevelWillBeStarted);
    // A finished navigation mesh is put to use at once. Otherwise a calculation starts and play
    // goes on from its callback, so both ways end in StartGameplayOnceNavmeshIsReady.
    if (NavMeshController::IsNavMeshCalculated()) {
        NavMeshController::ForceActivation();
        StartGameplayOnceNavmeshIsReady();
    } else {
        NavMeshController::RecalculateNavMesh(StartGameplayOnceNavmeshIsReady);
    }
}

void LevelController::StartGameplayOnceNavmeshIsReady() {
    Call(hooks.OnGameStarted);
    // Enemies wait for this point because the navigation mesh exists now.
    ActiveRoom::ActivateEnemies();
    if (ILevelCharacter* character = CharacterBehaviour()) character->Activate(true);
    SetMovementControl(true);
    if (currentLevelData != nullptr) currentLevelData->OnLevelStarted();
    OnLevelStartedEvent.Raise();
}

// ------------------------------------------------------------------------------ exits and rooms

void LevelController::ActivateExit() {
    // May be called after any kill: it does nothing while an enemy lives. An endless level does
    // not open its gate this way.
    if (!ActiveRoom::AreAllEnemiesDead() || isWuJinLevel) return;
    ExitPointBehaviour* gate = ActiveRoom::GetExitPointBehaviour();
    if (gate == nullptr) {
        Engine::Log::Error("[Level Controller] The room has no exit gate to open");
        return;
    }
    gate->OnExitActivated();
    Vibration::Vibrate(ExitVibrationMilliseconds, ExitVibrationStrength);
}

void LevelController::OnPlayerExitLevel() {
    if (!isLevelLoaded || currentLevelData == nullptr) return;

    OnPlayerExitLevelEvent.Raise();

    // The walk is started before control is taken from the player, and the room change waits
    // behind the curtain.
    if (ILevelCharacter* character = CharacterBehaviour()) character->MoveForwardAndDisable(ExitWalkSeconds);
    SetMovementControl(false);

    // Raised first, so the index now names the room to come. In a level of 3 rooms, leaving room 1
    // gives 2 and loads the last room; leaving that gives 3, which completes the level.
    ++currentRoomIndex;
    currentLevelData->OnRoomLeaved();

    if (currentRoomIndex >= static_cast<int>(currentLevelData->Rooms().size())) {
        Call(hooks.HudSetRoomReached, currentRoomIndex);
        OnLevelCompleted();
        return;
    }

    // Captures nothing: it may run much later and reads the static state as it is then.
    auto changeRoom = [] {
        if (!isLevelLoaded) return;  // the level went while the curtain was closing
        Call(hooks.HudSetRoomReached, currentRoomIndex);
        // The old room and its navigation go before the next room is built, so that nothing of the
        // old one mixes with the new.
        ActiveRoom::Unload();
        NavMeshController::Reset();
        LoadRoom(currentRoomIndex, false);
        // Control and enemies come back when the navigation is ready, which may be after the
        // curtain starts to open.
        NavMeshController::InvokeOrSubscribe(std::make_shared<NavMeshCallback>(ResumeAfterRoomChange));
        Call(hooks.CurtainSlideReveal);
    };
    if (hooks.CurtainSlideHide) {
        hooks.CurtainSlideHide(changeRoom);
    } else {
        changeRoom();
    }
}

void LevelController::ResumeAfterRoomChange() {
    // Returns what OnPlayerExitLevel took away; the enemies are woken last, when the character can
    // already act.
    SetMovementControl(true);
    if (ILevelCharacter* character = CharacterBehaviour()) {
        character->Activate(true);
        character->ActivateAgent();
    }
    ActiveRoom::ActivateEnemies();
}

void LevelController::OnLevelCompleted() {
    isGameplayActive = false;
    LevelData* level = currentLevelData;
    // World and level are read before IncreaseLevelInSave moves them, so the event names the level
    // just finished, counted from 1. Saved indices 0 and 4 give "level_end_1_5".
    const LevelSave* save = GetLevelSave();
    const int world = save != nullptr ? save->WorldIndex + 1 : 1;
    const int levelNumber = save != nullptr ? save->LevelIndex + 1 : 1;
    GameTracker::TrackerEvent("level_end");
    GameTracker::TrackerEvent(fmt::format("level_end_{}_{}", world, levelNumber));
    if (hooks.GameDayIndex && hooks.GameDayIndex() == 0) GameTracker::TrackerEvent("level_end_d0");
    GameTracker::TrackerForFb("fb_mobile_rate");

    lastCardsReward.clear();
    if (level != nullptr) {
        CurrenciesController::Add(CurrencyType::Coin, level->GetCoinsReward());
        const auto isUnlocked = [](Strandfire::WeaponType type) {
            // Without the hook each weapon counts as locked.
            return hooks.IsWeaponUnlocked ? hooks.IsWeaponUnlocked(type) : false;
        };
        lastCardsReward = level->GetCardsReward(isUnlocked);
        Call(hooks.AddCards, lastCardsReward);
        Call(hooks.ShowCompletionExperience, level->XPAmount());
    }
    // Must stay ahead of the save step in the reading order of this method, though it uses
    // currentLevelData, which the save step leaves alone.
    InitialiseCharacterSuggestion();
    IncreaseLevelInSave();
    // The new position is marked for saving before the completion page opens, so leaving the game
    // there does not depend on a button.
    SaveController::MarkAsSaveIsRequired();
    Call(hooks.ShowCompletionPage);
    if (level != nullptr) level->OnLevelCompleted();
    OnLevelCompletedEvent.Raise();
}

void LevelController::InitialiseCharacterSuggestion() {
    // Cleared first, so the early return below leaves no suggestion over from the level before.
    needCharacterSugession = false;
    const LevelData* level = currentLevelData;
    if (level == nullptr || !level->HasCharacterSuggestion() || !hooks.PrepareCharacterSuggestion) return;
    needCharacterSugession = hooks.PrepareCharacterSuggestion(level->XPAmount());
}

void LevelController::IncreaseLevelInSave() {
    LevelSave* save = GetLevelSave();
    if (save == nullptr) return;
    // From world 0, level 4, this goes to level 5 if the database has it, and otherwise to world
    // 1, level 0.
    if (levelsDatabase != nullptr && levelsDatabase->DoesNextLevelExist(save->WorldIndex, save->LevelIndex)) {
        save->LevelIndex += 1;
    } else {
        save->WorldIndex += 1;
        save->LevelIndex = 0;
    }
    save->MarkChanged();
}

int LevelController::CurrentPassLevel() {
    const LevelSave* save = GetLevelSave();
    return save != nullptr ? save->LevelIndex * (save->WorldIndex + 1) : 0;
}

void LevelController::OnPlayerDied() {
    if (isWuJinLevel) {
        OnPlayerDiedInWuJin();
        return;
    }
    // A second report of the same death stops here, so the coins below are paid once and the
    // failure page opens once.
    if (!isGameplayActive) return;
    isGameplayActive = false;
    OnPlayerDiedEvent.Raise();
    SetMovementControl(false);
    Call(hooks.ShowFailurePage);
    // Coins picked up so far are the player's now, whatever the failure page leads to.
    if (lastLevelMoneyCollected != 0) CurrenciesController::Add(CurrencyType::Coin, lastLevelMoneyCollected);
    // Emptied after the payment, so these coins are not added again after a revival.
    lastLevelMoneyCollected = 0;
    const LevelSave* save = GetLevelSave();
    GameTracker::TrackerEvent("player_death");
    if (save != nullptr) GameTracker::TrackerEvent(fmt::format("player_death_{}_{}", save->WorldIndex + 1, save->LevelIndex + 1));
}

void LevelController::OnLevelFailed() {
    if (currentLevelData != nullptr) currentLevelData->OnLevelFailed();
}

void LevelController::ReviveCharacter() {
    ILevelCharacter* character = CharacterBehaviour();
    const RoomData* room = nullptr;
    if (currentLevelData != nullptr && currentRoomIndex < static_cast<int>(currentLevelData->Rooms().size())) {
        room = &currentLevelData->Rooms()[static_cast<size_t>(currentRoomIndex)];
    }
    if (room != nullptr) PlaceCharacterAt(room->spawnPoint);
    // Without this the next death would be ignored by OnPlayerDied.
    isGameplayActive = true;
    if (character != nullptr) {
        character->Reload(true);
        character->Activate(false);
        // Placed again because Reload and Activate have run since the first placement.
        if (room != nullptr) PlaceCharacterAt(room->spawnPoint);
        character->ResetDetector();
    }
    SetMovementControl(true);
}

void LevelController::ClearDeadEnemy(ILevelEnemy& enemy) { ActiveRoom::ClearEnemy(enemy); }

bool LevelController::DoesNextRoomExist() {
    // With 3 rooms, index 1 gives true and index 2 false.
    return isLevelLoaded && currentLevelData != nullptr &&
           currentRoomIndex + 1 < static_cast<int>(currentLevelData->Rooms().size());
}

void LevelController::ReloadRoom() {
    // Puts back the character, the enemies and their rewards. Unlike LoadRoom it spawns no
    // scenery, gate or chest.
    if (!isLevelLoaded || currentLevelData == nullptr) return;
    // Agents are cleared before the enemies they belong to are removed; the character registers
    // again at the end.
    NavMeshController::ClearAgents();
    if (ILevelCharacter* character = CharacterBehaviour()) {
        character->Disable();
        character->Reload(true);
    }
    ActiveRoom::ClearEnemies();
    currentRoomIndex = 0;
    Call(hooks.HudSetRoomReached, 0);

    // front() needs at least one room, which LoadLevel makes sure of before it accepts a level.
    const RoomData& room = currentLevelData->Rooms().front();
    // Here each slot is spawned as an enemy whatever its usage, so the anchor and sample lists do
    // not grow on a retry.
    SpawnEnemiesOf(room, true);
    // The enemies are new, so the first room's drops have to be handed out again.
    HandRewardsToRoom(0);
    currentLevelData->OnRoomEntered();

    if (Engine::GameObject* player = playerObject.Get()) player->SetActive(true);
    PlaceCharacterAt(room.spawnPoint);
    RegisterCharacterWithNavMesh();
}

void LevelController::UnloadLevel() {
    // Makes a second call harmless: the unload events are not sent twice.
    if (!isLevelLoaded) return;
    if (Engine::Runtime* runtime = CurrentRuntime(); runtime != nullptr && startGameplayTimer.IsValid()) {
        // A start still pending belongs to the level that goes now.
        runtime->Timers().Cancel(startGameplayTimer);
    }
    startGameplayTimer = {};
    // A run left for the menu takes its clocks with it.
    if (isWuJinLevel) StopWuJinClocks();
    // Cleared after the clocks are stopped, because the test above depends on it.
    isWuJinLevel = false;
    NavMeshController::Reset();
    if (ILevelCharacter* character = CharacterBehaviour()) character->Disable();
    // The level hears of the unload while the objects of its room still exist.
    if (loadedLevel != nullptr) loadedLevel->OnLevelUnloaded();
    ActiveRoom::Unload();
    // A room change waiting behind the curtain reads this flag and gives up.
    isLevelLoaded = false;
    loadedLevel = nullptr;
}

// ------------------------------------------------------------------------ rewards, kills, coins

std::vector<int> LevelController::SplitIntEqually(int value, int partsAmount) {
    std::vector<int> parts;
    // No parts means an empty list, which also keeps the division below from dividing by zero.
    if (partsAmount <= 0) return parts;
    // Floor division in integers: a float share loses the low digits above 2^24 and the parts
    // would no longer add up to the value.
    const std::int64_t total = value;
    std::int64_t share = total / partsAmount;
    // C++ division rounds towards zero, so a negative value needs one step down to reach the
    // floor: -10 / 3 is -3 and becomes -4.
    if (total % partsAmount != 0 && total < 0) --share;
    parts.assign(static_cast<size_t>(partsAmount), static_cast<int>(share));
    const std::int64_t remainder = total - share * partsAmount;
    // The last part takes the rest, so the sum is exact: 10 in 3 parts gives 3, 3, 4, and -10
    // gives -4, -4, -2. A small value lands there whole: 2 in 5 parts gives 0, 0, 0, 0, 2.
    if (remainder > 0) parts.back() = static_cast<int>(share + remainder);
    return parts;
}

void LevelController::DistributeRewardBetweenRooms() {
    // Clears the lists so that the shares of an earlier level cannot be handed out.
    if (currentLevelData == nullptr) {
        roomRewards.clear();
        roomChestRewards.clear();
        return;
    }
    DistributeRewardBetweenRooms(*currentLevelData);
}

// Fills one list of drops per room and one per chest slot. Coins are split over rooms and standard
// chests; the other drops go to the last room.
void LevelController::DistributeRewardBetweenRooms(const LevelData& levelData) {
    roomRewards.clear();
    roomChestRewards.clear();
    const LevelData* level = &levelData;

    const int rooms = static_cast<int>(level->Rooms().size());
    const int standardChests = level->GetChestsAmount(false);
    const DropData* coinEntry = nullptr;
    for (const DropData& drop : level->GetDropData()) {
        if (drop.IsCoin()) {
            coinEntry = &drop;
            break;
        }
    }
    // Rooms take the first shares and standard chests the ones behind them. With 103 coins, 3
    // rooms and one standard chest the shares are 25, 25, 25, 28, and the chest gets the 28.
    const std::vector<int> shares = coinEntry != nullptr ? SplitIntEqually(coinEntry->amount, rooms + standardChests)
                                                         : std::vector<int>{};
    auto coins = [](int amount) {
        return DropData(DropableItemType::Currency, CurrencyType::Coin, Strandfire::WeaponType::Dummy, amount);
    };
    // Gives 0 past the end, which covers a level without a coin entry, where the list is empty.
    auto share = [&shares](int index) { return index < static_cast<int>(shares.size()) ? shares[static_cast<size_t>(index)] : 0; };

    for (int i = 0; i < rooms; ++i) {
        // Added even when it stays empty, because HandRewardsToRoom finds a room's list by its
        // index.
        std::vector<DropData>& room = roomRewards.emplace_back();
        if (share(i) > 0) room.push_back(coins(share(i)));
        if (i != rooms - 1) continue;
        for (const DropData& drop : level->GetDropData()) {
            if (drop.IsCoin()) continue;
            // Cards of weapons the player already has are left out. Without the hook nothing
            // counts as owned and the card stays in.
            const bool owned = drop.dropType == DropableItemType::WeaponCard && hooks.IsWeaponUnlocked &&
                               hooks.IsWeaponUnlocked(drop.cardType);
            if (!owned) room.push_back(drop.Clone());
        }
    }

    // Counts the standard chests filled so far across the whole level, not per room.
    int chest = 0;
    for (const RoomData& room : level->Rooms()) {
        const std::vector<ChestEntityData>& slots = room.Chests();
        if (slots.empty()) {
            // A room without slots still gets an empty list, which keeps later rooms at their own
            // index.
            roomChestRewards.emplace_back();
            continue;
        }
        for (const ChestEntityData& slot : slots) {
            // Added before the tests below, so a slot that is skipped keeps its place too.
            std::vector<DropData>& drops = roomChestRewards.emplace_back();
            if (!slot.IsInited) continue;
            if (coinEntry == nullptr) {
                Engine::Log::Error("[Level Controller] A chest slot in a level without a coin reward: the chest stays empty");
                continue;
            }
            if (slot.ChestType == LevelChestType::Rewarded) {
                // A rewarded chest pays the full amount of the coin entry on top of the split: 100
                // coins in the entry give 100 here, and no share is used up.
                drops.push_back(coins(coinEntry->amount));
            } else {
                drops.push_back(coins(share(rooms + chest)));
                ++chest;
            }
        }
    }
}

void LevelController::OnEnemyKilled(ILevelEnemy& enemy) {
    if (isWuJinLevel) {
        // The body is removed after a delay. The timer is tied to the component and the Ref is
        // tested when it fires, because the enemy may be gone by then.
        if (auto* component = dynamic_cast<Engine::Component*>(&enemy)) {
            Engine::Ref<ILevelEnemy> body(&enemy, *component);
            Engine::Runtime::Current().Timers().After(
                WuJinBodyRemoveSeconds, Engine::TimeBase::Game,
                [body] {
                    ILevelEnemy* dead = body.Get();
                    // Once play has ended, this timer leaves the bodies alone.
                    if (dead != nullptr && isGameplayActive) ActiveRoom::ClearEnemy(*dead);
                },
                component);
        }
        // The flag holds the choice back while a wave is being started, when the room can be
        // without living enemies for a moment.
        if (ActiveRoom::AreAllEnemiesDead() && !wuJinWaveStarting) {
            Engine::Log::Info("展示Buffer弹窗");
            Call(hooks.ShowBufferSelect);
        }
        return;
    }
    // With manual control a kill does not open the gate; someone has to call ActivateExit.
    if (!manualExitActivation) ActivateExit();
}

void LevelController::OnCoinPicked(int amount) {
    // These coins wait outside the wallet and the display shows both together: a wallet of 200
    // with 30 collected and 5 more picked up reads 235.
    lastLevelMoneyCollected += amount;
    Call(hooks.HudSetCoins, WalletCoins() + lastLevelMoneyCollected);
}

void LevelController::OnRewardedCoinPicked(int amount) {
    // Goes straight into the wallet, so a death or a new start does not touch it. The coins still
    // waiting are added for display alone.
    CurrenciesController::Add(CurrencyType::Coin, amount);
    Call(hooks.HudSetCoins, WalletCoins() + lastLevelMoneyCollected);
}

// ----------------------------------------------------------------------------- queries, commands

std::string LevelController::GetCurrentAreaText() {
    // Stays as the caption when no language manager exists, and is the fallback text when one
    // does.
    std::string level = "LEVEL";
    if (const auto* languages = Game::Language::MultiLanguageManager::TryInstance()) {
        level = languages->GetLangString("LEVEL", level);
    }
    // Shown 1-based; widened first so no stored index can overflow the caption.
    return fmt::format("{} {}-{}", level, static_cast<long long>(ActiveRoom::CurrentWorldIndex()) + 1,
                       static_cast<long long>(ActiveRoom::CurrentLevelIndex()) + 1);
}

bool LevelController::ExitRoomDev() {
    if (!isLevelLoaded) return false;
    // Does not force the gate: with enemies alive it stays shut and the method returns false.
    ActivateExit();
    ExitPointBehaviour* gate = ActiveRoom::GetExitPointBehaviour();
    if (gate == nullptr || !gate->IsExitActivated()) return false;
    gate->OnPlayerEnteredExit();
    return true;
}

void LevelController::NextLevelDev() {
    // Dropped because the step is not a real completion. The hook then follows the same way as
    // closing the completion page.
    needCharacterSugession = false;
    IncreaseLevelInSave();
    Call(hooks.OnLevelCompleteClosed);
}

void LevelController::PrevLevelDev() {
    needCharacterSugession = false;
    DecreaseLevelInSaveDev();
    Call(hooks.OnLevelCompleteClosed);
}

void LevelController::DecreaseLevelInSaveDev() {
    if (levelSave == nullptr) return;
    levelSave->LevelIndex -= 1;
    // Going back past the first level lands on level 0 of the world before, not on its last level:
    // world 1, level 0 becomes world 0, level 0. The very first level stays where it is.
    if (levelSave->LevelIndex < 0) {
        levelSave->WorldIndex -= 1;
        levelSave->LevelIndex = 0;
        if (levelSave->WorldIndex < 0) levelSave->WorldIndex = 0;
    }
    levelSave->MarkChanged();
}

// ------------------------------------------------------------------------------------- helpers

void LevelController::PlaceCharacterAt(Engine::Vector3 position) {
    // The behaviour goes first because it can do more than set the transform; the bare object is
    // moved only when there is no character.
    if (ILevelCharacter* character = CharacterBehaviour()) {
        character->SetPosition(position);
    } else if (Engine::GameObject* player = playerObject.Get()) {
        player->GetTransform().SetPosition(position);
    }
}

void LevelController::RegisterCharacterWithNavMesh() {
    ILevelCharacter* character = CharacterBehaviour();
    if (character == nullptr) return;
    // The component is passed along as the owner of the interface, as with the Ref in SpawnPlayer.
    NavMeshController::InvokeOrSubscribe(*character, dynamic_cast<const Engine::Component*>(character));
}

void LevelController::SetMovementControl(bool enabled) { Call(hooks.SetMovementControl, enabled); }

int LevelController::WalletCoins() {
    // Reads as 0 until the currencies are set up, so the coin display can be filled early.
    return CurrenciesController::IsInitialised() ? CurrenciesController::Get(CurrencyType::Coin) : 0;
}

}  // namespace Kelvarin::LevelSystem
