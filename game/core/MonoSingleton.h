#pragma once
// MonoSingleton<T>: base of a long-lived service component T (the ad manager, the phone-shake
// service) that has one instance surviving scene loads.
//
//     class AdManager final : public Kelvarin::MonoSingleton<AdManager> { ... };
//     AdManager::Instance().ShowBanner();
//
// - Instance() gives the instance; without one it adopts an active T found in the runtime, or
//   creates an object named "Game_MonoSingleton" with a T. It never returns empty.
// - When a T wakes (Awake), its object is moved to the persistent scene; the first becomes the
//   instance, any later one destroys its own object.
// - DestroyInstance() destroys the instance's object and forgets it.
// - The instance is a weak reference: it reads empty once its object is destroyed, including when
//   the runtime shuts down, so a fresh Runtime (every test) starts without one.
// A T that overrides Awake or OnDestroy must call MonoSingleton<T>::Awake() / OnDestroy() first.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace Kelvarin {

template <typename T>
class MonoSingleton : public Engine::Behaviour {
public:
    [[nodiscard]] static T& Instance() {
        if (T* existing = instance.Get()) return *existing;
        instance = GetInstance();
        return *instance.Get();
    }
    // The instance if there is one; never creates.
    [[nodiscard]] static T* TryInstance() { return instance.Get(); }

    static void DestroyInstance() {
        if (T* existing = instance.Get()) {
            Engine::GameObject& object = existing->GetGameObject();
            object.GetRuntime().Destroy(object);
        }
        instance.Reset();
    }

protected:
    MonoSingleton() = default;

    void Awake() override {
        Engine::GameObject& object = GetGameObject();
        object.GetRuntime().DontDestroyOnLoad(object);
        if (!instance) {
            instance = Engine::Ref<T>(static_cast<T*>(this));
        } else if (instance.Get() != static_cast<T*>(this)) {
            object.GetRuntime().Destroy(object);
        }
    }

    void OnDestroy() override {
        if (instance.Get() == static_cast<T*>(this)) instance.Reset();
    }

private:
    static Engine::Ref<T> GetInstance() {
        Engine::Runtime& runtime = Engine::Runtime::Current();
        if (T* found = runtime.FindObjectOfType<T>()) return Engine::Ref<T>(found);
        Engine::GameObject& object = runtime.CreateObject("Game_MonoSingleton");
        T& created = object.template AddComponent<T>();
        return Engine::Ref<T>(&created);
    }

    static inline Engine::Ref<T> instance;
};

}  // namespace Kelvarin
