#pragma once
// The Text a localized label writes to: the one on the label's own object. A label without one
// logs once, naming the object, and writes nothing.
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <string_view>

namespace Engine {
class Component;
}

namespace Game::Language {

class LabelText final {
public:
    LabelText() = delete;
    [[nodiscard]] static Engine::Ref<Engine::Text> Find(const Engine::Component& label, std::string_view labelType);
};

}  // namespace Game::Language
