#pragma once
// The device language as a named value, the way the platform layer reports it before the game
// turns it into one of its text-resource codes. `Unknown` is a language the platform does not
// recognise at all; the last group are languages it recognises that have no name of their own in
// the game's language table (they are resolved through the device's display language).
#include <string_view>

namespace Game::Language {

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    Hindi,
    // Recognised, but only the display language tells the game which table to use.
    Bengali,
    Burmese,
    Filipino,
    Malay,
    Persian,
    Swahili,
    Urdu,
    Unknown,
};

// The member name ("ChineseTraditional"), for logs.
[[nodiscard]] std::string_view SystemLanguageName(SystemLanguage language);

}  // namespace Game::Language
