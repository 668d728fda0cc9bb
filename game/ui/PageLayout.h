#pragma once
// Loading the JSON description of a page or overlay: one place for the file reading and the
// layout building that every page shares, each error logged under the page's own prefix.
#include "engine/time/TimerService.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class Object;
class Text;
class Transform;
}  // namespace Engine

namespace Kelvarin::PageLayout {

// The description in `filePath`; none (errors logged) when it cannot be read or parsed.
[[nodiscard]] std::optional<nlohmann::json> LoadDescription(const std::string& filePath, std::string_view logPrefix);

// Builds the UI tree under `description[layoutKey]` below `parent`; null (errors logged) when the
// node is missing or the tree cannot be built. Errors of single elements are logged, the rest stands.
Engine::GameObject* BuildLayout(const nlohmann::json& description, const char* layoutKey, Engine::Transform* parent,
                                std::string_view logPrefix);

// Build then bind: what every page's Create does. `bind(page, root)` binds the new page to its
// parts (the page's own Create passes it, so it may reach private members).
template <typename Page, typename Bind>
Page* CreatePage(const nlohmann::json& description, Engine::Transform* parent, std::string_view logPrefix, Bind bind);

// Load then build: what every page's Load does.
template <typename Page>
Page* Load(const std::string& filePath, Engine::Transform* parent, std::string_view logPrefix) {
    const std::optional<nlohmann::json> description = LoadDescription(filePath, logPrefix);
    return description ? Page::Create(*description, parent) : nullptr;
}

// Binding a built page to its parts by path below the page's root: a missing part is named in
// `missing` (the page logs them together) and null is returned.
template <typename T>
T* FindComponent(Engine::GameObject& root, std::string_view path, std::vector<std::string>& missing);
Engine::GameObject* FindObject(Engine::GameObject& root, std::string_view path, std::vector<std::string>& missing);
// The fixed words of a page: every member of `description["labels"]` (object path -> text key)
// gets a Lang label on the Text at that path, so it shows the text of its key now and again
// whenever the player picks another language; the layout's own words stay where a key has no
// text. A missing Text is named in `missing`, a key that is not a text in `errors`.
void LocalizeLabels(Engine::GameObject& root, const nlohmann::json& description, std::vector<std::string>& missing,
                    std::vector<std::string>& errors);
// The same for one Text (a label of a built card, a tip).
void Localize(Engine::Text& label, const std::string& key);
// Null-safe SetActive for optional parts.
void SetActive(Engine::GameObject* object, bool active);
// Shows `message` (may be null) for `seconds` of game time, then hides it; a second call starts
// the time over. `timer` is the caller's handle of the hiding; `owner` cancels it with itself.
void ShowForSeconds(Engine::GameObject* message, float seconds, Engine::TimerHandle& timer, const Engine::Object& owner);

}  // namespace Kelvarin::PageLayout

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

template <typename Page, typename Bind>
Page* Kelvarin::PageLayout::CreatePage(const nlohmann::json& description, Engine::Transform* parent,
                                       std::string_view logPrefix, Bind bind) {
    Engine::GameObject* root = BuildLayout(description, "layout", parent, logPrefix);
    if (root == nullptr) return nullptr;
    Page& page = root->AddComponent<Page>();
    bind(page, *root);
    return &page;
}

template <typename T>
T* Kelvarin::PageLayout::FindComponent(Engine::GameObject& root, std::string_view path, std::vector<std::string>& missing) {
    Engine::Transform* found = root.GetTransform().Find(path);
    T* component = found != nullptr ? found->GetGameObject().GetComponent<T>() : nullptr;
    if (component == nullptr) missing.emplace_back(path);
    return component;
}
