#pragma once
// Builds a UI object tree from a JSON layout. A node:
//   { "name": "Play", "active": true,
//     "rect": {...}, "canvas": {...}, "canvasGroup": {...}, "image": {...}, "text": {...},
//     "button": {...}, "mask": {}, "scrollRect": {...}, "horizontalLayout": {...},
//     "verticalLayout": {...}, "eventTrigger": {}, "graphicRaycaster": {...},
//     "children": [ node, ... ] }
// Component fields are those of UiJson. Paths inside "button" and "scrollRect" name objects
// below the node and are resolved once its children exist. "active": false is applied last,
// so the tree is complete before anything is switched off.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

struct UiLayoutResult {
    GameObject* root = nullptr;       // null when the tree could not be built at all
    std::vector<std::string> errors;  // "<json path>: <message>", in document order
    [[nodiscard]] bool Ok() const { return root != nullptr && errors.empty(); }
};

class UiLayout final {
public:
    // Creates the tree under `parent` (null: a scene root) in the current runtime. Bad fields
    // are reported and skipped; the rest is built.
    [[nodiscard]] static UiLayoutResult Build(const nlohmann::json& tree, Transform* parent);
    // Reads and builds a layout file, logging each error once as "[UI Layout]: <file>: <error>".
    static GameObject* Load(const std::string& filePath, Transform* parent);
};

}  // namespace Engine
