/*
 * Wires the melee enemy's two states together in Awake(), with a single transition from patrolling
 * to fighting.
 */
#include "game/enemies/MeleeStateMachine.h"

#include "game/enemies/EnemyConditions.h"
#include "game/enemies/MeleeFollowAttackState.h"
#include "game/enemies/PatrollingState.h"

namespace Kelvarin::Enemy {

using namespace Conditions;

// If the enemy component is missing, this logs an error and registers nothing. The states and the
// lambda refer to that component, so it must outlive them.
void MeleeStateMachine::Awake() {
    enemy = GetGameObject().GetComponent<Strandfire::MeleeEnemyBehaviour>();
    if (enemy == nullptr) {
        Engine::Log::ErrorF("[State Machine]: {0} has no MeleeEnemyBehaviour", GetGameObject().Name());
        return;
    }
    Strandfire::MeleeEnemyBehaviour& e = *enemy;
    AddState(MeleeState::Patrolling, std::make_unique<PatrollingState>(e));
    AddState(MeleeState::Attacking, std::make_unique<MeleeFollowAttackState>(e));
    AddTransition(MeleeState::Patrolling,
                  {[&e](MeleeState& next) { return (V(e) || H(e)) && GoTo(next, MeleeState::Attacking); }});
}

}  // namespace Kelvarin::Enemy
