/*
 * Fills a room and empties it again, keeping weak handles to everything it places. Scenery and
 * chests are borrowed from pools and handed back by deactivation, while enemies and the exit gate
 * are created for the room and destroyed with it. Enemies are spawned first, then given their
 * drops and started; the drop split and the tier lookups read the same enemy list that spawning
 * fills. Removal takes entries off that list before it touches the enemies themselves, so
 * callbacks meet a consistent room.
 */
#include "game/level/ActiveRoom.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/pool/ObjectPool.h"
#include "game/level/ChestData.h"
#include "game/level/ExitPointBehaviour.h"
#include "game/level/ILevelChest.h"
#include "game/level/ILevelEnemy.h"
#include "game/level/LevelController.h"
#include "game/level/LevelItem.h"

#include <algorithm>

namespace Kelvarin::LevelSystem {

// Clears the lists without removing the objects they point to; that is Unload's work. The factory,
// the room and level data and the indices are kept.
void ActiveRoom::Initialise(Engine::GameObject& root) {
    levelObject = Engine::Ref<Engine::GameObject>(root);
    activeObjects.clear();
    enemies.clear();
    chests.clear();
}

// Only drops handles and pointers. Objects still in the scene stay there, since nothing is
// deactivated or destroyed here.
void ActiveRoom::Reset() {
    levelObject.Reset();
    roomData = nullptr;
    levelData = nullptr;
    activeObjects.clear();
    enemies.clear();
    chests.clear();
    currentLevelIndex = 0;
    currentWorldIndex = 0;
    exitPointBehaviour.Reset();
    enemyFactory = {};
    reportedNoFactory = false;
    reportedChestWithoutBehaviour = false;
}

void ActiveRoom::Place(Engine::GameObject& object, Engine::Vector3 position, Engine::Quaternion rotation,
                       Engine::Vector3 scale) {
    Engine::Transform& transform = object.GetTransform();
    Engine::GameObject* root = levelObject.Get();
    // The parent comes first because the local scale set below is relative to it. Without a level
    // root the object is placed unparented.
    transform.SetParent(root != nullptr ? &root->GetTransform() : nullptr);
    transform.SetPositionAndRotation(position, rotation);
    transform.SetLocalScale(scale);
    // Activation is last, so whatever runs on activation finds the final parent and pose.
    object.SetActive(true);
}

void ActiveRoom::SpawnItem(const LevelItem& item, const ItemEntityData& slot) {
    Engine::ObjectPool* pool = item.Pool();
    if (pool == nullptr) {
        Engine::Log::ErrorF("[Active Room] Item {} ('{}') has no pool: its world is not loaded", item.hash,
                            item.Template.Name);
        return;
    }
    Engine::GameObject* object = pool->GetPooledObject(false);
    if (object == nullptr) return;
    Place(*object, slot.Position, slot.Rotation, slot.Scale);
    activeObjects.emplace_back(*object);
}

void ActiveRoom::SpawnChest(const ChestEntityData& slot, const ChestData* chestData) {
    if (chestData == nullptr) return;  // the missing kind was reported by the settings
    Engine::ObjectPool* pool = chestData->Pool();
    if (pool == nullptr) {
        Engine::Log::ErrorF("[Active Room] Chest kind '{}' has no pool: the settings are not initialised",
                            chestData->Template.Name);
        return;
    }
    Engine::GameObject* object = pool->GetPooledObject(false);
    if (object == nullptr) return;
    Place(*object, slot.Position, slot.Rotation, slot.Scale);
    // A chest is entered in both lists: chests lets InitialiseDrop find it, activeObjects lets
    // Unload return it to its pool.
    chests.emplace_back(*object);
    activeObjects.emplace_back(*object);
}

void ActiveRoom::SpawnExitPoint(const std::string& templateName, Engine::Vector3 position) {
    Engine::ContentLibrary* content = Engine::ContentLibrary::TryCurrent();
    if (content == nullptr) {
        Engine::Log::ErrorF("[Active Room] No content library to build the exit gate '{}'", templateName);
        return;
    }
    Engine::GameObject* root = levelObject.Get();
    Engine::GameObject* gate = content->Templates().Instantiate(templateName, position, Engine::Math::Identity(),
                                                                root != nullptr ? &root->GetTransform() : nullptr);
    if (gate == nullptr) return;  // logged by the library
    ExitPointBehaviour* behaviour = gate->GetComponent<ExitPointBehaviour>();
    if (behaviour == nullptr) {
        Engine::Log::ErrorF("[Active Room] The exit template '{}' has no exit gate behaviour; the room has no exit",
                            templateName);
        // Drops the handle to any earlier gate, so GetExitPointBehaviour answers null instead of a
        // gate from before.
        exitPointBehaviour.Reset();
        return;
    }
    exitPointBehaviour = Engine::Ref<ExitPointBehaviour>(*behaviour);
    behaviour->Initialise();
}

// Configures the enemy before it may start: scale, level, path, vision and position are set ahead
// of Initialise. An inactive enemy is left for ActivateEnemies to start. Null comes back without a
// factory, a level root, a made object or an enemy behaviour on it.
ILevelEnemy* ActiveRoom::SpawnEnemy(const EnemyEntityData& slot, bool isActive, bool isWujin, int level) {
    Engine::GameObject* root = levelObject.Get();
    if (!enemyFactory || root == nullptr) {
        if (!reportedNoFactory) {
            reportedNoFactory = true;
            Engine::Log::Error("[Active Room] No enemy factory is installed: enemy slots stay empty");
        }
        return nullptr;
    }
    Engine::GameObject* object = enemyFactory(slot, root->GetTransform());
    if (object == nullptr) return nullptr;
    ILevelEnemy* enemy = object->GetComponent<ILevelEnemy>();
    // ILevelEnemy is an interface, so the cast finds the component behind it, which the weak
    // handle needs as its owner. Casting null gives null, so both failures meet in one check.
    auto* owner = dynamic_cast<Engine::Component*>(enemy);
    if (enemy == nullptr || owner == nullptr) {
        Engine::Log::ErrorF("[Active Room] The enemy made for {} has no enemy behaviour", object->Name());
        // The factory has already put the object in the scene, so a useless one must be destroyed
        // here; no list would ever lead to it.
        object->GetRuntime().Destroy(*object);
        return nullptr;
    }
    object->GetTransform().SetLocalScale(slot.Scale);
    enemy->SetLevel(level);
    enemy->SetPathPoints(slot.PathPoints);
    if (isWujin) enemy->SetVisionRange(WuJinVisionRange);
    // A patrolling enemy starts halfway along its first leg, overriding the slot's position:
    // points (0, 0, 0) and (4, 0, 2) put it at (2, 0, 1). A single point leaves it where the
    // factory placed it.
    if (slot.PathPoints.size() >= 2) {
        object->GetTransform().SetPosition((slot.PathPoints[0] + slot.PathPoints[1]) * 0.5f);
    }
    if (isActive) enemy->Initialise();
    // The boss test comes before the elite flag, so a boss type in an elite slot still counts as
    // Boss.
    const Strandfire::EnemyTier tier = Strandfire::IsBossType(slot.EnemyType) ? Strandfire::EnemyTier::Boss
                                       : slot.IsElite                         ? Strandfire::EnemyTier::Elite
                                                                              : Strandfire::EnemyTier::Regular;
    enemies.push_back({Engine::Ref<ILevelEnemy>(enemy, *owner), tier});
    if (isWujin) {
        // Comes after Initialise so that this one coin drop replaces whatever drops the enemy had
        // by then.
        enemy->ResetDrop({DropData(DropableItemType::Currency, CurrencyType::Coin, Strandfire::WeaponType::Dummy,
                                   WuJinEnemyCoins)});
    }
    return enemy;
}

void ActiveRoom::ActivateEnemies() {
    // An enemy's start may kill or spawn others; walk the live list by index.
    for (size_t i = 0; i < enemies.size(); ++i) {
        if (ILevelEnemy* enemy = enemies[i].Get()) enemy->Initialise();
    }
}

// Does nothing when the object is already gone. Callers take the entry out of the list first and
// pass their own copy, because Unload may call back into the room. Unload runs while the object
// still exists; destruction follows.
void ActiveRoom::DestroyEnemy(const RoomEnemy& handle) {
    ILevelEnemy* enemy = handle.Get();
    if (enemy == nullptr) return;
    enemy->Unload();
    if (auto* component = dynamic_cast<Engine::Component*>(enemy)) {
        Engine::GameObject& object = component->GetGameObject();
        object.GetRuntime().Destroy(object);
    }
}

void ActiveRoom::ClearEnemies() {
    // The list is swapped out before the walk, so code run by Unload sees an empty room and cannot
    // disturb the vector being iterated.
    std::vector<RoomEnemy> removed = std::exchange(enemies, {});
    for (const auto& enemy : removed) DestroyEnemy(enemy);
}

void ActiveRoom::ClearEnemy(ILevelEnemy& enemy) {
    const auto it = std::find_if(enemies.begin(), enemies.end(), [&](const auto& e) { return e.Get() == &enemy; });
    if (it == enemies.end()) return;
    // Copied because erase invalidates the iterator and the entry behind it.
    RoomEnemy removed = *it;
    enemies.erase(it);
    DestroyEnemy(removed);
}

// Splits the list in two, keeping the order of the living, and installs the survivors before
// destroying anyone. Handles whose object is gone land among the dead, where DestroyEnemy ignores
// them, which prunes them from the list.
void ActiveRoom::ClearDeadEnemies() {
    std::vector<RoomEnemy> alive;
    std::vector<RoomEnemy> dead;
    for (const auto& enemy : enemies) {
        ILevelEnemy* e = enemy.Get();
        if (e != nullptr && !e->IsDead()) {
            alive.push_back(enemy);
        } else {
            dead.push_back(enemy);
        }
    }
    enemies = std::move(alive);
    for (const auto& enemy : dead) DestroyEnemy(enemy);
}

std::vector<ILevelEnemy*> ActiveRoom::GetAliveEnemies() {
    std::vector<ILevelEnemy*> alive;
    for (const auto& enemy : enemies) {
        if (ILevelEnemy* e = enemy.Get(); e != nullptr && !e->IsDead()) alive.push_back(e);
    }
    return alive;
}

bool ActiveRoom::AreAllEnemiesDead() {
    return std::all_of(enemies.begin(), enemies.end(), [](const auto& enemy) {
        const ILevelEnemy* e = enemy.Get();
        return e == nullptr || e->IsDead();
    });
}

std::vector<ILevelEnemy*> ActiveRoom::Enemies() {
    std::vector<ILevelEnemy*> list;
    list.reserve(enemies.size());
    for (const auto& enemy : enemies) {
        if (ILevelEnemy* e = enemy.Get()) list.push_back(e);
    }
    return list;
}

std::vector<Engine::GameObject*> ActiveRoom::Chests() {
    std::vector<Engine::GameObject*> list;
    for (const auto& chest : chests) {
        if (Engine::GameObject* c = chest.Get()) list.push_back(c);
    }
    return list;
}

ExitPointBehaviour* ActiveRoom::GetExitPointBehaviour() { return exitPointBehaviour.Get(); }

// Compares addresses. An enemy not in the list, such as one already cleared, is answered as
// Regular.
Strandfire::EnemyTier ActiveRoom::TierOf(const ILevelEnemy& enemy) {
    for (const RoomEnemy& e : enemies) {
        if (e.Get() == &enemy) return e.tier;
    }
    return Strandfire::EnemyTier::Regular;
}

ILevelEnemy* ActiveRoom::GetEnemyForSpecialReward() {
    // The tier is the outer loop, so a boss late in the list beats an elite at its start.
    for (const Strandfire::EnemyTier tier : {Strandfire::EnemyTier::Boss, Strandfire::EnemyTier::Elite}) {
        for (const RoomEnemy& e : enemies) {
            if (e.tier == tier && e.Get() != nullptr) return e.Get();
        }
    }
    ILevelEnemy* deepest = nullptr;
    float deepestZ = 0.0f;
    for (const RoomEnemy& e : enemies) {
        ILevelEnemy* enemy = e.Get();
        const auto* component = dynamic_cast<const Engine::Component*>(enemy);
        if (enemy == nullptr || component == nullptr) continue;
        const float z = component->GetTransform().Position().z;
        // The first candidate is taken whatever its z, so rooms at negative depths work: -8 then
        // -3 ends with -3. The strict comparison leaves a tie with the earlier enemy.
        if (deepest == nullptr || z > deepestZ) {
            deepest = enemy;
            deepestZ = z;
        }
    }
    return deepest;
}

// Collects each enemy's drops in a list parallel to roomEnemies and hands them over in one go at
// the end. Needs the enemies and chests to be spawned already; later ones get nothing from this
// call.
void ActiveRoom::InitialiseDrop(const std::vector<DropData>& enemyDrop, const std::vector<DropData>& chestDrop) {
    const std::vector<ILevelEnemy*> roomEnemies = Enemies();
    std::vector<std::vector<DropData>> drops(roomEnemies.size());
    ILevelEnemy* special = nullptr;
    bool specialChosen = false;
    for (const DropData& drop : enemyDrop) {
        if (drop.IsCoin()) {
            const std::vector<int> parts = LevelController::SplitIntEqually(drop.amount, static_cast<int>(roomEnemies.size()));
            // Part i goes to index i of drops, so the split must not return more parts than there
            // are enemies.
            for (size_t i = 0; i < parts.size(); ++i) {
                drops[i].emplace_back(DropableItemType::Currency, drop.currencyType, Strandfire::WeaponType::Dummy, parts[i]);
            }
            continue;
        }
        // The receiver is looked up at the first drop that is not coins and then reused, so all
        // such drops land on one enemy. With no enemies it stays null and matches nobody.
        if (!specialChosen) {
            special = GetEnemyForSpecialReward();
            specialChosen = true;
        }
        for (size_t i = 0; i < roomEnemies.size(); ++i) {
            if (roomEnemies[i] == special) drops[i].push_back(drop.Clone());
        }
    }
    // Enemies without a share are reset too, with an empty list, which wipes the drops they came
    // with.
    for (size_t i = 0; i < roomEnemies.size(); ++i) roomEnemies[i]->ResetDrop(std::move(drops[i]));

    for (const auto& handle : chests) {
        Engine::GameObject* chest = handle.Get();
        if (chest == nullptr) continue;
        if (auto* behaviour = chest->GetComponent<ILevelChest>()) {
            behaviour->Init(chestDrop);
        } else if (!reportedChestWithoutBehaviour) {
            reportedChestWithoutBehaviour = true;
            Engine::Log::ErrorF("[Active Room] The chest '{}' has no chest behaviour: it holds no reward", chest->Name());
        }
    }
}

// Lets go of pooled objects first, then enemies, then the gate. Each list or handle is empty
// afterwards, so a second call finds nothing to do.
void ActiveRoom::Unload() {
    // Deactivating returns a pooled object to its pool.
    std::vector<Engine::Ref<Engine::GameObject>> placed = std::exchange(activeObjects, {});
    for (const auto& handle : placed) {
        if (Engine::GameObject* object = handle.Get()) {
            // Detached so that the object does not hang under this room's root while it waits in
            // its pool.
            object->GetTransform().SetParent(nullptr);
            object->SetActive(false);
        }
    }
    // The chests were already returned through activeObjects; only their second set of handles is
    // left to drop.
    chests.clear();

    ClearEnemies();

    if (ExitPointBehaviour* gate = exitPointBehaviour.Get()) {
        // The gate's own clean-up runs before its object is destroyed.
        gate->Unload();
        Engine::GameObject& object = gate->GetGameObject();
        object.GetRuntime().Destroy(object);
    }
    exitPointBehaviour.Reset();
}

}  // namespace Kelvarin::LevelSystem
