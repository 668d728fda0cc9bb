/*
 * Finds the cowboy's behaviour on its own object and passes it to the shared rifleman table;
 * without one it logs and adds nothing.
 */
#include "game/enemies/CowboyStateMachine.h"

#include "engine/core/Log.h"
#include "game/enemies/CowboyEnemyBehavior.h"

namespace Kelvarin::Enemy {

void CowboyStateMachine::Awake() {
    enemy = GetGameObject().GetComponent<Strandfire::CowboyEnemyBehavior>();
    if (enemy == nullptr) {
        Engine::Log::ErrorF("[State Machine]: {0} has no CowboyEnemyBehavior", GetGameObject().Name());
        return;
    }
    AddRiflemanTable(*enemy);
}

}  // namespace Kelvarin::Enemy
