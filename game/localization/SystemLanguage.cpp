/*
 * Turns a device language value into its member name for logs, using a fixed table that the enum
 * value indexes directly.
 */
#include "game/localization/SystemLanguage.h"

#include <array>

namespace Game::Language {

std::string_view SystemLanguageName(SystemLanguage language) {
    // The order must match the enum exactly, so a language inserted there needs its name at the
    // same place here. ChineseTraditional has value 8 and reads names[8].
    static constexpr std::array<std::string_view, static_cast<size_t>(SystemLanguage::Unknown) + 1> names{
        "Afrikaans", "Arabic",   "Basque",     "Belarusian", "Bulgarian",     "Catalan",    "Chinese",
        "ChineseSimplified",     "ChineseTraditional",       "Czech",         "Danish",     "Dutch",
        "English",   "Estonian", "Faroese",    "Finnish",    "French",        "German",     "Greek",
        "Hebrew",    "Hungarian", "Icelandic", "Indonesian", "Italian",       "Japanese",   "Korean",
        "Latvian",   "Lithuanian", "Norwegian", "Polish",    "Portuguese",    "Romanian",   "Russian",
        "SerboCroatian",         "Slovak",     "Slovenian",  "Spanish",       "Swedish",    "Thai",
        "Turkish",   "Ukrainian", "Vietnamese", "Hindi",     "Bengali",       "Burmese",    "Filipino",
        "Malay",     "Persian",  "Swahili",    "Urdu",       "Unknown",
    };
    const auto index = static_cast<size_t>(language);
    // A value cast from an integer outside the enum, negative ones included, becomes an index past
    // the end.
    return index < names.size() ? names[index] : std::string_view("Unknown");
}

}  // namespace Game::Language
