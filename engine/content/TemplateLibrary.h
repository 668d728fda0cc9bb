#pragma once
// Object templates (prefabs): named JSON trees of objects with components, instantiated by name.
//
// A template file holds one root object, or {"templates": [root, root, ...]}. The template's name
// is its root object's "name" and must be unique across the library. An object:
//   {
//     "name": "Enemy",                 required
//     "tag": "Enemy",                  default "Untagged"
//     "layer": "Enemy",                a layer name (through the layer lookup) or an index 0..31
//     "active": true,                  default true
//     "position": [0, 0, 0],           local, default zero
//     "rotation": [0, 90, 0],          local Euler angles in degrees, default zero
//     "scale": [1, 1, 1],              local, default one
//     "components": [ {"type": "Mover", "enabled": true, ...fields read by the registry...} ],
//     "children": [ ...objects... ]
//   }
// A child may instead be an instance of another template: {"template": "Gun", ...}: the other
// template's tree, with "name", "tag", "layer", "active", "position", "rotation" and "scale"
// replacing its root's values, and "components" and "children" added to its root. References in
// the nested template start at its own root. Component fields of the nested template cannot be
// overridden. Keys that start with '_' are designer notes.
//
// Instantiation builds the tree with its root inactive, reads every component's fields, resolves
// the references between objects, and only then activates the root (when the template's root is
// active), so every Awake sees a complete tree with its references set. Objects marked inactive
// stay inactive. A failure (unknown template, unknown component type, bad field, unresolved
// reference) logs every error, destroys what was built and returns null.
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/math/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class Runtime;
class Transform;

// Layer name -> index; none for an unknown name.
using LayerLookup = std::function<std::optional<int>(std::string_view name)>;

class TemplateLibrary final {
public:
    // The registry is borrowed and must outlive the library; it may still grow after templates
    // are loaded (component types are looked up when a template is built).
    explicit TemplateLibrary(const ComponentRegistry& componentRegistry);
    ~TemplateLibrary();
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    // The game's layer table: Default 0, Obstacle 3, Player 6, Ground 7, Enemy 8, Interactable 9,
    // SpawnObject 10. The physics module's table replaces it through SetLayerLookup.
    [[nodiscard]] static LayerLookup DefaultLayers();
    // Layer names are resolved when templates are loaded: set the lookup before loading.
    void SetLayerLookup(LayerLookup lookup);

    // --- loading (structure only; component types and fields are checked by Validate)
    // Every *.json file below `folder`, in path order; file names in errors are relative to
    // `displayRoot` ("Templates/Enemies.json"). A missing folder is an error.
    std::vector<ContentError> LoadFolder(const std::filesystem::path& folder, const std::filesystem::path& displayRoot);
    std::vector<ContentError> LoadFile(const std::filesystem::path& path, std::string_view fileName);
    // Templates of one parsed document. A template with an error is not added.
    std::vector<ContentError> Add(const nlohmann::json& document, std::string_view fileName);
    void Clear();

    [[nodiscard]] bool Has(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> Names() const;
    [[nodiscard]] size_t Count() const { return templates.size(); }
    // File that declared the template ("" when unknown).
    [[nodiscard]] std::string FileOf(std::string_view name) const;

    // Builds every template (or one) in a scratch runtime without activating it (so no Awake
    // runs and the live scene is untouched) and returns every error found: unknown component
    // types, bad fields, unresolved references, unknown nested templates, nesting cycles.
    [[nodiscard]] std::vector<ContentError> Validate() const;
    [[nodiscard]] std::vector<ContentError> Validate(std::string_view name) const;

    // --- instantiation (in `parent`'s runtime, or Runtime::Current() for a root object)
    // The root keeps the template's local position, rotation and scale (relative to `parent`).
    GameObject* Instantiate(std::string_view name, Transform* parent = nullptr) const;
    // The root is placed at world `position` and `rotation`.
    GameObject* Instantiate(std::string_view name, Vector3 position, Quaternion rotation, Transform* parent = nullptr) const;
    // Same, in an explicit runtime. `pose` null: template pose.
    struct Pose {
        Vector3 Position;
        Quaternion Rotation;
    };
    GameObject* Instantiate(Runtime& runtime, std::string_view name, Transform* parent, const Pose* pose) const;

    // Implementation types (TemplateLibrary.cpp): a parsed template and one build in progress.
    struct Definition;
    struct Build;

private:
    GameObject* BuildTemplate(Build& build, const Definition& definition, Transform* parent) const;
    [[nodiscard]] const Definition* Find(std::string_view name) const;

    const ComponentRegistry* registry;
    LayerLookup layers;
    std::map<std::string, std::unique_ptr<Definition>, std::less<>> templates;
};

}  // namespace Engine
