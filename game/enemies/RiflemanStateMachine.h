#pragma once
// The rifleman's table, which the cowboy shares; every transition is tried every frame and the
// first branch that holds wins:
//   Patrolling: if V or H: F -> Fleeing; A -> Attacking; else -> Following.
//   Following:  F -> Fleeing; A and S -> Attacking.
//   Fleeing:    not A -> Following.
//   Attacking:  only once its attack finished and the player lives: F -> Fleeing; A -> Attacking;
//               else -> Following.
// `State` is the machine's own enum with Patrolling, Following, Attacking and Fleeing.
#include "game/enemies/AbstractStateMachine.h"
#include "game/enemies/AimAndAttackState.h"
#include "game/enemies/EnemyConditions.h"
#include "game/enemies/FleeingState.h"
#include "game/enemies/FollowingState.h"
#include "game/enemies/PatrollingState.h"

#include <memory>

namespace Kelvarin::Enemy {

template <typename State>
class RiflemanStateMachine : public AbstractStateMachine<State> {
protected:
    // The four states of `e` and their transitions.
    void AddRiflemanTable(Strandfire::BaseEnemyBehavior& e) {
        using namespace Conditions;
        this->AddState(State::Patrolling, std::make_unique<PatrollingState>(e));
        this->AddState(State::Following, std::make_unique<FollowingState>(e));
        this->AddState(State::Fleeing, std::make_unique<FleeingState>(e));
        AimAndAttackState& attack = this->AddState(State::Attacking, std::make_unique<AimAndAttackState>(e));
        this->AddTransition(State::Patrolling, {[&e](State& next) {
                                if (!V(e) && !H(e)) return false;
                                if (F(e)) return GoTo(next, State::Fleeing);
                                if (A(e)) return GoTo(next, State::Attacking);
                                return GoTo(next, State::Following);
                            }});
        this->AddTransition(State::Following, {[&e](State& next) {
                                if (F(e)) return GoTo(next, State::Fleeing);
                                if (A(e) && S(e)) return GoTo(next, State::Attacking);
                                return false;
                            }});
        this->AddTransition(State::Fleeing, {[&e](State& next) { return !A(e) && GoTo(next, State::Following); }});
        this->AddTransition(State::Attacking, {[&e, &attack](State& next) {
                                if (!attack.IsFinished || P(e)) return false;
                                if (F(e)) return GoTo(next, State::Fleeing);
                                if (A(e)) return GoTo(next, State::Attacking);
                                return GoTo(next, State::Following);
                            }});
    }
};

}  // namespace Kelvarin::Enemy
