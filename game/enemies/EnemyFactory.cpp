/*
 * Turns a room slot into a live enemy in three steps: database row, template instance, then
 * behaviour set-up. Each step needs the result of the one before, and a failed step ends Create
 * with null, so a caller must accept a slot that stays empty. Install passes Create on as a plain
 * function, and no state is kept between calls.
 */
#include "game/enemies/EnemyFactory.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/enemies/BaseEnemyBehavior.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyEnumName.h"
#include "game/level/ActiveRoom.h"

namespace Kelvarin::Strandfire {

Engine::GameObject* EnemyFactory::Create(const LevelSystem::EnemyEntityData& slot, Engine::Transform& parent) {
    EnemyData* data = EnemyController::GetEnemyData(slot.EnemyType);
    if (data == nullptr) return nullptr;
    const Engine::ContentLibrary* content = Engine::ContentLibrary::TryCurrent();
    if (content == nullptr) {
        Engine::Log::Error("[Enemies]: no content library to build enemies from");
        return nullptr;
    }
    const std::string& templateName = data->enemyTemplate.Name;
    Engine::GameObject* object = content->Templates().Instantiate(templateName, slot.Position, slot.Rotation, &parent);
    if (object == nullptr) {
        Engine::Log::ErrorF("[Enemies]: the template \"{0}\" of {1} could not be built", templateName,
                            EnumName(slot.EnemyType));
        return nullptr;
    }
    auto* enemy = object->GetComponent<BaseEnemyBehavior>();
    if (enemy == nullptr) {
        Engine::Log::ErrorF("[Enemies]: the template \"{0}\" has no enemy behaviour", templateName);
        // The object already hangs under the room's parent here, so returning null alone would
        // leave an enemy without behaviour standing in the room.
        object->GetRuntime().Destroy(*object);
        return nullptr;
    }
    enemy->SetEnemyData(*data, slot.IsElite);
    return object;
}

void EnemyFactory::Install() { LevelSystem::ActiveRoom::SetEnemyFactory(&EnemyFactory::Create); }

}  // namespace Kelvarin::Strandfire
