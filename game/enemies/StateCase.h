#pragma once
// StateCase<T>: a state of a machine with its ways out, tried in list order (the first that
// answers true wins). The case owns its state.
#include "game/enemies/IStateBehavior.h"
#include "game/enemies/StateTransition.h"

#include <memory>
#include <vector>

namespace Kelvarin::Enemy {

template <typename T>
struct StateCase {
    std::unique_ptr<IStateBehavior> state;
    std::vector<StateTransition<T>> transitions;
};

}  // namespace Kelvarin::Enemy
