/*
 * Fills the boss's state table once, in Awake: first the states, each built on the same behaviour,
 * then the transitions between them. A transition is a predicate that reads the boss's current
 * distances, writes the state to go to and returns whether to go. Hidden has a rule of its own,
 * while the other five states share one ordered list and differ only in when it is tried.
 */
#include "game/enemies/BossStateMachine.h"

#include "game/enemies/BossChasingState.h"
#include "game/enemies/BossEnteringState.h"
#include "game/enemies/BossHiddenState.h"
#include "game/enemies/BossIdleState.h"
#include "game/enemies/KikkingState.h"
#include "game/enemies/ShootingState.h"
#include "game/enemies/EnemyConditions.h"

namespace Kelvarin::Enemy {

using Conditions::GoTo;
using B_ = BossState;

void BossStateMachine::Awake() {
    enemy = GetGameObject().GetComponent<Strandfire::BossBomberBehaviour>();
    if (enemy == nullptr) {
        Engine::Log::ErrorF("[State Machine]: {0} has no BossBomberBehaviour", GetGameObject().Name());
        return;
    }
    // The lambdas below outlive Awake, yet they refer to the component itself and not to a local
    // copy, so each call sees its current distances.
    BossBomber& e = *enemy;
    AddState(B_::Hidden, std::make_unique<BossHiddenState>(e));
    AddState(B_::Entering, std::make_unique<BossEnteringState>(e));
    AddState(B_::Idle, std::make_unique<BossIdleState>(e));
    AddState(B_::Chasing, std::make_unique<BossChasingState>(e));
    AddState(B_::Shooting, std::make_unique<ShootingState>(e));
    AddState(B_::Hitting, std::make_unique<KikkingState>(e));

    AddTransition(B_::Hidden, {[&e](B_& next) {
                      if (e.DistanceToPlayer() >= BossBomber::EnterDistance) return false;
                      // Enter() runs inside the predicate, after the distance check, so asking
                      // while the player is too far away has no effect on the boss.
                      e.Enter();
                      return GoTo(next, B_::Entering);
                  }});
    const StateTransition<B_>::Predicate toIdle = [&e](B_& next) {
        return e.DistanceToPlayer() > e.VisionRange() && GoTo(next, B_::Idle);
    };
    const StateTransition<B_>::Predicate toKicking = [&e](B_& next) {
        return e.DistanceToPlayer() < e.KickDistance() && GoTo(next, B_::Hitting);
    };
    const StateTransition<B_>::Predicate toShooting = [&e](B_& next) {
        // The lower bound is open and the upper one closed: with limits of 3 and 8, a distance of
        // 8 shoots, but exactly 3 does not.
        const float d = e.DistanceToPlayer();
        return d > e.AttackDistanceMin() && d <= e.AttackDistanceMax() && GoTo(next, B_::Shooting);
    };
    const StateTransition<B_>::Predicate toChasing = [](B_& next) { return GoTo(next, B_::Chasing); };
    for (const B_ state : {B_::Idle, B_::Chasing, B_::Entering, B_::Hitting, B_::Shooting}) {
        const StateTransitionType kind = state == B_::Idle || state == B_::Chasing ? StateTransitionType::Independent
                                                                                    : StateTransitionType::OnFinish;
        // Order decides overlaps: a distance that suits both a kick and a shot gives the kick.
        // toChasing has no condition, so anything placed after it would not be reached.
        for (const auto& predicate : {toIdle, toKicking, toShooting, toChasing}) AddTransition(state, {predicate, kind});
    }
}

}  // namespace Kelvarin::Enemy
