#pragma once
// Month names in the game's language, looked up by their English names.
#include "game/localization/LangKeys.h"

#include <array>
#include <string>
#include <string_view>

namespace Game::Language {

class MonthMutiLang final {
public:
    MonthMutiLang() = delete;

    // The twelve English month names, January first.
    static constexpr const std::array<std::string_view, 12>& m_List = LangKeys::Months;

    // `month` 1-12 -> that month's text (its English name when the table lacks it); outside
    // 1-12 an error is logged and the text is empty.
    [[nodiscard]] static std::string GetMonthLang(int month);
};

}  // namespace Game::Language
