/*
 * Finds the rifleman on its own game object and builds the shared table around it, or logs an
 * error and adds no states.
 */
#include "game/enemies/RifleStateMachine.h"

#include "engine/core/Log.h"
#include "game/enemies/RifleEnemyBehavior.h"

namespace Kelvarin::Enemy {

void RifleStateMachine::Awake() {
    enemy = GetGameObject().GetComponent<Strandfire::RifleEnemyBehavior>();
    if (enemy == nullptr) {
        Engine::Log::ErrorF("[State Machine]: {0} has no RifleEnemyBehavior", GetGameObject().Name());
        return;
    }
    AddRiflemanTable(*enemy);
}

}  // namespace Kelvarin::Enemy
