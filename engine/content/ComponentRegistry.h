#pragma once
// ComponentRegistry: component type names used in object templates -> how to make the component
// and read its fields. Engine modules and the game register their types once at start-up:
//
//   registry.Register<Mover>("Mover", [](Mover& m, ComponentFields& f) {
//       m.speed = f.Optional<float>("speed", 2.0f, {0.0f, 50.0f});
//       f.OptionalRef("target", m.target);   // {"ref": "Body/Target"}, resolved after the tree exists
//   });
//
// Field readers only store values: they run on an object that is not active yet (so before
// Awake), also during validation in a scratch runtime. Engine work belongs in Awake.
#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

class ComponentFields;

class ComponentRegistry final {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using FieldReader = std::function<void(Component&, ComponentFields&)>;

    struct Entry {
        std::string Name;
        std::type_index Type;
        Factory Make;
        FieldReader ReadFields;  // may be empty: the component takes no fields
    };

    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // A default-constructible component type under `name`. Registering a name twice is a bug.
    template <typename T>
    void Register(std::string name, std::function<void(T&, ComponentFields&)> read = {}) {
        Register<T>(std::move(name), [] { return std::make_unique<T>(); }, std::move(read));
    }
    // A component made by `make` (for types whose constructor takes arguments).
    template <typename T>
    void Register(std::string name, std::function<std::unique_ptr<T>()> make,
                  std::function<void(T&, ComponentFields&)> read) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        FieldReader reader;
        if (read) {
            reader = [r = std::move(read)](Component& c, ComponentFields& f) { r(static_cast<T&>(c), f); };
        }
        Add(Entry{std::move(name), std::type_index(typeid(T)),
                  [m = std::move(make)]() -> std::unique_ptr<Component> { return m(); }, std::move(reader)});
    }

    // Null when no type has that name.
    [[nodiscard]] const Entry* Find(std::string_view name) const;
    [[nodiscard]] bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // The registered name of a C++ type; "" when it is not registered.
    [[nodiscard]] std::string_view NameOf(std::type_index type) const;
    // Every registered name, sorted.
    [[nodiscard]] std::vector<std::string> Names() const;

private:
    void Add(Entry entry);
    std::vector<Entry> entries;
};

}  // namespace Engine
