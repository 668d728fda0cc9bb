#include "engine/pool/ObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/pool/PooledObject.h"

namespace Engine {
namespace {
// Entries the rotating sweep looks at per Get: enough to find strays soon, never a full scan.
constexpr int SweepPerGet = 2;
}  // namespace

ObjectPool::ObjectPool(Settings settings)
    : name(std::move(settings.name)),
      templates(std::move(settings.templates)),
      autoSizeIncrement(settings.autoSizeIncrement),
      container(settings.container),
      hasContainer(settings.container != nullptr) {
    if (templates.empty()) Log::ErrorF("[Pool]: pool '{}' has no template", name);
    freeLists.resize(templates.size());
    for (size_t t = 0; t < templates.size(); ++t) {
        for (int i = 0; i < settings.initialSize; ++i) {
            if (Grow(static_cast<int>(t)) == nullptr) break;
        }
    }
}

ObjectPool::ObjectPool(std::string poolName, Factory factory, int initialSize, bool grow, Transform* parent)
    : ObjectPool(Settings{std::move(poolName), {Template{std::move(factory), 1}}, initialSize, grow, parent}) {}

ObjectPool::~ObjectPool() { DetachAll(); }

void ObjectPool::DetachAll() {
    for (Entry& e : entries) {
        if (e.object) e.marker->pool = nullptr;
    }
}

GameObject* ObjectPool::Grow(int templateIndex) {
    const Factory& factory = templates[static_cast<size_t>(templateIndex)].factory;
    if (!factory) {
        Log::ErrorF("[Pool]: pool '{}' template {} has no factory", name, templateIndex);
        return nullptr;
    }
    GameObject& go = factory();
    if (Transform* parent = container.Get()) go.GetTransform().SetParent(parent, false);
    // Deactivate before the marker knows its pool: a fresh object is not a return.
    go.SetActive(false);
    PooledObject* marker = go.GetComponent<PooledObject>();
    if (marker == nullptr) marker = &go.AddComponent<PooledObject>();

    std::uint32_t index;
    if (!goneEntries.empty()) {
        index = goneEntries.back();
        goneEntries.pop_back();
    } else {
        index = static_cast<std::uint32_t>(entries.size());
        entries.emplace_back();
    }
    Entry& e = entries[index];
    e = Entry{};
    e.object = Ref<GameObject>(&go);
    e.marker = marker;
    e.templateIndex = templateIndex;
    marker->pool = this;
    marker->entry = index;
    MakeFree(index);
    return &go;
}

void ObjectPool::MakeFree(std::uint32_t index) {
    Entry& e = entries[index];
    e.state = EntryState::Free;
    freeLists[static_cast<size_t>(e.templateIndex)].push_back(index);
}

GameObject* ObjectPool::HandOut(std::uint32_t index, bool activate) {
    Entry& e = entries[index];
    GameObject* go = e.object.Get();
    e.state = EntryState::Out;
    e.seenActive = false;
    if (e.handedOutBefore) {
        // Refs from the previous use must not reach the new one. The pool's own handle goes
        // first: an object nobody else holds keeps its anchors (no allocation per hand-out).
        e.object.Reset();
        go->RenewIdentity();
        e.object = Ref<GameObject>(go);
    }
    e.handedOutBefore = true;
    if (activate) go->SetActive(true);
    return go;
}

void ObjectPool::Sweep() {
    // Finds objects deactivated while already inactive in the hierarchy (their parent was off),
    // which the marker cannot see.
    if (entries.empty()) return;
    for (int n = 0; n < SweepPerGet; ++n) {
        if (sweepCursor >= entries.size()) sweepCursor = 0;
        const std::uint32_t index = sweepCursor++;
        Entry& e = entries[index];
        if (e.state != EntryState::Out) continue;
        const GameObject* go = e.object.Get();
        if (go == nullptr) {
            OnMemberGone(index);
        } else if (e.seenActive && !go->ActiveSelf() && !go->IsDestroyPending()) {
            MakeFree(index);
        }
    }
}

GameObject* ObjectPool::GetPooledObject(bool activate) {
    if (templates.size() <= 1) return GetPooledObjectByIndex(0, activate);
    int total = 0;
    for (const Template& t : templates) total += t.weight > 0 ? t.weight : 0;
    int pick = 0;
    if (total > 0) {
        Runtime* runtime = Runtime::TryCurrent();
        int roll = runtime != nullptr ? runtime->Rng().Range(0, total) : 0;
        for (size_t i = 0; i < templates.size(); ++i) {
            const int w = templates[i].weight > 0 ? templates[i].weight : 0;
            if (roll < w) {
                pick = static_cast<int>(i);
                break;
            }
            roll -= w;
        }
    }
    return GetPooledObjectByIndex(pick, activate);
}

GameObject* ObjectPool::GetPooledObjectByIndex(int templateIndex, bool activate) {
    if (templateIndex < 0 || templateIndex >= static_cast<int>(templates.size())) {
        Log::ErrorF("[Pool]: pool '{}' has no template {}", name, templateIndex);
        return nullptr;
    }
    Sweep();
    auto& free = freeLists[static_cast<size_t>(templateIndex)];
    while (!free.empty()) {
        const std::uint32_t index = free.back();
        free.pop_back();
        Entry& e = entries[index];
        if (e.state != EntryState::Free || e.templateIndex != templateIndex) continue;  // stale
        GameObject* go = e.object.Get();
        if (go == nullptr || go->IsDestroyPending()) {
            OnMemberGone(index);
            continue;
        }
        if (go->ActiveSelf()) {
            // Switched back on by someone else: it is in use again.
            e.state = EntryState::Out;
            e.seenActive = true;
            continue;
        }
        return HandOut(index, activate);
    }
    if (!autoSizeIncrement) {
        Log::ErrorF("[Pool]: pool '{}' has no free object and may not grow", name);
        return nullptr;
    }
    if (Grow(templateIndex) == nullptr) return nullptr;
    const std::uint32_t index = free.back();
    free.pop_back();
    return HandOut(index, activate);
}

void ObjectPool::OnMemberEnabled(std::uint32_t index) {
    if (index >= entries.size()) return;
    Entry& e = entries[index];
    e.seenActive = true;
    // Activated straight from the free list without a Get: it is in use.
    if (e.state == EntryState::Free) e.state = EntryState::Out;
}

void ObjectPool::OnMemberDisabled(std::uint32_t index) {
    if (index >= entries.size()) return;
    Entry& e = entries[index];
    if (e.state != EntryState::Out) return;
    const GameObject* go = e.object.Get();
    // Off only because a parent went off: still in use (the sweep notices a later SetActive(false)).
    if (go == nullptr || go->ActiveSelf() || go->IsDestroyPending()) return;
    MakeFree(index);
}

void ObjectPool::OnMemberGone(std::uint32_t index) {
    if (index >= entries.size()) return;
    Entry& e = entries[index];
    if (e.state == EntryState::Gone) return;
    e.state = EntryState::Gone;
    e.object.Reset();
    e.marker = nullptr;
    goneEntries.push_back(index);
}

void ObjectPool::ReturnToPoolEverything(bool resetParent) {
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        GameObject* go = e.object.Get();
        if (go == nullptr) {
            if (e.state != EntryState::Gone) OnMemberGone(i);
            continue;
        }
        if (resetParent) go->GetTransform().SetParent(container.Get(), false);
        go->SetActive(false);  // reported by the marker when it was live
        // Re-read: hooks run by SetActive may have grown the pool.
        if (entries[i].state == EntryState::Out) MakeFree(i);
    }
}

void ObjectPool::Clear() {
    // Detach first: hooks of the destroyed objects must not reach this pool any more.
    std::vector<Ref<GameObject>> doomed;
    doomed.reserve(entries.size());
    for (Entry& e : entries) {
        if (GameObject* go = e.object.Get()) {
            e.marker->pool = nullptr;
            doomed.emplace_back(go);
        }
    }
    entries.clear();
    goneEntries.clear();
    for (auto& list : freeLists) list.clear();
    sweepCursor = 0;
    // Refs: destroying one object outside a frame may already have taken a child with it.
    for (const Ref<GameObject>& ref : doomed) {
        if (GameObject* go = ref.Get()) go->GetRuntime().Destroy(*go);
    }
}

int ObjectPool::Size() const {
    int n = 0;
    for (const Entry& e : entries) n += e.object ? 1 : 0;
    return n;
}

int ObjectPool::FreeCount() const {
    int n = 0;
    for (const Entry& e : entries) n += e.state == EntryState::Free && e.object ? 1 : 0;
    return n;
}

}  // namespace Engine
