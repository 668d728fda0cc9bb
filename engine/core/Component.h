#pragma once
// Component: a part of a GameObject. The engine calls its lifecycle hooks; game code never does.
//
// Lifecycle, for every component (Behaviour adds the per-frame hooks, see Behaviour.h):
//   Awake      once, when the component first exists on an object that is active in the hierarchy
//              (at AddComponent, or when the object is first activated).
//   OnEnable   each time it becomes enabled while its object is active in the hierarchy
//              (right after Awake the first time).
//   OnDisable  each time it stops being enabled-and-active (disabled, object deactivated, or just
//              before it is destroyed).
//   OnDestroy  once, at the end of the frame in which it (or its object) was destroyed, only if
//              Awake ran.
#include "engine/core/Object.h"

namespace Engine {

class Behaviour;
class GameObject;
class Transform;
class Runtime;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    [[nodiscard]] GameObject& GetGameObject() const { return *gameObject; }
    [[nodiscard]] Transform& GetTransform() const;
    [[nodiscard]] Runtime& GetRuntime() const;

    // The component's own switch. Components that cannot be switched off (Transform) ignore it.
    [[nodiscard]] bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy: the component takes part in the frame.
    [[nodiscard]] bool IsActiveAndEnabled() const { return live; }
    [[nodiscard]] bool HasAwoken() const { return awoken; }
    // This component as a behaviour, or null: the per-step event dispatch asks it of every
    // component and a dynamic_cast there costs a type-name compare per failing base.
    [[nodiscard]] virtual Behaviour* AsBehaviour() { return nullptr; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Engine components that must not be disabled return false.
    [[nodiscard]] virtual bool CanBeDisabled() const { return true; }

private:
    friend class GameObject;
    friend class Runtime;
    void RefreshLive();  // called whenever enabled or the object's activity changes
    void BecomeLive();
    void StopLive();
    virtual void EngineOnLive() {}   // Behaviour: joins the frame lists
    virtual void EngineOnUnlive() {} // Behaviour: leaves them

    GameObject* gameObject = nullptr;
    bool enabled = true;
    bool live = false;
    bool awoken = false;
};

}  // namespace Engine
