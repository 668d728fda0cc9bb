// The enemies' decision engine over an endless wave: 50 machines stepped in one frame, each
// patrolling, following and attacking by distance predicates, with attacks that finish every few
// frames (so states switch all the time). The counter "allocs/frame" counts heap allocations
// during the measured frames: switching states must not allocate.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/enemies/AbstractStateMachine.h"
#include "game/enemies/StateBehavior.h"

#include "bench/AllocationCounter.h"

#include <benchmark/benchmark.h>


namespace {

using Kelvarin::Enemy::AbstractStateMachine;
using Kelvarin::Enemy::StateBehavior;
using Kelvarin::Enemy::StateTransition;
using Kelvarin::Enemy::StateTransitionType;

// Steps many small state machines through Runtime::Frame and counts the heap allocations made
// meanwhile. Each enemy pairs a Walker, which holds a distance and a speed, with a WalkerMachine
// whose transitions read that distance. The two moving states advance the walker, while the attack
// state leaves it in place and ends by itself after a fixed number of updates. The Walker has to
// be attached before its machine, because Awake looks it up.
constexpr int WaveEnemies = 50;
constexpr int AttackFrames = 5;
constexpr float FrameSeconds = 1.0f / 60.0f;

// A walker that swings in and out of range of a player at the origin.
class Walker final : public Engine::Component {
public:
    float Distance = 0.0f;
    float Speed = 0.0f;
    // Moves a fixed amount per call, whatever the frame time. After an overshoot the reversed step
    // leads back to about the previous distance: at speed 0.1, 20.05 turns round and the next call
    // gives 19.95.
    void Step() {
        Distance += Speed;
        if (Distance > 20.0f || Distance < 0.0f) Speed = -Speed;
    }
};

enum class WalkerState { Patrolling = 0, Following = 1, Attacking = 2 };

class MoveState final : public StateBehavior<Walker> {
public:
    using StateBehavior::StateBehavior;
    void OnUpdate() override { Target->Step(); }
};

class SwingState final : public StateBehavior<Walker> {
public:
    using StateBehavior::StateBehavior;
    // The same state object serves every attack, so the count must restart here; otherwise a
    // second attack would begin at 5 and the equality test below would not match again.
    void OnStart() override { frames = 0; }
    void OnUpdate() override {
        if (++frames == AttackFrames) InvokeOnFinished();
    }

private:
    int frames = 0;
};

class WalkerMachine final : public AbstractStateMachine<WalkerState> {
protected:
    // The transitions capture the walker by reference, so it must live as long as the machine.
    void Awake() override {
        Walker& walker = *GetGameObject().GetComponent<Walker>();
        startState = WalkerState::Patrolling;
        AddState(WalkerState::Patrolling, std::make_unique<MoveState>(walker));
        AddState(WalkerState::Following, std::make_unique<MoveState>(walker));
        AddState(WalkerState::Attacking, std::make_unique<SwingState>(walker));
        // A predicate writes next only when it returns true.
        AddTransition(WalkerState::Patrolling, {[&walker](WalkerState& next) {
                          if (walker.Distance > 12.0f) return false;
                          next = WalkerState::Following;
                          return true;
                      }});
        AddTransition(WalkerState::Following, {[&walker](WalkerState& next) {
                          if (walker.Distance > 6.0f) return false;
                          next = WalkerState::Attacking;
                          return true;
                      }});
        // Following starts at 12 or less but ends only at 15 or more. At 13 a patroller keeps
        // patrolling and a follower keeps following, so the two do not flip back and forth on one
        // threshold.
        AddTransition(WalkerState::Following, {[&walker](WalkerState& next) {
                          if (walker.Distance < 15.0f) return false;
                          next = WalkerState::Patrolling;
                          return true;
                      }});
        // Needs no distance test, since it is tied to the attack finishing. The walker stood still
        // meanwhile, so it is still within 6 when Following resumes.
        AddTransition(WalkerState::Attacking, {[](WalkerState& next) {
                                                   next = WalkerState::Following;
                                                   return true;
                                               },
                                               StateTransitionType::OnFinish});
    }
};

void BM_StateMachinesWave50(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Runtime runtime;
    for (int i = 0; i < WaveEnemies; ++i) {
        Engine::GameObject& enemy = Engine::GameObject::Create("Enemy");
        Walker& walker = enemy.AddComponent<Walker>();
        // Starts are spread over 0 to 19 and speeds over 0.1 to 0.59, so the machines do not all
        // switch in the same frame.
        walker.Distance = static_cast<float>(i % 20);
        walker.Speed = 0.1f + 0.01f * static_cast<float>(i);
        enemy.AddComponent<WalkerMachine>().StartMachine();
    }
    runtime.RunFrames(120, FrameSeconds);  // past the first switches of every kind
    const long before = static_cast<long>(BenchAllocations::Count());
    long frames = 0;
    for (auto _ : state) {
        runtime.Frame(FrameSeconds);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(static_cast<long>(BenchAllocations::Count()) - before) / static_cast<double>(frames > 0 ? frames : 1);
}
BENCHMARK(BM_StateMachinesWave50);

}  // namespace
