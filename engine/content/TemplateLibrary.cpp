/*
 * Parses JSON template files into named Definition trees and builds live object trees from them on
 * demand. Loading runs from folder to file to Add, where ParseNode checks a tree's structure and
 * Add stores it only if that raised no error. Building is a second pass: a Builder walks the
 * stored nodes, creates objects and components, and resolves object references once the tree is
 * complete. Nested templates are looked up by name during that pass, so files may load in any
 * order. Validate and Instantiate share this build path and differ in the Runtime they target and
 * in what they do with the errors gathered in Build.
 */
#include "engine/content/TemplateLibrary.h"

#include "engine/content/ComponentFields.h"
#include "engine/content/JsonFile.h"
#include "engine/content/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <array>
#include <exception>

namespace Engine {
namespace {

// One component as written in the file. Its own fields stay raw JSON until a build, because only
// the registry entry for Type knows how to read them.
struct ComponentDecl {
    std::string Type;
    bool Enabled = true;
    nlohmann::json Fields;
    std::string Path;
};

// One parsed object of a template tree. An unset optional means the file did not mention the key,
// so building leaves that property alone; on a nested instance the value set by the nested
// template then survives.
struct Node {
    std::string Path;            // JSON pointer of this object in its file
    std::string NestedTemplate;  // non-empty: an instance of that template
    std::optional<std::string> Name;
    std::optional<std::string> Tag;
    std::optional<int> Layer;
    std::optional<bool> Active;
    std::optional<Vector3> Position;
    std::optional<Vector3> Rotation;  // Euler degrees
    std::optional<Vector3> Scale;
    std::vector<ComponentDecl> Components;
    std::vector<Node> Children;
};

std::string Quote(std::string_view s) { return fmt::format("\"{}\"", s); }

// Keeps "not written" apart from "written wrongly": a missing key gives nullopt without an error,
// while a mistyped one records an error and gives T{}.
template <typename T>
std::optional<T> OptionalValue(const JsonReader& r, std::string_view key) {
    if (!r.Has(key)) return std::nullopt;
    return r.Required<T>(key);
}

// Fills `out` from `r` and carries on after a bad value, so one pass reports as many problems as
// it can. There is no success result: the caller compares the error count before and after.
// Recursion into children uses the same error list.
void ParseNode(const JsonReader& r, Node& out, bool isRoot, const LayerLookup& layers) {
    out.Path = r.Path();
    if (!r.IsObject()) {
        r.Fail("object");
        return;
    }
    if (r.Has("template")) {
        // The key is still read after this error, so the rest of the node gets checked as well;
        // the recorded error is enough for Add to drop the template.
        if (isRoot) r.FailAt("template", "no \"template\" key at a template's root (only children nest templates)");
        out.NestedTemplate = r.Required<std::string>("template");
        // A nested instance may omit its name and then keeps the one from the template's root; a
        // plain object must have one.
        out.Name = OptionalValue<std::string>(r, "name");
    } else {
        out.Name = r.Required<std::string>("name");
    }
    out.Tag = OptionalValue<std::string>(r, "tag");
    // A layer is a name or an integer index. "Enemy" becomes 8 with the default table and 8 is
    // taken as it is; 32 is reported by the range check, and 3.5 or null falls to the last branch.
    if (const JsonReader layer = r.Child("layer"); layer.IsPresent()) {
        if (layer.IsString()) {
            const std::string name = layer.As<std::string>();
            // An empty lookup function is allowed and makes each layer name an error instead of
            // throwing on the call.
            out.Layer = layers ? layers(name) : std::nullopt;
            if (!out.Layer) layer.Fail("a layer name from the layer table or an index 0..31");
        } else if (layer.Json().is_number_integer()) {
            out.Layer = r.Required<int>("layer", Range<int>{0, 31});
        } else {
            layer.Fail("a layer name from the layer table or an index 0..31");
        }
    }
    out.Active = OptionalValue<bool>(r, "active");
    out.Position = OptionalValue<Vector3>(r, "position");
    out.Rotation = OptionalValue<Vector3>(r, "rotation");
    out.Scale = OptionalValue<Vector3>(r, "scale");
    for (const JsonReader& c : r.OptionalArray("components")) {
        if (!c.IsObject()) {
            c.Fail("component object {\"type\": ..., fields...}");
            continue;
        }
        ComponentDecl decl;
        decl.Type = c.Required<std::string>("type");
        decl.Enabled = c.Optional<bool>("enabled", true);
        // Copies the whole object, "type" and "enabled" included, since the parsed document may be
        // gone by the time of a build. Misspelt component fields are therefore not reported here
        // but in AddComponents.
        decl.Fields = c.Json();
        decl.Path = c.Path();
        out.Components.push_back(std::move(decl));
    }
    for (const JsonReader& c : r.OptionalArray("children")) {
        Node child;
        ParseNode(c, child, false, layers);
        out.Children.push_back(std::move(child));
    }
    // ParseNode is called directly and not through JsonReader::Read, so it has to ask for this
    // report itself, after the last key has been asked for.
    r.ReportUnknownKeys();
}

}  // namespace

// A stored template. File goes into errors found at build time, long after the document was
// parsed. The cycle check compares Definition addresses, so each one must stay in place while a
// build runs.
struct TemplateLibrary::Definition {
    std::string Name;
    std::string File;
    Node Root;
};

// State of a single build, shared by the recursive calls. Refs collects object references that can
// only be resolved at the end, and Stack borrows Definitions from the library.
struct TemplateLibrary::Build {
    Runtime& Target;
    std::vector<ContentError> Errors;
    std::vector<ComponentFields::RefRequest> Refs;
    std::vector<const Definition*> Stack;  // templates being built, outermost first (cycle check)
};

namespace {

// Lives only for one BuildTemplate call and borrows the registry and the Build, which must both
// outlive it.
class Builder final {
public:
    Builder(const ComponentRegistry& componentRegistry, TemplateLibrary::Build& state,
            std::function<const TemplateLibrary::Definition*(std::string_view)> findTemplate)
        : registry(componentRegistry), build(state), find(std::move(findTemplate)) {}

    // Builds `node` of `def` under `parent`. `scope` is the root that reference paths of this
    // node's components start from (null: this node is a template root and starts its own scope).
    GameObject* BuildNode(const TemplateLibrary::Definition& def, const Node& node, Transform* parent, Transform* scope,
                          bool instanceRoot) {
        // Returns null only when this node's nested template is unknown, cyclic or itself failed.
        // Other problems go to build.Errors and building continues, so a non-null result does not
        // mean success.
        GameObject* object = nullptr;
        if (!node.NestedTemplate.empty()) {
            const TemplateLibrary::Definition* nested = find(node.NestedTemplate);
            if (nested == nullptr) {
                build.Errors.push_back({def.File, node.Path + "/template", "name of a known template",
                                        Quote(node.NestedTemplate), 0, 0});
                return nullptr;
            }
            // Only templates still being built count, so using one twice side by side is fine. If
            // "A" nests "B" and "B" nests "A", the stack holds A and B when A comes up again, and
            // the error shows "A" -> "B" -> "A".
            if (std::find(build.Stack.begin(), build.Stack.end(), nested) != build.Stack.end()) {
                std::string chain;
                for (const auto* d : build.Stack) chain += Quote(d->Name) + " -> ";
                build.Errors.push_back({def.File, node.Path + "/template", "a template that does not contain itself",
                                        chain + Quote(nested->Name), 0, 0});
                return nullptr;
            }
            build.Stack.push_back(nested);
            // The nested template is built completely first, with a null scope so that its
            // references start at its own root. The outer node's settings, components and children
            // are then applied on top: a nested position of (1, 0, 0) and an outer one of (5, 0,
            // 0) end as (5, 0, 0).
            object = BuildNode(*nested, nested->Root, parent, nullptr, instanceRoot);
            // Popped before the null check so that the stack stays balanced when the nested build
            // fails.
            build.Stack.pop_back();
            if (object == nullptr) return nullptr;
            if (node.Name) object->SetName(*node.Name);
        } else {
            object = &build.Target.CreateObject(*node.Name, parent);
            // The instance root stays inactive until the whole tree exists (no Awake before that).
            if (instanceRoot) object->SetActive(false);
        }
        Transform& transform = object->GetTransform();
        // Components that an outer node adds to a nested instance keep the outer scope, so their
        // paths start at the outer template's root and not at the nested one.
        if (scope == nullptr) scope = &transform;
        if (node.Tag) object->SetTag(*node.Tag);
        if (node.Layer) object->SetLayer(*node.Layer);
        if (node.Position) transform.SetLocalPosition(*node.Position);
        if (node.Rotation) transform.SetLocalEulerAngles(*node.Rotation);
        if (node.Scale) transform.SetLocalScale(*node.Scale);
        // The instance root's own "active" is left to Instantiate, which applies it last; setting
        // it here would activate a half-built tree.
        if (node.Active && !instanceRoot) object->SetActive(*node.Active);
        AddComponents(def, node, *object, *scope);
        // A failed child is not added, but its siblings are still built so that their errors are
        // found too.
        for (const Node& child : node.Children) BuildNode(def, child, &transform, scope, false);
        return object;
    }

    // Must run after the whole tree is built, because a path may name an object created later than
    // the component that refers to it. A path that finds nothing and a target that Assign refuses
    // give different messages.
    void ResolveRefs() {
        for (ComponentFields::RefRequest& r : build.Refs) {
            std::string_view path = r.TargetPath;
            // "." stands for the scope root and is passed to Find as an empty path; error messages
            // still quote the path as written.
            if (path == ".") path = {};
            Transform* target = r.ScopeRoot->Find(path);
            if (target == nullptr) {
                build.Errors.push_back({r.File, r.FieldPath,
                                        fmt::format("path of an object in template '{}'", r.TemplateName),
                                        Quote(r.TargetPath), 0, 0});
            } else if (!r.Assign(target->GetGameObject())) {
                build.Errors.push_back({r.File, r.FieldPath,
                                        fmt::format("path of an {} in template '{}'", r.Expected, r.TemplateName),
                                        Quote(r.TargetPath), 0, 0});
            }
        }
        build.Refs.clear();
    }

private:
    // Adds the node's declared components to `object`. One with an unknown type or a null factory
    // result is reported and skipped, and the others are still added.
    void AddComponents(const TemplateLibrary::Definition& def, const Node& node, GameObject& object, Transform& scope) {
        for (const ComponentDecl& decl : node.Components) {
            const ComponentRegistry::Entry* entry = registry.Find(decl.Type);
            if (entry == nullptr) {
                build.Errors.push_back(
                    {def.File, decl.Path + "/type", "a registered component type", Quote(decl.Type), 0, 0});
                continue;
            }
            std::unique_ptr<Component> made = entry->Make();
            if (made == nullptr) {
                build.Errors.push_back({def.File, decl.Path + "/type", "a component its factory can make",
                                        "null from the factory of " + Quote(decl.Type), 0, 0});
                continue;
            }
            Component& component = object.AddComponent(std::move(made));
            if (!decl.Enabled) component.SetEnabled(false);
            ContentErrorList errors(def.File);
            // Reading fields appends to the shared Refs list, so this index marks where the
            // current component's requests begin. With 3 entries before and 2 added, entries 3 and
            // 4 are the ones completed below.
            const size_t firstRef = build.Refs.size();
            // Using decl.Path as the base path makes field errors point to the place in the
            // original file, although Fields is a detached copy.
            ComponentFields fields(JsonReader(decl.Fields, errors, decl.Path), registry, build.Refs);
            // ParseNode has already consumed these two keys; unmarked, they would be reported as
            // unknown fields.
            fields.MarkRead("type");
            fields.MarkRead("enabled");
            try {
                if (entry->ReadFields) entry->ReadFields(component, fields);
            } catch (const std::exception& e) {
                errors.Add(decl.Path, "fields that the reader of " + Quote(decl.Type) + " accepts", e.what());
            }
            fields.ReportUnknownKeys();
            for (size_t i = firstRef; i < build.Refs.size(); ++i) {
                // The field reader knows only the path, so the scope, template and file are filled
                // in here; ResolveRefs needs the scope root to search from and the other two for
                // its messages.
                build.Refs[i].ScopeRoot = &scope;
                build.Refs[i].TemplateName = def.Name;
                build.Refs[i].File = def.File;
            }
            for (ContentError& e : errors.Take()) build.Errors.push_back(std::move(e));
        }
    }

    const ComponentRegistry& registry;
    TemplateLibrary::Build& build;
    std::function<const TemplateLibrary::Definition*(std::string_view)> find;
};

}  // namespace

// Keeps a pointer to the registry, which must outlive the library.
TemplateLibrary::TemplateLibrary(const ComponentRegistry& componentRegistry)
    : registry(&componentRegistry), layers(DefaultLayers()) {}

TemplateLibrary::~TemplateLibrary() = default;

// Matches names exactly, including case. An unlisted name gives nullopt, which ParseNode turns
// into an error.
LayerLookup TemplateLibrary::DefaultLayers() {
    return [](std::string_view name) -> std::optional<int> {
        static constexpr std::array<std::pair<std::string_view, int>, 7> table{{{"Default", 0},
                                                                                {"Obstacle", 3},
                                                                                {"Player", 6},
                                                                                {"Ground", 7},
                                                                                {"Enemy", 8},
                                                                                {"Interactable", 9},
                                                                                {"SpawnObject", 10}}};
        for (const auto& [n, index] : table) {
            if (n == name) return index;
        }
        return std::nullopt;
    };
}

// Names are turned into indices while parsing, so a new lookup affects only templates added
// afterwards.
void TemplateLibrary::SetLayerLookup(LayerLookup lookup) { layers = std::move(lookup); }

// A bad file does not stop the others: their templates are loaded and the errors of all files are
// returned together.
std::vector<ContentError> TemplateLibrary::LoadFolder(const std::filesystem::path& folder,
                                                      const std::filesystem::path& displayRoot) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return {ContentError{fs::relative(folder, displayRoot, ec).generic_string(), "", "a folder of template files",
                             "no such folder", 0, 0}};
    }
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    }
    // Directory iteration order is unspecified. Since the first template with a given name wins,
    // sorting makes the winner of a duplicate the same on each run.
    std::sort(files.begin(), files.end());
    std::vector<ContentError> errors;
    for (const fs::path& file : files) {
        std::error_code relEc;
        fs::path shown = fs::relative(file, displayRoot, relEc);
        // Falls back to the full path when no relative one can be formed, so errors still name the
        // file.
        if (relEc || shown.empty()) shown = file;
        for (ContentError& e : LoadFile(file, shown.generic_string())) errors.push_back(std::move(e));
    }
    return errors;
}

std::vector<ContentError> TemplateLibrary::LoadFile(const std::filesystem::path& path, std::string_view fileName) {
    auto document = JsonFile::Load(path, fileName);
    if (!document) return document.Errors();
    // The document only has to live for this call, because Add copies what it keeps.
    return Add(document.Value(), fileName);
}

// Accepts a single template object or a "templates" array. Each template stands or falls alone:
// valid ones are stored even when others in the same file fail.
std::vector<ContentError> TemplateLibrary::Add(const nlohmann::json& document, std::string_view fileName) {
    ContentErrorList errors{std::string(fileName)};
    const JsonReader reader(document, errors);
    std::vector<JsonReader> roots;
    if (reader.IsObject() && reader.Has("templates")) {
        roots = reader.Array("templates");
        // Covers only the keys next to "templates". In the single-object form ParseNode reports
        // unknown keys itself.
        reader.ReportUnknownKeys();
    } else if (reader.IsObject()) {
        roots.push_back(reader);
    } else {
        reader.Fail("a template object or {\"templates\": [...]}");
    }
    for (const JsonReader& root : roots) {
        const size_t before = errors.Count();
        auto definition = std::make_unique<Definition>();
        definition->File = std::string(fileName);
        ParseNode(root, definition->Root, true, layers);
        // Any error added while parsing this root, even deep in a child, drops the whole template.
        if (errors.Count() != before) continue;
        // Name is set here: a root with a "template" key has already failed, and the other branch
        // of ParseNode fills it.
        definition->Name = *definition->Root.Name;
        // The first definition is kept and the later one rejected. Templates are stored one at a
        // time, so this also catches duplicates within one file.
        if (const Definition* existing = Find(definition->Name)) {
            errors.Add(root.PathOf("name"), fmt::format("a template name not used before (also in {})", existing->File),
                       Quote(definition->Name));
            continue;
        }
        std::string name = definition->Name;
        templates.emplace(std::move(name), std::move(definition));
    }
    return errors.Take();
}

// Frees the Definitions, so it must not run during a build, which holds raw pointers to them.
void TemplateLibrary::Clear() { templates.clear(); }

// The library keeps ownership of the result; an unknown name gives null.
const TemplateLibrary::Definition* TemplateLibrary::Find(std::string_view name) const {
    const auto it = templates.find(name);
    return it == templates.end() ? nullptr : it->second.get();
}

bool TemplateLibrary::Has(std::string_view name) const { return Find(name) != nullptr; }

std::vector<std::string> TemplateLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(templates.size());
    for (const auto& [name, def] : templates) names.push_back(name);
    return names;
}

std::string TemplateLibrary::FileOf(std::string_view name) const {
    const Definition* def = Find(name);
    return def == nullptr ? std::string() : def->File;
}

// May return a root even when errors were recorded, so callers must check build.Errors and destroy
// the tree themselves. The root is returned inactive.
GameObject* TemplateLibrary::BuildTemplate(Build& build, const Definition& definition, Transform* parent) const {
    Builder builder(*registry, build, [this](std::string_view n) { return Find(n); });
    // The outermost template goes on the stack too, otherwise one that nests itself directly would
    // be built a second time before being caught.
    build.Stack.push_back(&definition);
    GameObject* root = builder.BuildNode(definition, definition.Root, parent, nullptr, true);
    build.Stack.pop_back();
    builder.ResolveRefs();
    return root;
}

std::vector<ContentError> TemplateLibrary::Validate() const {
    std::vector<ContentError> all;
    for (const auto& [name, def] : templates) {
        for (ContentError& e : Validate(name)) {
            // A fault in a nested template turns up again in each template that contains it. Those
            // copies agree in file, path, expected and got, so only the first is kept.
            const bool seen = std::any_of(all.begin(), all.end(), [&](const ContentError& o) {
                return o.File == e.File && o.Path == e.Path && o.Expected == e.Expected && o.Got == e.Got;
            });
            if (!seen) all.push_back(std::move(e));
        }
    }
    return all;
}

// Does a real build, running factories and field readers, and so finds what Add cannot: unknown
// component types, bad fields, missing or cyclic nested templates and unresolved references.
std::vector<ContentError> TemplateLibrary::Validate(std::string_view name) const {
    const Definition* def = Find(name);
    if (def == nullptr) return {ContentError{"", "", "name of a known template", Quote(name), 0, 0}};
    // A scratch runtime keeps the live scene untouched; nothing in it is ever activated.
    Runtime scratch;
    Build build{scratch, {}, {}, {}};
    if (GameObject* root = BuildTemplate(build, *def, nullptr)) scratch.Destroy(*root);
    // Errors is a member of a local, which a plain return would copy, hence the explicit move.
    return std::move(build.Errors);
}

// Without a pose the root keeps the placement from its template. A parent decides which Runtime is
// used; the current one serves only when there is no parent.
GameObject* TemplateLibrary::Instantiate(std::string_view name, Transform* parent) const {
    Runtime& runtime = parent != nullptr ? parent->GetRuntime() : Runtime::Current();
    return Instantiate(runtime, name, parent, nullptr);
}

GameObject* TemplateLibrary::Instantiate(std::string_view name, Vector3 position, Quaternion rotation,
                                         Transform* parent) const {
    Runtime& runtime = parent != nullptr ? parent->GetRuntime() : Runtime::Current();
    const Pose pose{position, rotation};
    return Instantiate(runtime, name, parent, &pose);
}

// All or nothing: a single error anywhere in the tree logs the whole list, destroys what was built
// and returns null.
GameObject* TemplateLibrary::Instantiate(Runtime& runtime, std::string_view name, Transform* parent,
                                         const Pose* pose) const {
    const Definition* def = Find(name);
    if (def == nullptr) {
        Log::ErrorF("[Templates]: unknown template '{}'", name);
        return nullptr;
    }
    Build build{runtime, {}, {}, {}};
    GameObject* root = BuildTemplate(build, *def, parent);
    if (!build.Errors.empty() || root == nullptr) {
        for (const ContentError& e : build.Errors) Log::ErrorF("[Templates]: cannot instantiate '{}': {}", name, e.Message());
        if (root != nullptr) runtime.Destroy(*root);
        return nullptr;
    }
    // The pose replaces the root's own position and rotation, and is set before activation so that
    // Awake sees the final placement.
    if (pose != nullptr) root->GetTransform().SetPositionAndRotation(pose->Position, pose->Rotation);
    // A root without "active" is switched on; with "active": false it stays in the inactive state
    // it was built in.
    if (def->Root.Active.value_or(true)) root->SetActive(true);
    return root;
}

}  // namespace Engine
