/*
 * Finds a month's text with its English name as both key and default.
 */
#include "game/localization/MonthMutiLang.h"

#include "engine/core/Log.h"
#include "game/localization/MultiLanguageManager.h"

namespace Game::Language {

std::string MonthMutiLang::GetMonthLang(int month) {
    if (month < 1 || month > static_cast<int>(m_List.size())) {
        Engine::Log::ErrorF("[Language]: month {} is not 1-12", month);
        return {};
    }
    // Months count from 1 and the array from 0: month 3 reads index 2, "March".
    const std::string_view name = m_List[static_cast<size_t>(month - 1)];
    return MultiLanguageManager::Instance().GetLangString(name, name);
}

}  // namespace Game::Language
