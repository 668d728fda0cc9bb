/*
 * Builds the state graph of the grenade-throwing enemy once, in Awake(). Each transition is a
 * lambda that looks at the enemy, writes the chosen state to `next` through GoTo() and returns
 * false to stay where it is. The order of the tests inside a lambda is the priority between
 * states.
 */
#include "game/enemies/GrenaderStateMachine.h"

#include "game/enemies/AttackingState.h"
#include "game/enemies/EnemyConditions.h"
#include "game/enemies/FleeingState.h"
#include "game/enemies/FollowingState.h"
#include "game/enemies/PatrollingState.h"
#include "game/enemies/GrenaderEnemyBehavior.h"

namespace Kelvarin::Enemy {

using namespace Conditions;
using S_ = GrenaderState;

// Without the enemy component no states or transitions are registered. The states and lambdas hold
// references to that component, so it must outlive them.
void GrenaderStateMachine::Awake() {
    enemy = GetGameObject().GetComponent<Strandfire::GrenaderEnemyBehavior>();
    if (enemy == nullptr) {
        Engine::Log::ErrorF("[State Machine]: {0} has no GrenaderEnemyBehavior", GetGameObject().Name());
        return;
    }
    Strandfire::GrenaderEnemyBehavior& e = *enemy;
    AddState(S_::Patrolling, std::make_unique<PatrollingState>(e));
    AddState(S_::Following, std::make_unique<FollowingState>(e));
    AddState(S_::Fleeing, std::make_unique<FleeingState>(e));
    // The reference is kept because the transition out of Attacking has to read this state's
    // IsFinished.
    AttackingState& attack = AddState(S_::Attacking, std::make_unique<AttackingState>(e));
    AddTransition(S_::Patrolling, {[&e](S_& next) {
                      if (!V(e) && !H(e)) return false;
                      // F is tested before A, so Fleeing wins when both hold.
                      if (F(e)) return GoTo(next, S_::Fleeing);
                      if (A(e)) return GoTo(next, S_::Attacking);
                      return GoTo(next, S_::Following);
                  }});
    AddTransition(S_::Following, {[&e](S_& next) {
                      if (F(e)) return GoTo(next, S_::Fleeing);
                      if (A(e) && !P(e)) return GoTo(next, S_::Attacking);
                      return false;
                  }});
    // F is not tested again here: once fleeing, the enemy keeps at it until A turns false.
    AddTransition(S_::Fleeing, {[&e](S_& next) { return !A(e) && GoTo(next, S_::Following); }});
    AddTransition(S_::Attacking, {[&e, &attack](S_& next) {
                      if (!attack.IsFinished || P(e)) return false;
                      if (F(e)) return GoTo(next, S_::Fleeing);
                      // Choosing Attacking from Attacking is how one throw follows another.
                      if (A(e)) return GoTo(next, S_::Attacking);
                      return GoTo(next, S_::Following);
                  }});
}

}  // namespace Kelvarin::Enemy
