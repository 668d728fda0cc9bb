#pragma once
// Sits on an enemy's animated model and relays the clip events to the enemy behaviour: an event
// named after an EnemyCallbackType member ("Hit", "HitFinish", "ReloadFinished", ...) becomes that
// value; the generic "OnCallback" event passes its int parameter through as the value.
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "game/enemies/EnemyCallbackType.h"

#include <optional>
#include <string_view>

namespace Kelvarin::Strandfire {

class BaseEnemyBehavior;

class EnemyAnimationCallback final : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    static constexpr std::string_view GenericEventName = "OnCallback";

    // Set by the enemy when it is created (not owned; lives on the same object tree).
    BaseEnemyBehavior* baseEnemyBehavior = nullptr;
    // Designer data: the ragdoll's size relative to the model.
    float ragdollSizeMultiplier = 1.0f;

    void OnAnimationEvent(const Engine::AnimationEvent& event) override;

    // The callback an event stands for; none for a name that is not one.
    [[nodiscard]] static std::optional<EnemyCallbackType> Resolve(const Engine::AnimationEvent& event);
};

}  // namespace Kelvarin::Strandfire
