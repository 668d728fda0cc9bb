/*
 * Turns a JSON tree into game objects by recursion. Load parses a file and passes the tree to
 * Build, which starts BuildNode at the path "$". BuildNode creates one object, reads its component
 * sections in a fixed order, builds the children, and then reads the sections that refer to them.
 * One error list goes by reference through the whole recursion, so a bad field adds a message
 * while building carries on. Build returns the messages; Load logs them.
 */
#include "engine/ui/UiLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiJson.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace Engine {
namespace {

using json = nlohmann::json;

// Used just to report unknown fields. A new section needs its key here as well as a read in
// BuildNode; with the read alone it would be built and still be reported as unknown.
constexpr std::string_view NodeKeys[] = {"name",  "active",     "rect",      "canvas",     "canvasGroup",
                                         "image", "text",       "button",    "mask",       "scrollRect",
                                         "horizontalLayout", "verticalLayout", "eventTrigger",
                                         "graphicRaycaster", "children"};

// Returns null, with no object created, when the node is not a JSON object; other errors still
// yield an object. The path grows with the depth: a wrong name type in the root's second child is
// reported as "$.children[1].name: expected a string".
GameObject* BuildNode(const json& node, Transform* parent, const std::string& path, UiJsonErrors& errors) {
    if (!node.is_object()) {
        errors.push_back(fmt::format("{}: expected an object", path));
        return nullptr;
    }
    for (const auto& [key, value] : node.items()) {
        if (std::find(std::begin(NodeKeys), std::end(NodeKeys), key) == std::end(NodeKeys)) {
            errors.push_back(fmt::format("{}.{}: unknown field", path, key));
        }
    }
    // Kept both when the name is absent and when it has the wrong type; only the second case is an
    // error.
    std::string name = "UI Element";
    if (auto it = node.find("name"); it != node.end()) {
        if (it->is_string()) {
            name = it->get<std::string>();
        } else {
            errors.push_back(fmt::format("{}.name: expected a string", path));
        }
    }
    GameObject& go = GameObject::Create(name, parent);
    // Ensured even when the node has no "rect", because UiSystem walks RectTransforms and would
    // otherwise pass over this object and its subtree.
    RectTransform& rect = RectTransform::Ensure(go);
    // The pointer refers into the node, so nothing is copied. A key whose value is JSON null still
    // counts as present: its reader runs and its component is added.
    auto section = [&](const char* key) -> const json* {
        const auto it = node.find(key);
        return it == node.end() ? nullptr : &*it;
    };
    auto at = [&](const char* key) { return fmt::format("{}.{}", path, key); };

    // The canvas first: it sizes the root rect the rest is laid out in.
    if (const json* j = section("canvas")) UiJson::ReadCanvas(*j, go.AddComponent<Canvas>(), at("canvas"), errors);
    if (const json* j = section("rect")) UiJson::ReadRectTransform(*j, rect, at("rect"), errors);
    // Here and below, the component is added while the arguments are evaluated, before its reader
    // runs, so a section with bad fields still leaves the component on the object.
    if (const json* j = section("graphicRaycaster")) UiJson::ReadGraphicRaycaster(*j, go.AddComponent<GraphicRaycaster>(), at("graphicRaycaster"), errors);
    if (const json* j = section("canvasGroup")) UiJson::ReadCanvasGroup(*j, go.AddComponent<CanvasGroup>(), at("canvasGroup"), errors);
    if (const json* j = section("image")) UiJson::ReadImage(*j, go.AddComponent<Image>(), at("image"), errors);
    if (const json* j = section("text")) UiJson::ReadText(*j, go.AddComponent<Text>(), at("text"), errors);
    if (const json* j = section("mask")) UiJson::ReadMask(*j, go.AddComponent<Mask>(), at("mask"), errors);
    if (const json* j = section("horizontalLayout")) UiJson::ReadLayoutGroup(*j, go.AddComponent<HorizontalLayoutGroup>(), at("horizontalLayout"), errors);
    if (const json* j = section("verticalLayout")) UiJson::ReadLayoutGroup(*j, go.AddComponent<VerticalLayoutGroup>(), at("verticalLayout"), errors);
    if (const json* j = section("eventTrigger")) UiJson::ReadEventTrigger(*j, go.AddComponent<EventTrigger>(), at("eventTrigger"), errors);

    if (const json* children = section("children")) {
        if (children->is_array()) {
            for (size_t i = 0; i < children->size(); ++i) {
                // The result is not needed: a child that is no object has already been reported.
                // The index is the position in the JSON array, not among the created siblings: in
                // [{}, 5, {}] the last entry is children[2] although it becomes the second child.
                BuildNode((*children)[i], &go.GetTransform(), fmt::format("{}.children[{}]", path, i), errors);
            }
        } else {
            errors.push_back(fmt::format("{}.children: expected an array", path));
        }
    }
    // These name objects below this one.
    if (const json* j = section("button")) UiJson::ReadButton(*j, go.AddComponent<Button>(), at("button"), errors);
    if (const json* j = section("scrollRect")) UiJson::ReadScrollRect(*j, go.AddComponent<ScrollRect>(), at("scrollRect"), errors);

    // Runs once this node's own subtree is built. A child's flag is therefore applied before its
    // parent's button and scrollRect are read.
    if (const json* active = section("active")) {
        if (active->is_boolean()) {
            go.SetActive(active->get<bool>());
        } else {
            errors.push_back(fmt::format("{}.active: expected true or false", path));
        }
    }
    return &go;
}

}  // namespace

// The root is null only when the top value is not an object. A root together with errors is a
// normal result, so test Ok() when the layout must be flawless.
UiLayoutResult UiLayout::Build(const json& tree, Transform* parent) {
    UiLayoutResult result;
    result.root = BuildNode(tree, parent, "$", result.errors);
    return result;
}

GameObject* UiLayout::Load(const std::string& filePath, Transform* parent) {
    std::ifstream file(filePath);
    if (!file) {
        Log::ErrorF("[UI Layout]: {}: cannot be opened", filePath);
        return nullptr;
    }
    // The last argument turns off parse exceptions; a syntax error comes back as a discarded value
    // instead.
    json tree = json::parse(file, nullptr, false);
    if (tree.is_discarded()) {
        Log::ErrorF("[UI Layout]: {}: not valid JSON", filePath);
        return nullptr;
    }
    UiLayoutResult result = Build(tree, parent);
    for (const std::string& e : result.errors) Log::ErrorF("[UI Layout]: {}: {}", filePath, e);
    // Field errors do not make this null. Null means the file could not be opened, was not JSON,
    // or held something other than an object at the top.
    return result.root;
}

}  // namespace Engine
