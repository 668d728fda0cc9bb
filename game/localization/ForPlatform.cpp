/*
 * Keeps the label's Text from Awake and writes the text of one fixed key to it on Refresh, which
 * does nothing without a Text.
 */
#include "game/localization/ForPlatform.h"

#include "game/localization/LabelText.h"
#include "game/localization/LangKeys.h"
#include "game/localization/MultiLanguageManager.h"

namespace Game::Language {

void ForPlatform::Awake() { m_Text = LabelText::Find(*this, "ForPlatform"); }

void ForPlatform::Refresh() {
    Engine::Text* text = m_Text.Get();
    if (text == nullptr) return;
    text->text = MultiLanguageManager::Instance().GetLangString(LangKeys::ForAndroid);
}

}  // namespace Game::Language
