/*
 * Fetches the Text beside a label component. When there is none it logs an error and still returns
 * a Ref, holding null, so callers must test Get() before writing.
 */
#include "game/localization/LabelText.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Game::Language {

Engine::Ref<Engine::Text> LabelText::Find(const Engine::Component& label, std::string_view labelType) {
    Engine::Text* text = label.GetGameObject().GetComponent<Engine::Text>();
    if (text == nullptr) {
        Engine::Log::ErrorF("[Language]: {} on '{}' has no Text on its object; it shows nothing", labelType,
                            label.GetGameObject().Name());
    }
    return Engine::Ref<Engine::Text>(text);
}

}  // namespace Game::Language
