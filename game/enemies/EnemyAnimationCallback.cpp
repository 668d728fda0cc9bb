/*
 * Translates a clip event into an EnemyCallbackType and forwards it to the enemy. Resolve does the
 * translation without touching any object; OnAnimationEvent logs what cannot be translated and
 * forwards the rest.
 */
#include "game/enemies/EnemyAnimationCallback.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/enemies/BaseEnemyBehavior.h"

namespace Kelvarin::Strandfire {

std::optional<EnemyCallbackType> EnemyAnimationCallback::Resolve(const Engine::AnimationEvent& event) {
    if (event.functionName == GenericEventName) {
        for (const auto& entry : Engine::EnumNames<EnemyCallbackType>::Entries) {
            // Matching against the table instead of casting directly keeps out numbers that have
            // no member: 9 gives LeftHit, while 11 ends in nullopt.
            if (static_cast<int>(entry.Value) == event.intParameter) return entry.Value;
        }
        return std::nullopt;
    }
    for (const auto& entry : Engine::EnumNames<EnemyCallbackType>::Entries) {
        if (entry.Name == event.functionName) return entry.Value;
    }
    return std::nullopt;
}

void EnemyAnimationCallback::OnAnimationEvent(const Engine::AnimationEvent& event) {
    if (baseEnemyBehavior == nullptr) return;
    const std::optional<EnemyCallbackType> callback = Resolve(event);
    if (!callback) {
        Engine::Log::ErrorF("[Enemy Animation]: {0} raised an unknown event \"{1}\"", GetGameObject().Name(),
                            event.functionName);
        return;
    }
    baseEnemyBehavior->OnAnimatorCallback(*callback);
}

}  // namespace Kelvarin::Strandfire
