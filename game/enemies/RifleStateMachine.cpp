#include "game/enemies/RifleStateMachine.h"

#include "game/enemies/AimAndAttackState.h"
#include "game/enemies/EnemyConditions.h"
#include "game/enemies/FleeingState.h"
#include "game/enemies/FollowingState.h"
#include "game/enemies/PatrollingState.h"
#include "game/enemies/RifleEnemyBehavior.h"

namespace Kelvarin::Enemy {

using namespace Conditions;
using S_ = RifleState;

void RifleStateMachine::Awake() {
    enemy = GetGameObject().GetComponent<Strandfire::RifleEnemyBehavior>();
    if (enemy == nullptr) {
        Engine::Log::ErrorF("[State Machine]: {0} has no RifleEnemyBehavior", GetGameObject().Name());
        return;
    }
    Strandfire::RifleEnemyBehavior& e = *enemy;
    AddState(S_::Patrolling, std::make_unique<PatrollingState>(e));
    AddState(S_::Following, std::make_unique<FollowingState>(e));
    AddState(S_::Fleeing, std::make_unique<FleeingState>(e));
    AimAndAttackState& attack = AddState(S_::Attacking, std::make_unique<AimAndAttackState>(e));
    AddTransition(S_::Patrolling, {[&e](S_& next) {
                      if (!V(e) && !H(e)) return false;
                      if (F(e)) return GoTo(next, S_::Fleeing);
                      if (A(e)) return GoTo(next, S_::Attacking);
                      return GoTo(next, S_::Following);
                  }});
    AddTransition(S_::Following, {[&e](S_& next) {
                      if (F(e)) return GoTo(next, S_::Fleeing);
                      if (A(e) && S(e)) return GoTo(next, S_::Attacking);
                      return false;
                  }});
    AddTransition(S_::Fleeing, {[&e](S_& next) { return !A(e) && GoTo(next, S_::Following); }});
    AddTransition(S_::Attacking, {[&e, &attack](S_& next) {
                      if (!attack.IsFinished || P(e)) return false;
                      if (F(e)) return GoTo(next, S_::Fleeing);
                      if (A(e)) return GoTo(next, S_::Attacking);
                      return GoTo(next, S_::Following);
                  }});
}

}  // namespace Kelvarin::Enemy
