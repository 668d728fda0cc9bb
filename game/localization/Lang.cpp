#include "game/localization/Lang.h"

#include "game/localization/LabelText.h"
#include "game/localization/MultiLanguageManager.h"

namespace Game::Language {

void Lang::Awake() {
    if (textFound) return;
    m_Text = LabelText::Find(*this, "Lang");
    textFound = true;
    if (const Engine::Text* text = m_Text.Get()) designerText = text->text;
}

void Lang::Refresh() {
    if (Key.empty()) return;  // not set up yet (it is enabled as it is added)
    // A label added to an inactive object is refreshed before it ever woke.
    Awake();
    Engine::Text* text = m_Text.Get();
    if (text == nullptr) return;
    text->text = MultiLanguageManager::Instance().GetLangString(Key, designerText);
}

}  // namespace Game::Language
