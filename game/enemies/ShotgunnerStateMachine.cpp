/*
 * Builds the shotgunner's states and the rules for moving between them, once its behaviour has
 * been found on the same game object. Each rule either names the next state through GoTo or
 * returns false to stay. The rules capture the enemy and the attack state by reference, so both
 * must outlive them.
 */
#include "game/enemies/ShotgunnerStateMachine.h"

#include "game/enemies/AimAndAttackState.h"
#include "game/enemies/EnemyConditions.h"
#include "game/enemies/FollowingState.h"
#include "game/enemies/PatrollingState.h"
#include "game/enemies/ShotgunerEnemyBehavior.h"

namespace Kelvarin::Enemy {

using namespace Conditions;
using S_ = ShotgunnerState;

void ShotgunnerStateMachine::Awake() {
    enemy = GetGameObject().GetComponent<Strandfire::ShotgunerEnemyBehavior>();
    if (enemy == nullptr) {
        Engine::Log::ErrorF("[State Machine]: {0} has no ShotgunerEnemyBehavior", GetGameObject().Name());
        return;
    }
    Strandfire::ShotgunerEnemyBehavior& e = *enemy;
    AddState(S_::Patrolling, std::make_unique<PatrollingState>(e));
    AddState(S_::Following, std::make_unique<FollowingState>(e));
    // The reference is kept because the rule for leaving Attacking reads IsFinished from this very
    // state.
    AimAndAttackState& attack = AddState(S_::Attacking, std::make_unique<AimAndAttackState>(e));
    AddTransition(S_::Patrolling, {[&e](S_& next) {
                      if (!V(e) && !H(e)) return false;
                      if (A(e) && S(e)) return GoTo(next, S_::Attacking);
                      return GoTo(next, S_::Following);
                  }});
    AddTransition(S_::Following, {[&e](S_& next) { return A(e) && S(e) && GoTo(next, S_::Attacking); }});
    AddTransition(S_::Attacking, {[&e, &attack](S_& next) {
                      // Both conditions block every way out, so the machine stays in Attacking
                      // while P holds, even after the volley is over.
                      if (!attack.IsFinished || P(e)) return false;
                      if (A(e) && S(e)) return GoTo(next, S_::Attacking);
                      return GoTo(next, S_::Following);
                  }});
}

}  // namespace Kelvarin::Enemy
