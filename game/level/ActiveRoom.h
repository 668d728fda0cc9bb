#pragma once
// Places what a room contains under the level root (scenery and chests from pools, enemies, the
// exit gate), keeps lists of them, answers whether all enemies are dead, and removes everything
// when the room is left. The level controller drives it.
//
// Class-wide state, one room at a time; Reset() (a new game scene, every test) forgets it all.
// Everything placed is held by weak handles: an object destroyed by someone else simply drops out.
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/enemies/EnemyType.h"
#include "game/level/DropData.h"
#include "game/level/RoomEntities.h"

#include <functional>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Kelvarin::LevelSystem {

class ChestData;
class ExitPointBehaviour;
class ILevelEnemy;
class LevelData;
class LevelItem;
struct RoomData;

class ActiveRoom final {
public:
    // Makes an enemy for a slot: instantiates the enemy template the enemies database gives for
    // the slot's EnemyType at the slot's position and rotation under `parent`, and gives the
    // enemy its database entry and elite flag. Null when the type has no enemy (logged by it).
    using EnemyFactory = std::function<Engine::GameObject*(const EnemyEntityData& slot, Engine::Transform& parent)>;

    // Every enemy the endless mode spawns drops this many coins, whatever its own drops are.
    static constexpr int WuJinEnemyCoins = 10;
    // An endless enemy sees the player from anywhere.
    static constexpr float WuJinVisionRange = 10'000'000.0f;

    ActiveRoom() = delete;

    // Remembers the level root; empty lists.
    static void Initialise(Engine::GameObject& levelObject);
    // Forgets everything (the enemy factory included).
    static void Reset();

    // The enemies' factory (filled by the enemies module at start-up). Without one, enemy slots
    // stay empty (logged once).
    static void SetEnemyFactory(EnemyFactory factory) { enemyFactory = std::move(factory); }
    [[nodiscard]] static bool HasEnemyFactory() { return static_cast<bool>(enemyFactory); }

    // Scenery from the item's pool at the slot's pose. Nothing (logged) while its world is not
    // loaded.
    static void SpawnItem(const LevelItem& item, const ItemEntityData& slot);
    // A chest of kind `chestData` at the slot's pose; nothing when the kind is missing (null).
    static void SpawnChest(const ChestEntityData& slot, const ChestData* chestData);
    static void SpawnExitPoint(const std::string& templateName, Engine::Vector3 position);
    // An enemy for the slot of the given level. With `isActive` it starts at once; `isWujin`
    // makes it see everywhere and drop exactly WuJinEnemyCoins coins. Null when nothing was made.
    static ILevelEnemy* SpawnEnemy(const EnemyEntityData& slot, bool isActive, bool isWujin, int level);

    // Initialise on every enemy, in order, including ones started before.
    static void ActivateEnemies();
    static void ClearEnemies();
    // Ignored for an enemy that is not in the list.
    static void ClearEnemy(ILevelEnemy& enemy);
    static void ClearDeadEnemies();
    [[nodiscard]] static std::vector<ILevelEnemy*> GetAliveEnemies();
    // True without enemies. An enemy whose object is gone counts as dead.
    [[nodiscard]] static bool AreAllEnemiesDead();

    // Returns pooled objects (detached and deactivated), destroys enemies and the exit gate.
    static void Unload();

    // A campaign room's share of the level reward: every enemy's drops are replaced, coin drops
    // are split over the enemies (enemy i carries part i; with no enemies the coins are lost),
    // any other drop goes whole to GetEnemyForSpecialReward(), and every chest receives
    // `chestDrop`. A chest without a chest behaviour gets nothing (logged once).
    static void InitialiseDrop(const std::vector<DropData>& enemyDrop, const std::vector<DropData>& chestDrop);
    // The first boss of the room, else the first elite, else the enemy deepest into the room
    // (largest z; the earlier one wins a tie). Null without enemies.
    [[nodiscard]] static ILevelEnemy* GetEnemyForSpecialReward();
    // The tier the enemy was spawned with: Boss for the boss types, Elite for elite slots.
    [[nodiscard]] static Strandfire::EnemyTier TierOf(const ILevelEnemy& enemy);

    [[nodiscard]] static Engine::GameObject* LevelObject() { return levelObject.Get(); }
    [[nodiscard]] static const RoomData* GetRoomData() { return roomData; }
    [[nodiscard]] static LevelData* GetLevelData() { return levelData; }
    [[nodiscard]] static std::vector<ILevelEnemy*> Enemies();
    [[nodiscard]] static int EnemiesCount() { return static_cast<int>(enemies.size()); }
    // Chest objects placed in the room.
    [[nodiscard]] static std::vector<Engine::GameObject*> Chests();
    // Scenery and chests placed from pools.
    [[nodiscard]] static int ActiveObjectsCount() { return static_cast<int>(activeObjects.size()); }
    [[nodiscard]] static int CurrentLevelIndex() { return currentLevelIndex; }
    [[nodiscard]] static int CurrentWorldIndex() { return currentWorldIndex; }
    [[nodiscard]] static ExitPointBehaviour* GetExitPointBehaviour();

    static void SetLevelData(int worldIndex, int levelIndex) {
        currentWorldIndex = worldIndex;
        currentLevelIndex = levelIndex;
    }
    static void SetLevelData(LevelData* level) { levelData = level; }
    static void SetRoomData(const RoomData* room) { roomData = room; }

private:
    static void Place(Engine::GameObject& object, Engine::Vector3 position, Engine::Quaternion rotation,
                      Engine::Vector3 scale);
    // An enemy of the room with the tier its slot gave it.
    struct RoomEnemy {
        Engine::Ref<ILevelEnemy> handle;
        Strandfire::EnemyTier tier = Strandfire::EnemyTier::Regular;
        [[nodiscard]] ILevelEnemy* Get() const { return handle.Get(); }
    };

    static void DestroyEnemy(const RoomEnemy& enemy);

    static inline Engine::Ref<Engine::GameObject> levelObject;
    static inline const RoomData* roomData = nullptr;
    static inline LevelData* levelData = nullptr;
    static inline std::vector<Engine::Ref<Engine::GameObject>> activeObjects;
    static inline std::vector<RoomEnemy> enemies;
    static inline std::vector<Engine::Ref<Engine::GameObject>> chests;
    static inline int currentLevelIndex = 0;
    static inline int currentWorldIndex = 0;
    static inline Engine::Ref<ExitPointBehaviour> exitPointBehaviour;
    static inline EnemyFactory enemyFactory;
    static inline bool reportedNoFactory = false;
    static inline bool reportedChestWithoutBehaviour = false;
};

}  // namespace Kelvarin::LevelSystem
