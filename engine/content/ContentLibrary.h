#pragma once
// ContentLibrary: the designer content of one run, rooted at the data/ folder given at start-up.
// It owns the component registry, the object templates and the text resources, and caches typed
// assets loaded through Get<T>.
//
// Start-up: register component types, LoadTemplates(), then load the game's assets; any error
// is fatal for the executable (print FormatErrors(...) and exit non-zero) so a run never starts on
// half-valid content.
//
// Process-wide current library: template instantiation by name from game code needs one, so a
// library can be made current (MakeCurrent). It stops being current when it is destroyed or
// ClearCurrent() runs; tests that make one current get a clean state by destroying it.
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentResult.h"
#include "engine/content/JsonFile.h"
#include "engine/content/TemplateLibrary.h"
#include "engine/content/TextResources.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

namespace Engine {

class ContentLibrary final {
public:
    explicit ContentLibrary(std::filesystem::path contentRoot);
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    [[nodiscard]] const std::filesystem::path& Root() const { return root; }
    // <root>/<relative> ("Levels/LevelsDatabase.json").
    [[nodiscard]] std::filesystem::path PathOf(std::string_view relative) const { return root / std::string(relative); }

    // A JSON document of the content; errors name the file by its relative path.
    [[nodiscard]] ContentResult<nlohmann::json> LoadJson(std::string_view relativePath) const {
        return JsonFile::Load(PathOf(relativePath), relativePath);
    }
    // A file read into a T through its ReadJson, fresh each call.
    template <typename T>
    [[nodiscard]] ContentResult<T> LoadAs(std::string_view relativePath) const {
        return JsonFile::LoadAs<T>(PathOf(relativePath), relativePath);
    }
    // A file read into a T once and shared afterwards (read-only). Failures are not cached.
    template <typename T>
    [[nodiscard]] ContentResult<std::shared_ptr<const T>> Get(std::string_view relativePath) {
        std::string key = std::string(typeid(T).name()) + '\n' + std::string(relativePath);
        if (const auto it = assets.find(key); it != assets.end()) {
            return ContentResult<std::shared_ptr<const T>>(std::static_pointer_cast<const T>(it->second));
        }
        auto loaded = LoadAs<T>(relativePath);
        if (!loaded) return ContentResult<std::shared_ptr<const T>>(loaded.Errors());
        auto shared = std::make_shared<const T>(std::move(loaded).Value());
        assets.emplace(std::move(key), shared);
        return ContentResult<std::shared_ptr<const T>>(std::move(shared));
    }

    [[nodiscard]] ComponentRegistry& Components() { return components; }
    [[nodiscard]] const ComponentRegistry& Components() const { return components; }
    [[nodiscard]] TemplateLibrary& Templates() { return templates; }
    [[nodiscard]] const TemplateLibrary& Templates() const { return templates; }
    [[nodiscard]] const TextResources& Texts() const { return texts; }

    // Loads every template under <root>/<folder> and validates them all (register component
    // types first). Returns every error found; empty when the templates are good.
    std::vector<ContentError> LoadTemplates(std::string_view folder = "Templates");

    // --- the process-wide current library (see above)
    void MakeCurrent();
    static void ClearCurrent();
    [[nodiscard]] static ContentLibrary* TryCurrent();
    // Asserts when there is none.
    [[nodiscard]] static ContentLibrary& Current();

private:
    std::filesystem::path root;
    ComponentRegistry components;
    TemplateLibrary templates;
    TextResources texts;
    std::unordered_map<std::string, std::shared_ptr<const void>> assets;
};

}  // namespace Engine
