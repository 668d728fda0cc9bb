#pragma once
// AbstractStateMachine<T>: the decision engine of every enemy, one component per enemy. `T` is the
// machine's own state enum. The machine owns its states (StateCase) and runs the current one:
//
//   1. StartMachine: the start state becomes current and starts (the machine subscribes to the
//      state's finish first, then calls OnStart). Starting a running machine ends its current
//      state first, so a room restart never leaves a state subscribed twice.
//   2. Every frame while playing (Update): the current state's OnUpdate, then its Independent
//      transitions in list order; the first that answers true ends the current state
//      (unsubscribe, OnEnd), makes its answer current and starts that. A transition back to the
//      same state ends and restarts it.
//   3. When the current state finishes: its OnFinish transitions, the same way.
//   4. StopMachine: not playing any more; the current state ends. Stopping a stopped machine
//      does nothing.
// A state that finished or was replaced during its OnUpdate has moved on: the independent
// transitions of that frame are not tried (the new state's are, from the next frame). A state may
// finish inside its own OnStart; its on-finish transitions then run at once.
//
// A concrete machine builds its states once, in Awake, before anything starts it:
//
//   enum class RangeState { Patrolling = 0, Following = 1, Attacking = 2, Fleeing = 3 };
//   class RangeStateMachine final : public AbstractStateMachine<RangeState> {
//   protected:
//       void Awake() override {
//           auto& enemy = *GetGameObject().GetComponent<RangeEnemyBehaviour>();
//           startState = RangeState::Patrolling;
//           AddState(RangeState::Patrolling, std::make_unique<PatrollingState>(enemy));
//           AddTransition(RangeState::Patrolling, {[&enemy](RangeState& next) {
//               if (!enemy.IsTargetInVisionRange()) return false;
//               next = RangeState::Following;
//               return true;
//           }});
//           auto& attack = AddState(RangeState::Attacking, std::make_unique<AimAndAttackState>(enemy));
//           AddTransition(RangeState::Attacking, {[&attack](RangeState& next) { ... attack.IsFinished ... }});
//       }
//   };
//
// The enemy behaviour reaches it through IStateMachine (StartMachine on Initialise, StopMachine
// on death). Predicates and states borrow the enemy: both live on the same object. Main thread
// only; nothing here allocates per frame.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Assert.h"
#include "game/enemies/IStateMachine.h"
#include "game/enemies/StateCase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

namespace Kelvarin::Enemy {

template <typename T>
class AbstractStateMachine : public Engine::Behaviour, public IStateMachine {
    static_assert(std::is_enum_v<T>, "a machine's states are an enum");

public:
    void StartMachine() override {
        if (isPlaying) EndState(currentState);
        if (!states.contains(startState)) {
            Engine::Log::ErrorF("[State Machine]: {0} has no start state {1}", GetGameObject().Name(),
                                static_cast<int>(startState));
            isPlaying = false;
            return;
        }
        isPlaying = true;
        currentState = startState;
        StartState(currentState);
    }

    void StopMachine() override {
        if (!isPlaying) return;
        isPlaying = false;
        EndState(currentState);
    }

    [[nodiscard]] int GetCurentState() const override { return static_cast<int>(currentState); }
    [[nodiscard]] bool IsPlaying() const override { return isPlaying; }
    [[nodiscard]] T CurrentState() const { return currentState; }
    [[nodiscard]] bool HasState(T state) const { return states.contains(state); }

    // The state StartMachine begins with.
    T startState{};

protected:
    // Adds a state (replacing one of the same value, transitions included) and returns it, so a
    // machine can keep a typed reference for its predicates. Never while playing.
    template <typename S>
    S& AddState(T id, std::unique_ptr<S> state) {
        static_assert(std::is_base_of_v<IStateBehavior, S>, "a state implements IStateBehavior");
        ENGINE_ASSERT(!isPlaying, "states are built before the machine starts");
        ENGINE_ASSERT(state != nullptr, "a state object is needed");
        S& typed = *state;
        StateCase<T>& entry = states[id];
        entry.state = std::move(state);
        entry.transitions.clear();
        return typed;
    }
    // Appends a way out of `from`, which must have been added. Never while playing.
    void AddTransition(T from, StateTransition<T> transition) {
        ENGINE_ASSERT(!isPlaying, "transitions are built before the machine starts");
        const auto it = states.find(from);
        ENGINE_ASSERT(it != states.end(), "a transition needs its state added first");
        it->second.transitions.push_back(std::move(transition));
    }

    // Subscribe to the state's finish, then OnStart.
    void StartState(T id) {
        const auto it = states.find(id);
        if (it == states.end()) return;
        current = &it->second;
        ++generation;
        finishSubscription = current->state->SubscribeOnFinish([this] { OnStateFinished(); });
        current->state->OnStart();
    }
    // Unsubscribe, then OnEnd.
    void EndState(T id) {
        const auto it = states.find(id);
        if (it == states.end()) return;
        if (current == &it->second) {
            it->second.state->UnsubscribeFromFinish(finishSubscription);
            finishSubscription = 0;
            current = nullptr;
            ++generation;
        }
        it->second.state->OnEnd();
    }
    // The current state said it is done: its on-finish transitions.
    void OnStateFinished() {
        if (!isPlaying || current == nullptr) return;
        TryTransitions(*current, StateTransitionType::OnFinish);
    }

    // The per-frame step.
    void Update() override {
        if (!isPlaying || current == nullptr) return;
        StateCase<T>& active = *current;
        const std::uint64_t stamp = generation;
        active.state->OnUpdate();
        if (!isPlaying || generation != stamp) return;
        TryTransitions(active, StateTransitionType::Independent);
    }

    std::map<T, StateCase<T>> states;

private:
    void TryTransitions(StateCase<T>& from, StateTransitionType type) {
        const std::uint64_t stamp = generation;
        for (StateTransition<T>& transition : from.transitions) {
            if (transition.transitionType != type) continue;
            T next = currentState;
            const bool fires = transition.Evaluate(next);
            // A predicate that moved the machine itself (or stopped it) has had its say.
            if (!isPlaying || generation != stamp) return;
            if (!fires) continue;
            if (!states.contains(next)) {
                Engine::Log::ErrorF("[State Machine]: {0} has no state {1} to go to from {2}", GetGameObject().Name(),
                                    static_cast<int>(next), static_cast<int>(currentState));
                return;
            }
            EndState(currentState);
            currentState = next;
            StartState(next);
            return;
        }
    }

    T currentState{};
    bool isPlaying = false;
    StateCase<T>* current = nullptr;
    // Changes whenever a state starts or ends, so a step can tell that the machine moved under it.
    std::uint64_t generation = 0;
    Engine::SubscriptionId finishSubscription = 0;
};

}  // namespace Kelvarin::Enemy
