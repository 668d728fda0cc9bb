#pragma once
// Registers the localized label components for object templates:
//   {"type": "Lang", "key": "LEVEL"}
//   {"type": "TowLang", "key": "Best", "pre": "", "shuffle": ":"}
//   {"type": "ForPlatform"}
// The label's Text must be on the same object.
namespace Engine {
class ComponentRegistry;
}

namespace Game::Language {

class LangComponentTypes final {
public:
    LangComponentTypes() = delete;
    static void Register(Engine::ComponentRegistry& registry);
};

}  // namespace Game::Language
