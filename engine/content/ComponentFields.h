#pragma once
// ComponentFields: the JSON object of one component in an object template, read with the
// path-aware JsonReader calls, plus references to other objects of the same template.
//
// A reference field is written {"ref": "Body/Gun/Muzzle"}: a '/' separated path of child names
// from the root of the template the component is declared in ("" or "." is that root itself).
// References are resolved once the whole tree exists, before anything in it awakes. The target
// type follows the C++ field: GameObject*, Transform*, or a component type (the first component
// of that type on the object); a path that finds nothing, or an object without the component,
// is an error naming the template file and the field's JSON path.
//
// The pointers given to the Ref calls must stay valid until instantiation ends (fields of the
// component being read are).
#include "engine/content/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

class ComponentRegistry;

class ComponentFields final : public JsonReader {
public:
    // A reference waiting for the tree to be complete.
    struct RefRequest {
        std::string TargetPath;  // as written in the template
        std::string FieldPath;   // JSON pointer of the field, for errors
        std::string Expected;    // "object", "object with a Gun component"
        bool Required = true;
        std::function<bool(GameObject&)> Assign;  // false when the object lacks the wanted part
        // Filled in by the template library: where the path starts and what to call it in errors.
        Transform* ScopeRoot = nullptr;
        std::string TemplateName;
        std::string File;
    };

    ComponentFields(const JsonReader& fields, const ComponentRegistry& componentRegistry, std::vector<RefRequest>& refRequests)
        : JsonReader(fields), registry(&componentRegistry), refs(&refRequests) {}

    // `key` must hold {"ref": path}; `out` is set once the tree is complete (null until then).
    template <typename T>
    void RequiredRef(std::string_view key, T*& out) {
        out = nullptr;
        Request<T>(key, true, [&out](T* target) { out = target; });
    }
    // A missing key or null leaves `out` null without an error.
    template <typename T>
    void OptionalRef(std::string_view key, T*& out) {
        out = nullptr;
        Request<T>(key, false, [&out](T* target) { out = target; });
    }
    template <typename T>
    void RequiredRef(std::string_view key, Ref<T>& out) {
        out.Reset();
        Request<T>(key, true, [&out](T* target) { out = Ref<T>(target); });
    }
    template <typename T>
    void OptionalRef(std::string_view key, Ref<T>& out) {
        out.Reset();
        Request<T>(key, false, [&out](T* target) { out = Ref<T>(target); });
    }
    // An array of references (a missing key gives an empty list). Every element must resolve.
    template <typename T>
    void RefList(std::string_view key, std::vector<T*>& out) {
        out.clear();
        const std::vector<JsonReader> elements = OptionalArray(key);
        out.resize(elements.size(), nullptr);
        for (size_t i = 0; i < elements.size(); ++i) {
            RequestAt<T>(elements[i], true, [&out, i](T* target) { out[i] = target; });
        }
    }
    template <typename T>
    void RefList(std::string_view key, std::vector<Ref<T>>& out) {
        out.clear();
        const std::vector<JsonReader> elements = OptionalArray(key);
        out.resize(elements.size());
        for (size_t i = 0; i < elements.size(); ++i) {
            RequestAt<T>(elements[i], true, [&out, i](T* target) { out[i] = Ref<T>(target); });
        }
    }

private:
    template <typename T>
    static T* Pick(GameObject& object) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return &object;
        } else if constexpr (std::is_same_v<T, Transform>) {
            return &object.GetTransform();
        } else {
            return object.GetComponent<T>();
        }
    }
    template <typename T>
    void Request(std::string_view key, bool required, std::function<void(T*)> set) {
        const JsonReader field = Child(key);
        if (!field.IsPresent()) {
            if (required) FailAt(key, "reference {\"ref\": \"path/of/object\"}", "missing");
            return;
        }
        if (!required && field.IsNull()) return;
        RequestAt<T>(field, required, std::move(set));
    }
    template <typename T>
    void RequestAt(const JsonReader& field, bool required, std::function<void(T*)> set) {
        std::string targetPath;
        if (!ReadRefPath(field, targetPath)) return;
        std::string expected = "object";
        if constexpr (!std::is_same_v<T, GameObject> && !std::is_same_v<T, Transform>) {
            expected = "object with a " + ComponentName(std::type_index(typeid(T))) + " component";
        }
        refs->push_back(RefRequest{std::move(targetPath), field.Path(), std::move(expected), required,
                                   [s = std::move(set)](GameObject& object) {
                                       T* target = Pick<T>(object);
                                       if (target == nullptr) return false;
                                       s(target);
                                       return true;
                                   },
                                   nullptr, {}, {}});
    }
    static bool ReadRefPath(const JsonReader& field, std::string& targetPath);
    [[nodiscard]] std::string ComponentName(std::type_index type) const;

    const ComponentRegistry* registry;
    std::vector<RefRequest>* refs;
};

}  // namespace Engine
