/*
 * Finds the Text once in Awake; Refresh then passes the words already shown as the default for a
 * missing key.
 */
#include "game/localization/Lang.h"

#include "game/localization/LabelText.h"
#include "game/localization/MultiLanguageManager.h"

namespace Game::Language {

void Lang::Awake() { m_Text = LabelText::Find(*this, "Lang"); }

void Lang::Refresh() {
    Engine::Text* text = m_Text.Get();
    if (text == nullptr) return;
    text->text = MultiLanguageManager::Instance().GetLangString(Key, text->text);
}

}  // namespace Game::Language
