#pragma once
// ObjectPool: reusable objects made from one or more templates.
//
// Contract:
// - GetPooledObject() hands out an inactive object (unless asked to activate it): the caller
//   parents and places it, then calls SetActive(true). An object taken and never activated stays
//   the caller's until it is activated and deactivated again, or ReturnToPoolEverything runs.
// - An object returns to the pool by being deactivated (SetActive(false)); nothing else is needed.
//   It stays where it is in the hierarchy until it is handed out again.
// - Each hand-out after the first renews the object's identity (GameObject::RenewIdentity), so
//   Refs taken during its previous use read empty. Components of a pooled object should reach
//   their own object's components by plain pointer, not Ref.
// - Get is O(1) amortised: deactivations are reported by the PooledObject component into a free
//   list; a small rotating sweep picks up objects deactivated while their parent was inactive.
// - Destroying the pool leaves its objects in the scene (they go with it); Clear() destroys them.
// - An empty pool that may not grow logs an error and gives null.
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class PooledObject;
class Transform;

class ObjectPool final {
public:
    // Instantiates one object of a template (the content module builds templates by name).
    using Factory = std::function<GameObject&()>;

    struct Template {
        Factory factory;
        int weight = 1;  // relative chance in GetPooledObject of a multi-template pool
    };

    struct Settings {
        std::string name;
        std::vector<Template> templates;
        int initialSize = 0;            // objects made at once, per template
        bool autoSizeIncrement = true;  // make a new object when none is free
        Transform* container = nullptr; // optional parent of new objects (kept as a Ref)
    };

    explicit ObjectPool(Settings settings);
    ObjectPool(std::string name, Factory factory, int initialSize = 0, bool autoSizeIncrement = true,
               Transform* container = nullptr);
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // A free object; of a template picked by weight (Runtime::Current().Rng()) when the pool has
    // several. Null only for an empty pool that may not grow.
    [[nodiscard]] GameObject* GetPooledObject(bool activate = false);
    // A free object of template `templateIndex`; null (logged) for an index out of range.
    [[nodiscard]] GameObject* GetPooledObjectByIndex(int templateIndex, bool activate = false);

    // Deactivates every object, returning all of them; with `resetParent`, moves them back under
    // the container (or to the scene root without one).
    void ReturnToPoolEverything(bool resetParent = false);
    // Destroys every object of the pool (at the end of the frame inside one).
    void Clear();

    [[nodiscard]] const std::string& Name() const { return name; }
    [[nodiscard]] int TemplateCount() const { return static_cast<int>(templates.size()); }
    // Live objects, free or handed out.
    [[nodiscard]] int Size() const;
    // Objects ready to be handed out.
    [[nodiscard]] int FreeCount() const;

private:
    friend class PooledObject;
    enum class EntryState : std::uint8_t { Free, Out, Gone };
    struct Entry {
        Ref<GameObject> object;
        PooledObject* marker = nullptr;  // valid while `object` is
        int templateIndex = 0;
        EntryState state = EntryState::Gone;
        bool handedOutBefore = false;
        bool seenActive = false;  // activated since its last hand-out
    };

    GameObject* Grow(int templateIndex);
    GameObject* HandOut(std::uint32_t entryIndex, bool activate);
    void MakeFree(std::uint32_t entryIndex);
    void Sweep();
    void OnMemberEnabled(std::uint32_t entryIndex);
    void OnMemberDisabled(std::uint32_t entryIndex);
    void OnMemberGone(std::uint32_t entryIndex);
    void DetachAll();

    std::string name;
    std::vector<Template> templates;
    bool autoSizeIncrement = true;
    Ref<Transform> container;
    bool hasContainer = false;
    std::vector<Entry> entries;
    std::vector<std::vector<std::uint32_t>> freeLists;  // per template; stale indices are skipped
    std::vector<std::uint32_t> goneEntries;             // entry slots to reuse
    std::uint32_t sweepCursor = 0;
};

}  // namespace Engine
