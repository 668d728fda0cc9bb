#pragma once
// GameObject: a named node of the scene with a Transform and components.
// Objects are created and destroyed through the Runtime (GameObject::Create, Runtime::Destroy);
// the Runtime owns them. Structural changes (destroy) take effect at the end of the frame.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Scene;

class GameObject final : public Object {
public:
    // Creates an active, empty object in the runtime's active scene (under `parent` when given).
    static GameObject& Create(std::string name, Transform* parent = nullptr);

    explicit GameObject(Runtime& runtime, std::string name);
    ~GameObject() override;

    [[nodiscard]] const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    [[nodiscard]] const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    [[nodiscard]] bool CompareTag(std::string_view value) const { return tag == value; }
    // Physics layer index 0..31 (names in the layer table of the physics module).
    [[nodiscard]] int Layer() const { return layer; }
    void SetLayer(int value);
    void SetLayerRecursively(int value);

    [[nodiscard]] Transform& GetTransform() { return *transform; }
    [[nodiscard]] const Transform& GetTransform() const { return *transform; }
    [[nodiscard]] Runtime& GetRuntime() const { return *runtime; }
    [[nodiscard]] Scene& GetScene() const;

    [[nodiscard]] bool ActiveSelf() const { return activeSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        static_assert(!std::is_same_v<T, Transform>, "every GameObject already has its Transform");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    // Adds an already constructed component (the template registry builds them by name).
    Component& AddComponent(std::unique_ptr<Component> component);

    // First component of type T (or derived) on this object; null if none.
    template <typename T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) return t;
        }
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) result.push_back(t);
        }
        return result;
    }
    // Depth first, this object first. Inactive objects are skipped unless `includeInactive`.
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform->Children()) {
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        CollectInChildren<T>(result, includeInactive);
        return result;
    }
    // This object, then its ancestors.
    template <typename T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const Transform* t = transform; t != nullptr; t = t->Parent()) {
            if (T* c = t->GetGameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Every Ref to this object and its components reads empty from now on (pool hand-out).
    void RenewIdentity();

private:
    friend class Runtime;
    friend class Transform;
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    void PropagateActive(bool parentActive);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy) return;
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
        }
        for (Transform* child : transform->Children()) child->GetGameObject().CollectInChildren<T>(out, includeInactive);
    }

    Runtime* runtime;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    Transform* transform = nullptr;
    std::vector<std::unique_ptr<Component>> components;  // [0] is the Transform
    Scene* scene = nullptr;                              // of the root; kept in step by the runtime
    int storageIndex = -1;                               // slot in the runtime's object list
};

}  // namespace Engine
