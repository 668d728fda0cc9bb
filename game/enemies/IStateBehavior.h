#pragma once
// One state of an enemy's state machine, as the machine sees it. A state may announce that it is
// done (an attack ended, an aim ran out): the machine then tries its on-finish transitions.
#include "engine/core/Event.h"

#include <functional>

namespace Kelvarin::Enemy {

class IStateBehavior {
public:
    virtual ~IStateBehavior() = default;

    // --- virtual slots, in order
    // Every frame while the state is current.
    virtual void OnUpdate() = 0;
    // The state stops being current (the machine has already unsubscribed from its finish).
    virtual void OnEnd() = 0;
    // The state becomes current (the machine has already subscribed to its finish). A state may
    // finish from inside OnStart; the machine may then move on before OnStart returns.
    virtual void OnStart() = 0;
    // The id removes the callback again.
    virtual Engine::SubscriptionId SubscribeOnFinish(std::function<void()> callback) = 0;
    virtual void UnsubscribeFromFinish(Engine::SubscriptionId id) = 0;
};

}  // namespace Kelvarin::Enemy
