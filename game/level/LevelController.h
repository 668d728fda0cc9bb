#pragma once
// The hub of the level flow: owns the level root "[LEVEL]", the player character "[CHARACTER]",
// the campaign position, the level and room being played and the flags other modules read. It
// builds a level behind the main menu, starts play when the player presses play, chains the
// rooms of a level through their exit gates and hands the end of the last room over to the level
// completion.
//
// Class-wide state, as the game has one level at a time. Reset() restores the state before
// Initialise; a new game scene and every test call it first.
//
// Start-up calls, in order: Initialise(settings) (after the save system and the game settings),
// SpawnPlayer(), LoadCurrentLevel(). The play button calls OnGameStarted(false).
//
// Modules above the level flow are reached through Hooks() (LevelHooks.h), the character through
// ILevelCharacter, enemies through ILevelEnemy and ActiveRoom's enemy factory, the pedestal
// through ILevelPedestal.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/time/TimerService.h"
#include "game/buffs/PlayerBuffer.h"
#include "game/level/DropData.h"
#include "game/level/LevelHooks.h"
#include "game/level/LevelSave.h"
#include "game/level/RoomEntities.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Kelvarin::LevelSystem {

class GameSettings;
class ILevelCharacter;
class ILevelEnemy;
class ILevelPedestal;
class LevelData;
class LevelsDatabase;
struct RoomData;
class WorldData;

class LevelController final {
public:
    static constexpr std::string_view LevelRootName = "[LEVEL]";
    static constexpr std::string_view CharacterName = "[CHARACTER]";
    // Where the back wall waits until the first room is placed.
    [[nodiscard]] static Engine::Vector3 BackWallParkingPosition() { return {0.0f, 0.0f, -1000.0f}; }
    // Game seconds between pressing play and the start of gameplay.
    static constexpr float StartGameplayDelaySeconds = 1.0f;
    // How long the character walks on through an exit before it is switched off.
    static constexpr float ExitWalkSeconds = 0.3f;
    static constexpr float GameMusicFadeSeconds = 0.3f;
    static constexpr const char* GameMusic = "game";
    // The buzz when an exit opens.
    static constexpr int ExitVibrationMilliseconds = 40;
    static constexpr float ExitVibrationStrength = 0.5f;
    // Room for the spawn anchors of one endless wave.
    static constexpr int AnchorEnemiesCapacity = 50;
    // Game seconds a dead endless enemy lies before it is removed.
    static constexpr float WuJinBodyRemoveSeconds = 30.0f;
    // Every endless wave brings this many enemies.
    static constexpr int WuJinWaveSize = 50;
    // A wave not cleared within this many game seconds gives way to the buff choice all the same.
    static constexpr float WuJinWaveSeconds = 90.0f;

    LevelController() = delete;

    // Takes the settings and their levels database, the campaign position (save record "level"),
    // creates the level root with the back wall, the navigation surface and the room spawner on
    // it, and picks the current level. `settings` must outlive the game scene.
    static void Initialise(GameSettings& settings);
    // Back to the state before Initialise; also resets ActiveRoom and NavMeshController, clears
    // the hooks and every event.
    static void Reset();
    [[nodiscard]] static LevelHooks& Hooks() { return hooks; }

    // Instantiates the player template as "[CHARACTER]", makes it the camera's target and lets
    // the progression set it up.
    static void SpawnPlayer();

    static void LoadCurrentLevel();
    // Builds a campaign level behind the menu: nothing while a level is loaded.
    static void LoadLevel(int worldIndex, int levelIndex);
    // Loads `world`'s scenery pools, unloading the previous world's; nothing for the same world.
    static void ActivateWorld(WorldData* world);
    static void LoadRoom(int index, bool isWuJin);
    static void LoadPedestal();

    // The player starts the loaded level; `immediately` skips the menu's hide animation.
    static void OnGameStarted(bool immediately);
    static void StartGameplay();
    static void StartGameplayOnceNavmeshIsReady();

    // Enemy kills no longer open the exit; the caller opens it with ActivateExit().
    static void EnableManualExitActivation() { manualExitActivation = true; }
    // Opens the exit when every enemy of the room is dead (a room without enemies counts), never
    // in an endless level.
    static void ActivateExit();
    // The player entered the open exit gate: next room behind the curtain, or the level is
    // completed after the last room.
    static void OnPlayerExitLevel();
    // The last room was left: pays the level's designer coins and cards, advances the campaign
    // position, decides the character suggestion and hands over to the completion page.
    static void OnLevelCompleted();
    // Whether the completed level leads to the character suggestion page.
    static void InitialiseCharacterSuggestion();
    // The next campaign position: the next level of the world, or the first level of the next
    // world (past the last world the lookups wrap around to the first).
    static void IncreaseLevelInSave();
    // LevelIndex x (WorldIndex + 1): the ads' progress measure, 0 at the first level of a world.
    [[nodiscard]] static int CurrentPassLevel();

    // --- death and revive
    // The character's real death (half a second after it fell). Ignored once the level ended.
    // Pays the coins collected so far and shows the failure page.
    static void OnPlayerDied();
    // The level's own failure hooks.
    static void OnLevelFailed();
    // A revive from the failure page: full health at the room's spawn point, play resumes with
    // the room as it was.
    static void ReviveCharacter();
    // The endless mode's body cleanup.
    static void ClearDeadEnemy(ILevelEnemy& enemy);
    [[nodiscard]] static bool DoesNextRoomExist();

    // Developer command: room 0 again with fresh enemies. Nothing without a loaded level.
    static void ReloadRoom();
    // Nothing without a loaded level. The world's scenery pools stay until another world is
    // activated.
    static void UnloadLevel();

    // --- endless mode (LevelControllerWuJin.cpp)
    // Builds the endless world's level behind the menu and starts its survival clock; a stored run
    // is resumed (its clock and waves here, its buffs when play starts). Nothing while a level is
    // loaded.
    static void LoadWuJinLevel(int worldIndex, int levelIndex);
    // One wave of WuJinWaveSize enemies over the room's anchors, of kinds drawn from its copies, at
    // enemy level WuJinRound() + 1; the previous wave's dead go. With `isNeedReCalc` the mesh is
    // rebuilt and every enemy of the room starts again once it is ready (the first wave starts
    // with play instead).
    static void AddRandomEnemy(bool isNeedReCalc);
    // The 90-second wave timer from a full period; its expiry counter starts at the waves cleared.
    static void StartTimer();
    static void StopTimer();
    [[nodiscard]] static bool HasWaveTimer();
    static void PauseWaveTimer();
    static void ResumeWaveTimer();
    // One second of the run went by.
    static void OnTimeUpdate();
    // The run's one revivable death: clocks held, the failure page with its revive offer.
    static void OnPlayerFirstDiedInWuJin();
    // The revive was taken: clocks run on.
    static void OnPlayerReceiveInWuJin();
    // The run's one revivable death is still to come.
    [[nodiscard]] static bool IsFirstDied() { return isFirstDied; }
    [[nodiscard]] static int WuJinTimerLoop() { return wuJinTimerLoop; }
    [[nodiscard]] static bool IsWuJinWaveStarting() { return wuJinWaveStarting; }
    // The run being played, kept to be resumed (time, waves cleared, `buffers`); the coins picked
    // up so far are paid into the wallet now, so a resumed run neither loses nor repeats them.
    // False (nothing stored) outside an endless run or once its character died for good.
    static bool StoreWuJinRun(std::vector<Buffer::PlayerBuffer> buffers);
    // "03:07": whole minutes (not capped at 59) and seconds, two digits each at least.
    [[nodiscard]] static std::string FormatWuJinTime(int seconds);

    // --- rewards, kills and coins
    // `value` in `partsAmount` equal parts with the remainder on the last (10 over 3: 3, 3, 4;
    // 2 over 5: 0, 0, 0, 0, 2); empty for no parts. The parts always add up to `value`.
    [[nodiscard]] static std::vector<int> SplitIntEqually(int value, int partsAmount);
    // Splits the current level's coin reward equally over its rooms and standard chests (the
    // remainder on the last share), gives a rewarded chest the whole coin amount again and the
    // last room every other reward entry, leaving out cards of weapons already unlocked.
    static void DistributeRewardBetweenRooms();
    static void DistributeRewardBetweenRooms(const LevelData& level);
    // Every enemy death. Endless: the body goes 30 s later (while play goes on), and when the
    // room is clear the buff choice opens. Campaign: the exit opens once the room is clear, unless
    // it is opened by hand.
    static void OnEnemyKilled(ILevelEnemy& enemy);
    // A coin pickup: held back until the level ends (a death pays these, a completion pays the
    // level's reward instead); the HUD counts them on top of the wallet.
    static void OnCoinPicked(int amount);
    // A rewarded coin pickup: straight into the wallet.
    static void OnRewardedCoinPicked(int amount);

    // "LEVEL 1-3": the localised "LEVEL" and the 1-based world and level of the loaded level.
    [[nodiscard]] static std::string GetCurrentAreaText();

    // Developer commands.
    // Opens the room's exit (when the room is clear) and takes it as the player walking in would;
    // true when the exit was taken. Lets headless runs chain rooms before anything walks.
    static bool ExitRoomDev();
    static void NextLevelDev();
    static void PrevLevelDev();
    // One level back; from the first level of a world to the first level of the world before;
    // never before world 0, level 0.
    static void DecreaseLevelInSaveDev();

    // --- read accessors
    [[nodiscard]] static LevelsDatabase* GetLevelsDatabase() { return levelsDatabase; }
    [[nodiscard]] static GameSettings* LevelSettings() { return levelSettings; }
    [[nodiscard]] static Engine::GameObject* LevelRoot() { return levelRoot.Get(); }
    [[nodiscard]] static Engine::GameObject* BackWallCollider() { return backWallCollider.Get(); }
    // Never null after Initialise (a stand-in record, logged, when the save system has none).
    [[nodiscard]] static LevelSave* GetLevelSave() { return levelSave; }
    [[nodiscard]] static LevelData* CurrentLevelData() { return currentLevelData; }
    [[nodiscard]] static LevelData* LoadedLevel() { return loadedLevel; }
    [[nodiscard]] static WorldData* ActiveWorldData() { return activeWorldData; }
    [[nodiscard]] static int CurrentRoomIndex() { return currentRoomIndex; }
    [[nodiscard]] static bool IsLevelLoaded() { return isLevelLoaded; }
    [[nodiscard]] static bool IsGameplayActive() { return isGameplayActive; }
    static void SetGameplayActive(bool value) { isGameplayActive = value; }
    [[nodiscard]] static bool IsWuJinLevel() { return isWuJinLevel; }
    static void SetWuJinLevel(bool value) { isWuJinLevel = value; }
    [[nodiscard]] static bool IsManualExitActivation() { return manualExitActivation; }
    [[nodiscard]] static bool NeedCharacterSugession() { return needCharacterSugession; }
    static void SetNeedCharacterSugession(bool value) { needCharacterSugession = value; }
    [[nodiscard]] static int LastLevelMoneyCollected() { return lastLevelMoneyCollected; }
    // The weapon cards the last completed level paid (as they were decided before they unlocked
    // anything).
    [[nodiscard]] static const std::vector<Strandfire::WeaponType>& LastCardsReward() { return lastCardsReward; }
    static void SetLastLevelMoneyCollected(int coins) { lastLevelMoneyCollected = coins; }
    [[nodiscard]] static int WuJinRound() { return wuJinRound; }
    static void SetWuJinRound(int round) { wuJinRound = round; }
    [[nodiscard]] static int CurTime() { return curTime; }
    static void SetCurTime(int seconds) { curTime = seconds; }

    // The player character; null before SpawnPlayer or when its template has no character
    // behaviour.
    [[nodiscard]] static ILevelCharacter* CharacterBehaviour() { return characterBehaviour.Get(); }
    [[nodiscard]] static Engine::GameObject* PlayerObject() { return playerObject.Get(); }
    // The menu pedestal, if one stands.
    [[nodiscard]] static ILevelPedestal* PedestalBehavior() { return pedestalBehavior.Get(); }
    [[nodiscard]] static Engine::GameObject* PedestalObject() { return pedestalObject.Get(); }
    // `pedestal` is a component (or null).
    static void SetPedestalBehavior(ILevelPedestal* pedestal);

    // Per-room rewards filled by the reward split: [room] -> drops of its enemies / its chest.
    [[nodiscard]] static std::vector<std::vector<DropData>>& RoomRewards() { return roomRewards; }
    [[nodiscard]] static std::vector<std::vector<DropData>>& RoomChestRewards() { return roomChestRewards; }
    // Endless-mode slots of the rooms loaded so far.
    [[nodiscard]] static std::vector<EnemyEntityData>& CopyEnemies() { return copyEnemies; }
    [[nodiscard]] static std::vector<EnemyEntityData>& AnchorEnemies() { return anchorEnemies; }

    // --- events
    // The player entered an open exit (the room's enemies stop, drops fly to the player).
    static inline Engine::Event<> OnPlayerExitLevelEvent;
    // The player's real death.
    static inline Engine::Event<> OnPlayerDiedEvent;
    // A level was built behind the menu (room 0 placed).
    static inline Engine::Event<> OnLevelBuiltEvent;
    // A room was placed: its index.
    static inline Engine::Event<int> OnRoomLoadedEvent;
    // Enemies and character are active in the room (the mesh is ready).
    static inline Engine::Event<> OnLevelStartedEvent;
    // The last room was left; the level completion takes over from here.
    static inline Engine::Event<> OnLevelCompletedEvent;

private:
    // The level becomes the current one (room spawner, world, difficulty, HUD, menu strip).
    static void EnterLevel(LevelData& level, int worldIndex, int levelIndex);
    static void StandOnPedestalUnlessVeryFirstLevel();
    static void PlaceCharacterAt(Engine::Vector3 position);
    static void RegisterCharacterWithNavMesh();
    static void SpawnEnemiesOf(const RoomData& room, bool allAsConfig);
    static void HandRewardsToRoom(int index);
    static void ResumeAfterRoomChange();
    static void DestroyPedestal();
    static void SetMovementControl(bool enabled);
    [[nodiscard]] static int WalletCoins();
    // The endless room was placed: a stored run's clock and waves, then the first wave.
    static void OnWuJinRoomLoaded();
    // The endless run ends: clocks stopped, best time, result page, coins paid.
    static void OnPlayerDiedInWuJin();
    static void StopWuJinClocks();

    static inline LevelHooks hooks;
    static inline LevelsDatabase* levelsDatabase = nullptr;
    static inline GameSettings* levelSettings = nullptr;
    static inline Engine::Ref<Engine::GameObject> levelRoot;
    static inline Engine::Ref<Engine::GameObject> backWallCollider;
    static inline bool isLevelLoaded = false;
    static inline LevelData* loadedLevel = nullptr;
    static inline LevelSave* levelSave = nullptr;
    static inline LevelSave standInSave;  // only when the save system gave no record
    static inline bool isWuJinLevel = false;
    static inline LevelData* currentLevelData = nullptr;
    static inline int currentRoomIndex = 0;
    static inline Engine::Ref<ILevelCharacter> characterBehaviour;
    static inline Engine::Ref<Engine::GameObject> playerObject;
    static inline WorldData* activeWorldData = nullptr;
    static inline bool manualExitActivation = false;
    static inline int lastLevelMoneyCollected = 0;
    static inline std::vector<Strandfire::WeaponType> lastCardsReward;
    static inline bool isGameplayActive = false;
    static inline bool needCharacterSugession = false;
    static inline std::vector<std::vector<DropData>> roomRewards;
    static inline std::vector<std::vector<DropData>> roomChestRewards;
    static inline int wuJinRound = 0;
    static inline int curTime = -1;
    static inline int wuJinTimerLoop = 0;
    static inline bool isFirstDied = false;
    // Coins of this run already paid when it was stored (they still count on its result page).
    static inline int wuJinCoinsBanked = 0;
    // A new wave is placed and waits for its mesh to start.
    static inline bool wuJinWaveStarting = false;
    static inline Engine::TimerHandle timer;  // the wave timer
    static inline std::vector<EnemyEntityData> copyEnemies;
    static inline std::vector<EnemyEntityData> anchorEnemies;
    static inline Engine::Ref<ILevelPedestal> pedestalBehavior;
    static inline Engine::Ref<Engine::GameObject> pedestalObject;
    static inline Engine::TimerHandle startGameplayTimer;
};

}  // namespace Kelvarin::LevelSystem
