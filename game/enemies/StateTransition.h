#pragma once
// StateTransition<T>: one way out of a state. `Evaluate` answers whether to leave and, when it
// does, writes the next state into its argument. Independent transitions are tried every frame
// after the state's update; OnFinish transitions only when the state announces it is done.
// A predicate may act (light a fuse) before it answers: it is called only when its kind is tried.
#include <functional>
#include <utility>

namespace Kelvarin::Enemy {

enum class StateTransitionType { Independent = 0, OnFinish = 1 };

template <typename T>
struct StateTransition {
    using Predicate = std::function<bool(T& nextState)>;

    StateTransition(Predicate evaluate, StateTransitionType type = StateTransitionType::Independent)
        : transitionType(type), Evaluate(std::move(evaluate)) {}

    StateTransitionType transitionType;
    Predicate Evaluate;
};

}  // namespace Kelvarin::Enemy
