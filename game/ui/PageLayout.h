#pragma once
// Loading the JSON description of a page or overlay: one place for the file reading and the
// layout building that every page shares, each error logged under the page's own prefix.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Kelvarin::PageLayout {

// The description in `filePath`; none (errors logged) when it cannot be read or parsed.
[[nodiscard]] std::optional<nlohmann::json> LoadDescription(const std::string& filePath, std::string_view logPrefix);

// Builds the UI tree under `description[layoutKey]` below `parent`; null (errors logged) when the
// node is missing or the tree cannot be built. Errors of single elements are logged, the rest stands.
Engine::GameObject* BuildLayout(const nlohmann::json& description, const char* layoutKey, Engine::Transform* parent,
                                std::string_view logPrefix);

// Load then build: what every page's Load does.
template <typename Page>
Page* Load(const std::string& filePath, Engine::Transform* parent, std::string_view logPrefix) {
    const std::optional<nlohmann::json> description = LoadDescription(filePath, logPrefix);
    return description ? Page::Create(*description, parent) : nullptr;
}

}  // namespace Kelvarin::PageLayout
