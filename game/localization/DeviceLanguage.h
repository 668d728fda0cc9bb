#pragma once
// Where the game learns the device language: the two questions a phone answers, the platform's
// named system language and the display language (in English) of the default locale. The app
// builds one from the engine's device services; tests answer the questions themselves.
#include "game/localization/SystemLanguage.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Game::Language {

struct DeviceLanguage {
    // Empty: the language counts as not recognised (Unknown).
    std::function<SystemLanguage()> System;
    // English name of the default locale's language ("Hindi", "Swahili"); none when the query
    // fails. Empty: the query fails.
    std::function<std::optional<std::string>()> DisplayLanguage;

    // Both answers derived from a locale such as "pt-BR", "zh-Hant-HK" or "hi" (what
    // Engine::DeviceServices::Locale() gives), read again each time a question is asked.
    [[nodiscard]] static DeviceLanguage FromLocale(std::function<std::string()> locale);

    // "pt-BR" -> Portuguese, "zh-TW" -> ChineseTraditional, "nb" -> Norwegian; a language the
    // platform layer has no name for -> Unknown. Accepts '-' or '_' separators, any letter case.
    [[nodiscard]] static SystemLanguage SystemLanguageOfLocale(std::string_view locale);
    // English name of the locale's language ("hi" -> "Hindi", "tl" -> "Filipino"); "" when the
    // language is not known.
    [[nodiscard]] static std::string_view DisplayLanguageOfLocale(std::string_view locale);
};

}  // namespace Game::Language
