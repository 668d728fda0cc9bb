/*
 * Awake finds the label once; Refresh then rebuilds its whole text from the current public fields,
 * or does nothing without a label.
 */
#include "game/localization/TowLang.h"

#include "game/localization/LabelText.h"
#include "game/localization/MultiLanguageManager.h"

namespace Game::Language {

void TowLang::Awake() { m_Text = LabelText::Find(*this, "TowLang"); }

void TowLang::Refresh() {
    Engine::Text* text = m_Text.Get();
    if (text == nullptr) return;
    text->text = Pre + MultiLanguageManager::Instance().GetLangString(Key) + Shuffle;
}

}  // namespace Game::Language
