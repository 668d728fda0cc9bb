/*
 * Keeps the registered component types in a plain vector and answers each lookup by scanning it
 * from the front. Find and NameOf hand out a pointer and a view into that vector, so a later Add
 * can invalidate them when the storage grows or moves.
 */
#include "engine/content/ComponentRegistry.h"

#include "engine/core/Assert.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace Engine {

void ComponentRegistry::Add(Entry entry) {
    ENGINE_ASSERT(!entry.Name.empty(), "a component type needs a name");
    ENGINE_ASSERT(Find(entry.Name) == nullptr, "component type name registered twice");
    ENGINE_ASSERT(entry.Type != std::type_index(typeid(Transform)), "Transform is part of every object, not a component entry");
    entries.push_back(std::move(entry));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
    for (const Entry& e : entries) {
        if (e.Name == name) return &e;
    }
    return nullptr;
}

// Add checks for repeated names but not repeated types, so a type registered under two names is
// reported by the one added first.
std::string_view ComponentRegistry::NameOf(std::type_index type) const {
    for (const Entry& e : entries) {
        if (e.Type == type) return e.Name;
    }
    return {};
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const Entry& e : entries) names.push_back(e.Name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace Engine
