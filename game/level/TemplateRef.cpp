/*
 * Reads a template's name together with its place in the file, and builds objects from it later.
 * The name is looked up only when an instance is made, so reading needs no content library.
 */
#include "game/level/TemplateRef.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Kelvarin::LevelSystem {

TemplateRef TemplateRef::Read(const Engine::JsonReader& reader, std::string_view key, bool required) {
    TemplateRef ref;
    ref.Path = reader.PathOf(key);
    ref.Name = required ? reader.Required<std::string>(key) : reader.Optional<std::string>(key, "");
    // Has() keeps a missing key, already reported by Required, from being reported again as an
    // empty name.
    if (required && reader.Has(key) && ref.Name.empty()) reader.FailAt(key, "object template name", "empty string");
    return ref;
}

Engine::GameObject* TemplateRef::Instantiate(Engine::Transform* parent) const {
    Engine::ContentLibrary* content = Engine::ContentLibrary::TryCurrent();
    if (content == nullptr) {
        Engine::Log::ErrorF("[Levels]: No content library to build the template '{}'", Name);
        return nullptr;
    }
    return content->Templates().Instantiate(Name, parent);
}

Engine::ObjectPool::Factory TemplateRef::MakeFactory() const {
    // Captures a copy, so the factory stays valid after the settings holding this reference are
    // moved or destroyed.
    return [ref = *this]() -> Engine::GameObject& {
        if (Engine::GameObject* object = ref.Instantiate()) return *object;
        return Engine::GameObject::Create(ref.Name);
    };
}

}  // namespace Kelvarin::LevelSystem
