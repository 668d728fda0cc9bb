#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return Runtime::Current().CreateObject(std::move(name), parent);
}

GameObject::GameObject(Runtime& owner, std::string objectName) : runtime(&owner), name(std::move(objectName)) {
    auto t = std::make_unique<Transform>();
    transform = t.get();
    transform->gameObject = this;
    transform->awoken = true;
    transform->live = true;
    components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

Scene& GameObject::GetScene() const { return *scene; }

void GameObject::SetLayer(int value) {
    if (value < 0 || value > 31) {
        Log::ErrorF("[GameObject]: layer {} of '{}' is outside 0..31", value, name);
        return;
    }
    if (value != layer && transform->changeWatcher != nullptr) {
        transform->changeWatcher->OnTransformChanged(transform->watchTag);
    }
    layer = value;
}

void GameObject::SetLayerRecursively(int value) {
    SetLayer(value);
    for (Transform* child : transform->Children()) child->GetGameObject().SetLayerRecursively(value);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->gameObject = this;
    Component* c = component.get();
    components.push_back(std::move(component));
    c->RefreshLive();
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    Attach(std::move(component));
    return ref;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    const Transform* p = transform->Parent();
    PropagateActive(p == nullptr ? true : p->GetGameObject().ActiveInHierarchy());
}

void GameObject::PropagateActive(bool parentActive) {
    const bool nowActive = parentActive && activeSelf && !IsDestroyPending();
    if (nowActive == activeInHierarchy) {
        // Nothing changes here, and so nothing below changes either... unless a component of
        // this object has not awoken yet (created while inactive and then re-parented).
        return;
    }
    activeInHierarchy = nowActive;
    // Index loops: hooks may add components or children.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c == transform || c->IsDestroyPending()) continue;
        c->RefreshLive();
        if (activeInHierarchy != nowActive) return;  // a hook flipped us again; that call finished the job
    }
    if (transform->Children().empty()) return;
    // The children as they are now (hooks may re-parent), copied into a list per nesting depth
    // that keeps its capacity: pooled objects switch on and off every shot without allocating.
    // Entries are reached by index because a deeper level may grow the outer list.
    thread_local std::vector<std::vector<Transform*>> kidsByDepth;
    thread_local size_t depth = 0;
    const size_t level = depth++;
    if (kidsByDepth.size() <= level) kidsByDepth.resize(level + 1);
    kidsByDepth[level].assign(transform->Children().begin(), transform->Children().end());
    for (size_t i = 0; i < kidsByDepth[level].size(); ++i) {
        kidsByDepth[level][i]->GetGameObject().PropagateActive(activeInHierarchy);
    }
    --depth;
}

void GameObject::RenewIdentity() {
    RenewAnchor();
    for (auto& c : components) c->RenewAnchor();
}

}  // namespace Engine
