#include "game/level/ActiveRoom.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/pool/ObjectPool.h"
#include "game/level/ChestData.h"
#include "game/level/ExitPointBehaviour.h"
#include "game/level/ILevelEnemy.h"
#include "game/level/LevelItem.h"

#include <algorithm>

namespace Kelvarin::LevelSystem {

void ActiveRoom::Initialise(Engine::GameObject& root) {
    levelObject = Engine::Ref<Engine::GameObject>(root);
    activeObjects.clear();
    enemies.clear();
    chests.clear();
}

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
}

void ActiveRoom::Place(Engine::GameObject& object, Engine::Vector3 position, Engine::Quaternion rotation,
                       Engine::Vector3 scale) {
    Engine::Transform& transform = object.GetTransform();
    Engine::GameObject* root = levelObject.Get();
    transform.SetParent(root != nullptr ? &root->GetTransform() : nullptr);
    transform.SetPositionAndRotation(position, rotation);
    transform.SetLocalScale(scale);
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
        exitPointBehaviour.Reset();
        return;
    }
    exitPointBehaviour = Engine::Ref<ExitPointBehaviour>(*behaviour);
    behaviour->Initialise();
}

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
    auto* owner = dynamic_cast<Engine::Component*>(enemy);
    if (enemy == nullptr || owner == nullptr) {
        Engine::Log::ErrorF("[Active Room] The enemy made for {} has no enemy behaviour", object->Name());
        object->GetRuntime().Destroy(*object);
        return nullptr;
    }
    object->GetTransform().SetLocalScale(slot.Scale);
    enemy->SetLevel(level);
    enemy->SetPathPoints(slot.PathPoints);
    if (isWujin) enemy->SetVisionRange(WuJinVisionRange);
    if (slot.PathPoints.size() >= 2) {
        object->GetTransform().SetPosition((slot.PathPoints[0] + slot.PathPoints[1]) * 0.5f);
    }
    if (isActive) enemy->Initialise();
    enemies.emplace_back(enemy, *owner);
    if (isWujin) {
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

void ActiveRoom::DestroyEnemy(const Engine::Ref<ILevelEnemy>& handle) {
    ILevelEnemy* enemy = handle.Get();
    if (enemy == nullptr) return;
    enemy->Unload();
    if (auto* component = dynamic_cast<Engine::Component*>(enemy)) {
        Engine::GameObject& object = component->GetGameObject();
        object.GetRuntime().Destroy(object);
    }
}

void ActiveRoom::ClearEnemies() {
    std::vector<Engine::Ref<ILevelEnemy>> removed = std::exchange(enemies, {});
    for (const auto& enemy : removed) DestroyEnemy(enemy);
}

void ActiveRoom::ClearEnemy(ILevelEnemy& enemy) {
    const auto it = std::find_if(enemies.begin(), enemies.end(), [&](const auto& e) { return e.Get() == &enemy; });
    if (it == enemies.end()) return;
    Engine::Ref<ILevelEnemy> removed = *it;
    enemies.erase(it);
    DestroyEnemy(removed);
}

void ActiveRoom::ClearDeadEnemies() {
    std::vector<Engine::Ref<ILevelEnemy>> alive;
    std::vector<Engine::Ref<ILevelEnemy>> dead;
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

void ActiveRoom::Unload() {
    // Deactivating returns a pooled object to its pool.
    std::vector<Engine::Ref<Engine::GameObject>> placed = std::exchange(activeObjects, {});
    for (const auto& handle : placed) {
        if (Engine::GameObject* object = handle.Get()) {
            object->GetTransform().SetParent(nullptr);
            object->SetActive(false);
        }
    }
    chests.clear();

    ClearEnemies();

    if (ExitPointBehaviour* gate = exitPointBehaviour.Get()) {
        gate->Unload();
        Engine::GameObject& object = gate->GetGameObject();
        object.GetRuntime().Destroy(object);
    }
    exitPointBehaviour.Reset();
}

}  // namespace Kelvarin::LevelSystem
