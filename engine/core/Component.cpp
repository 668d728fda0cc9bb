#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine {

Transform& Component::GetTransform() const { return gameObject->GetTransform(); }
Runtime& Component::GetRuntime() const { return gameObject->GetRuntime(); }

void Component::SetEnabled(bool value) {
    if (!CanBeDisabled() || enabled == value) return;
    enabled = value;
    RefreshLive();
}

void Component::RefreshLive() {
    if (gameObject == nullptr || IsDestroyPending()) return;
    // A hook that destroys this object outside a frame must not free it under our feet.
    struct HookScope {
        Runtime& runtime;
        explicit HookScope(Runtime& r) : runtime(r) { ++runtime.hookDepth; }
        ~HookScope() { --runtime.hookDepth; }
        HookScope(const HookScope&) = delete;
        HookScope& operator=(const HookScope&) = delete;
    } scope(gameObject->GetRuntime());
    const bool shouldAwake = gameObject->ActiveInHierarchy();
    if (shouldAwake && !awoken) {
        awoken = true;
        Awake();
        // Awake may have deactivated the object or disabled this component.
        if (IsDestroyPending()) return;
    }
    const bool shouldLive = enabled && gameObject->ActiveInHierarchy() && awoken;
    if (shouldLive && !live) {
        BecomeLive();
    } else if (!shouldLive && live) {
        StopLive();
    }
}

void Component::BecomeLive() {
    live = true;
    EngineOnLive();
    OnEnable();
}

void Component::StopLive() {
    live = false;
    OnDisable();
    EngineOnUnlive();
}

}  // namespace Engine
