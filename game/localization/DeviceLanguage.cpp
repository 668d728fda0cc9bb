/*
 * Turns a locale string into a named system language or an English language name. Both conversions
 * split the string with Parse and look its language part up in one table; only the system language
 * also uses the script and region tags, and only for Chinese. FromLocale wraps the two conversions
 * in callbacks that ask the locale source afresh on each call, so a changed device setting shows
 * up at the next question.
 */
#include "game/localization/DeviceLanguage.h"

#include <cctype>
#include <vector>

namespace Game::Language {
namespace {

// The views point at string literals, which live as long as the program. That lets a name from the
// table be returned without copying it.
struct LocaleLanguage {
    std::string_view Code;  // ISO 639 code, lower case
    SystemLanguage Language;
    std::string_view EnglishName;
};

// Old and alternative codes are listed too: phones still report "iw" and "in", and Norwegian
// and Serbo-Croatian have one named value for several codes.
constexpr LocaleLanguage localeLanguages[] = {
    {"af", SystemLanguage::Afrikaans, "Afrikaans"},
    {"ar", SystemLanguage::Arabic, "Arabic"},
    {"eu", SystemLanguage::Basque, "Basque"},
    {"be", SystemLanguage::Belarusian, "Belarusian"},
    {"bg", SystemLanguage::Bulgarian, "Bulgarian"},
    {"ca", SystemLanguage::Catalan, "Catalan"},
    {"zh", SystemLanguage::Chinese, "Chinese"},
    {"cs", SystemLanguage::Czech, "Czech"},
    {"da", SystemLanguage::Danish, "Danish"},
    {"nl", SystemLanguage::Dutch, "Dutch"},
    {"en", SystemLanguage::English, "English"},
    {"et", SystemLanguage::Estonian, "Estonian"},
    {"fo", SystemLanguage::Faroese, "Faroese"},
    {"fi", SystemLanguage::Finnish, "Finnish"},
    {"fr", SystemLanguage::French, "French"},
    {"de", SystemLanguage::German, "German"},
    {"el", SystemLanguage::Greek, "Greek"},
    {"he", SystemLanguage::Hebrew, "Hebrew"},
    {"iw", SystemLanguage::Hebrew, "Hebrew"},
    {"hu", SystemLanguage::Hungarian, "Hungarian"},
    {"is", SystemLanguage::Icelandic, "Icelandic"},
    {"id", SystemLanguage::Indonesian, "Indonesian"},
    {"in", SystemLanguage::Indonesian, "Indonesian"},
    {"it", SystemLanguage::Italian, "Italian"},
    {"ja", SystemLanguage::Japanese, "Japanese"},
    {"ko", SystemLanguage::Korean, "Korean"},
    {"lv", SystemLanguage::Latvian, "Latvian"},
    {"lt", SystemLanguage::Lithuanian, "Lithuanian"},
    {"no", SystemLanguage::Norwegian, "Norwegian"},
    {"nb", SystemLanguage::Norwegian, "Norwegian Bokmal"},
    {"nn", SystemLanguage::Norwegian, "Norwegian Nynorsk"},
    {"pl", SystemLanguage::Polish, "Polish"},
    {"pt", SystemLanguage::Portuguese, "Portuguese"},
    {"ro", SystemLanguage::Romanian, "Romanian"},
    {"ru", SystemLanguage::Russian, "Russian"},
    {"sh", SystemLanguage::SerboCroatian, "Serbo-Croatian"},
    {"sr", SystemLanguage::SerboCroatian, "Serbian"},
    {"hr", SystemLanguage::SerboCroatian, "Croatian"},
    {"bs", SystemLanguage::SerboCroatian, "Bosnian"},
    {"sk", SystemLanguage::Slovak, "Slovak"},
    {"sl", SystemLanguage::Slovenian, "Slovenian"},
    {"es", SystemLanguage::Spanish, "Spanish"},
    {"sv", SystemLanguage::Swedish, "Swedish"},
    {"th", SystemLanguage::Thai, "Thai"},
    {"tr", SystemLanguage::Turkish, "Turkish"},
    {"uk", SystemLanguage::Ukrainian, "Ukrainian"},
    {"vi", SystemLanguage::Vietnamese, "Vietnamese"},
    {"hi", SystemLanguage::Hindi, "Hindi"},
    {"bn", SystemLanguage::Bengali, "Bengali"},
    {"my", SystemLanguage::Burmese, "Burmese"},
    {"fil", SystemLanguage::Filipino, "Filipino"},
    {"tl", SystemLanguage::Filipino, "Tagalog"},
    {"ms", SystemLanguage::Malay, "Malay"},
    {"fa", SystemLanguage::Persian, "Persian"},
    {"sw", SystemLanguage::Swahili, "Swahili"},
    {"ur", SystemLanguage::Urdu, "Urdu"},
    // Languages the platform layer knows by name only for the display query.
    {"ta", SystemLanguage::Unknown, "Tamil"},
    {"te", SystemLanguage::Unknown, "Telugu"},
    {"mr", SystemLanguage::Unknown, "Marathi"},
    {"kk", SystemLanguage::Unknown, "Kazakh"},
    {"ka", SystemLanguage::Unknown, "Georgian"},
};

// The case is normalised here, so later comparisons can be exact: codes against the lower-case
// table, tags against upper-case words.
struct ParsedLocale {
    std::string language;           // lower case
    std::vector<std::string> tags;  // script and region subtags, upper case
};

// Splits a locale at '-' or '_'. "zh_Hant-hk.UTF-8" gives language "zh" and tags "HANT" and "HK";
// an empty locale gives an empty language and no tags.
ParsedLocale Parse(std::string_view locale) {
    ParsedLocale parsed;
    // Points at the string now being filled, and so also tells whether the language or a tag is
    // being read, which decides the letter case.
    std::string* current = &parsed.language;
    for (const char c : locale) {
        if (c == '-' || c == '_') {
            parsed.tags.emplace_back();
            // Taken again after every emplace_back, because growing the vector may move the
            // earlier tags. Two separators in a row just leave an empty tag, which matches nothing
            // later.
            current = &parsed.tags.back();
        } else if (c == '.' || c == '@') {
            break;  // encoding or modifier ("de_DE.UTF-8@euro")
        } else if (current == &parsed.language) {
            // tolower and toupper are undefined for negative values, which a plain char may hold
            // for non-ASCII bytes; hence the cast to unsigned char.
            current->push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        } else {
            current->push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        }
    }
    return parsed;
}

// Exact match on an already lower-cased code. No entry has an empty code, so an empty language
// gives null, as an unlisted one does.
const LocaleLanguage* Find(std::string_view languageCode) {
    for (const LocaleLanguage& entry : localeLanguages) {
        if (entry.Code == languageCode) return &entry;
    }
    return nullptr;
}

// The first tag that settles the script wins: "zh-Hant-CN" is Traditional because HANT comes
// before CN. Other tags are passed over, and a bare "zh" stays the general Chinese value.
SystemLanguage ChineseVariant(const std::vector<std::string>& tags) {
    for (const std::string& tag : tags) {
        if (tag == "HANT" || tag == "TW" || tag == "HK" || tag == "MO") return SystemLanguage::ChineseTraditional;
        if (tag == "HANS" || tag == "CN" || tag == "SG") return SystemLanguage::ChineseSimplified;
    }
    return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage DeviceLanguage::SystemLanguageOfLocale(std::string_view locale) {
    const ParsedLocale parsed = Parse(locale);
    const LocaleLanguage* entry = Find(parsed.language);
    // Unknown arises in two ways: here for a code not in the table, and below for a listed
    // language such as "ta", whose entry carries Unknown but still has an English name.
    if (entry == nullptr) return SystemLanguage::Unknown;
    if (entry->Language == SystemLanguage::Chinese) return ChineseVariant(parsed.tags);
    return entry->Language;
}

std::string_view DeviceLanguage::DisplayLanguageOfLocale(std::string_view locale) {
    // The parsed locale is gone after this line, but the entry belongs to the static table, so the
    // returned view stays valid.
    const LocaleLanguage* entry = Find(Parse(locale).language);
    return entry != nullptr ? entry->EnglishName : std::string_view();
}

DeviceLanguage DeviceLanguage::FromLocale(std::function<std::string()> locale) {
    DeviceLanguage device;
    // Each callback keeps its own copy of `locale`, so both work after FromLocale returns. An
    // empty source gives Unknown here and no name below.
    device.System = [locale] { return locale ? SystemLanguageOfLocale(locale()) : SystemLanguage::Unknown; };
    device.DisplayLanguage = [locale]() -> std::optional<std::string> {
        if (!locale) return std::nullopt;
        const std::string_view name = DisplayLanguageOfLocale(locale());
        // An unlisted language becomes "no answer" instead of an empty name, the same result as a
        // failed query.
        if (name.empty()) return std::nullopt;
        return std::string(name);
    };
    return device;
}

}  // namespace Game::Language
