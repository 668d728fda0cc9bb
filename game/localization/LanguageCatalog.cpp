/*
 * Keeps one compile-time table of the supported languages and answers questions about them by
 * code. Find scans the table in order, and OwnName and IsRightToLeft go through it, so they agree
 * on what counts as known. The table is constant and lives for the whole run, so the span and
 * pointers handed out stay valid and need no lock.
 */
#include "game/localization/LanguageCatalog.h"

#include <algorithm>
#include <array>

namespace Game::Language {
namespace {

// The order here is the order of All() and of the code list built from it. The size must match the
// rows: a larger number would leave entries with an empty code.
constexpr std::array<LanguageInfo, 41> Languages{{
    {"en", "English", false},
    {"af", "Afrikaans", false},
    {"ar", "العربية", true},
    {"bn", "বাংলা", false},
    {"my", "မြန်မာ", false},
    {"cs", "Čeština", false},
    {"da", "Dansk", false},
    {"nl", "Nederlands", false},
    {"et", "Eesti", false},
    {"fu", "Suomi", false},
    {"fr", "Français", false},
    {"de", "Deutsch", false},
    {"el", "Ελληνικά", false},
    {"he", "עברית", true},
    {"hu", "Magyar", false},
    {"id", "Bahasa Indonesia", false},
    {"it", "Italiano", false},
    {"ja", "日本語", false},
    {"ko", "한국어", false},
    {"lv", "Latviešu", false},
    {"lt", "Lietuvių", false},
    {"ms", "Bahasa Melayu", false},
    {"nn", "Norsk", false},
    {"fa", "فارسی", true},
    {"pl", "Polski", false},
    {"pt", "Português", false},
    {"ro", "Română", false},
    {"ru", "Русский", false},
    {"sk", "Slovenčina", false},
    {"es", "Español", false},
    {"sw", "Kiswahili", false},
    {"sv", "Svenska", false},
    {"th", "ไทย", false},
    {"tr", "Türkçe", false},
    {"uk", "Українська", false},
    {"vi", "Tiếng Việt", false},
    {"zh-Hans-CN", "简体中文", false},
    {"zh-Hant-HK", "繁體中文", false},
    {"ur_PK", "اردو", true},
    {"Hindi", "हिन्दी", false},
    {"fil", "Filipino", false},
}};

}  // namespace

std::span<const LanguageInfo> LanguageCatalog::All() { return Languages; }

const LanguageInfo* LanguageCatalog::Find(std::string_view code) {
    // The match is exact, including case and separator: "ur_PK" is found, "ur-PK" is not.
    const auto it = std::find_if(Languages.begin(), Languages.end(), [&](const LanguageInfo& l) { return l.Code == code; });
    return it != Languages.end() ? &*it : nullptr;
}

std::string_view LanguageCatalog::OwnName(std::string_view code) {
    const LanguageInfo* info = Find(code);
    // For an unknown code the result views the caller's own characters, so it lasts no longer than
    // they do.
    return info != nullptr ? info->OwnName : code;
}

bool LanguageCatalog::IsRightToLeft(std::string_view code) {
    const LanguageInfo* info = Find(code);
    return info != nullptr && info->RightToLeft;
}

}  // namespace Game::Language
