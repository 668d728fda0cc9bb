#pragma once
// StateBehavior<T>: the base of concrete states. `T` is the component the state drives (an enemy
// behaviour); the state borrows it for its whole life and must not outlive it, which holds when
// the machine that owns the state sits on the same object.
//
//   class HoldState final : public StateBehavior<MyEnemy> {
//   public:
//       using StateBehavior::StateBehavior;
//       void OnStart() override { Target->StopMoving(); }
//       void OnUpdate() override { if (Target->IsReady()) InvokeOnFinished(); }
//   };
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/enemies/IStateBehavior.h"

#include <utility>

namespace Kelvarin::Enemy {

template <typename T>
class StateBehavior : public IStateBehavior {
public:
    explicit StateBehavior(T& target) : Target(&target) {}
    StateBehavior(const StateBehavior&) = delete;
    StateBehavior& operator=(const StateBehavior&) = delete;

    void OnUpdate() override {}
    void OnEnd() override {}
    void OnStart() override {}
    Engine::SubscriptionId SubscribeOnFinish(std::function<void()> callback) override {
        return OnFinished.Add(std::move(callback));
    }
    void UnsubscribeFromFinish(Engine::SubscriptionId id) override { OnFinished.Remove(id); }

    // The target's world position.
    [[nodiscard]] Engine::Vector3 Position() const { return Target->GetTransform().Position(); }

    // Never null.
    T* Target;
    Engine::Event<> OnFinished;

protected:
    // Tells the machine this state is done (it tries the state's on-finish transitions).
    void InvokeOnFinished() { OnFinished.Raise(); }
};

}  // namespace Kelvarin::Enemy
