/*
 * Builds a one-way table: patrolling leads to following or straight to attacking, and following
 * leads to attacking. Attacking gets no transition, since the attack ends in the enemy's own
 * death.
 */
#include "game/enemies/DemoStateMachine.h"

#include "game/enemies/AttackingState.h"
#include "game/enemies/DemoEnemyBehavior.h"
#include "game/enemies/EnemyConditions.h"
#include "game/enemies/FollowingState.h"
#include "game/enemies/PatrollingState.h"

namespace Kelvarin::Enemy {

using namespace Conditions;
using S_ = DemoState;

void DemoStateMachine::Awake() {
    enemy = GetGameObject().GetComponent<Strandfire::DemoEnemyBehavior>();
    if (enemy == nullptr) {
        Engine::Log::ErrorF("[State Machine]: {0} has no DemoEnemyBehavior", GetGameObject().Name());
        return;
    }
    Strandfire::DemoEnemyBehavior& e = *enemy;
    AddState(S_::Patrolling, std::make_unique<PatrollingState>(e));
    AddState(S_::Following, std::make_unique<FollowingState>(e));
    AddState(S_::Attacking, std::make_unique<AttackingState>(e));
    AddTransition(S_::Patrolling, {[&e](S_& next) {
                      if (!V(e) && !H(e)) return false;
                      // Lit before the target state is chosen, so both ways out of Patrolling have
                      // a burning fuse and Following need not light it.
                      e.LightUpFuse();
                      if (A(e)) return GoTo(next, S_::Attacking);
                      return GoTo(next, S_::Following);
                  }});
    // GoTo stands last in the chain, so next stays untouched unless every condition before it
    // holds.
    AddTransition(S_::Following, {[&e](S_& next) { return A(e) && S(e) && !P(e) && GoTo(next, S_::Attacking); }});
}

}  // namespace Kelvarin::Enemy
