#include "game/localization/TowLang.h"

#include "engine/core/GameObject.h"
#include "game/localization/LabelText.h"
#include "game/localization/MultiLanguageManager.h"

namespace Game::Language {

void TowLang::Awake() { m_Text = LabelText::Find(*this, "TowLang"); }

void TowLang::Refresh() {
    // A label on an inactive object is refreshed (a language change) before it ever woke.
    if (m_Text.Get() == nullptr) m_Text = Engine::Ref<Engine::Text>(GetGameObject().GetComponent<Engine::Text>());
    Engine::Text* text = m_Text.Get();
    if (text == nullptr) return;
    text->text = Pre + MultiLanguageManager::Instance().GetLangString(Key) + Shuffle;
}

}  // namespace Game::Language
