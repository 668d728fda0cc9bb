#pragma once
// Makes the enemy of a room slot: the enemies database row of the slot's type names the object
// template; the template is instantiated at the slot's pose under the room's parent and its enemy
// behaviour gets the row and the elite flag. Install() hands this to ActiveRoom at start-up.
#include "game/level/RoomEntities.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Kelvarin::Strandfire {

class EnemyFactory final {
public:
    EnemyFactory() = delete;

    // Null (logged) without a database row, a content library or the template, or when the
    // template has no enemy behaviour.
    [[nodiscard]] static Engine::GameObject* Create(const LevelSystem::EnemyEntityData& slot, Engine::Transform& parent);
    // ActiveRoom::SetEnemyFactory(Create).
    static void Install();
};

}  // namespace Kelvarin::Strandfire
