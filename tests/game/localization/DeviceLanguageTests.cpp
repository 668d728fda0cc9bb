/*
 * Checks how locale strings are turned into a system language and an English display name. The
 * static functions map one given string, while an object made by FromLocale gets its string from a
 * callback and answers through the same kinds of result. The two results are independent: a locale
 * can have a display name without having a system language of its own.
 */
#include "game/localization/DeviceLanguage.h"

#include <gtest/gtest.h>

using Game::Language::DeviceLanguage;
using Game::Language::SystemLanguage;

TEST(DeviceLanguage, LocalesInAnyFormNameTheirLanguage) {
    struct Row {
        const char* locale;
        SystemLanguage expected;
    };
    // The rows mix upper and lower case, hyphen and underscore, and encoding or modifier suffixes.
    // For Chinese the script or region decides: Hant, TW and MO give Traditional, Hans and SG give
    // Simplified, and a bare zh stays plain Chinese. Empty, one-letter and unlisted codes give
    // Unknown.
    const Row rows[] = {
        {"pt_BR.UTF-8", SystemLanguage::Portuguese},   {"PT-br", SystemLanguage::Portuguese},
        {"de_DE@euro", SystemLanguage::German},        {"ZH_tw", SystemLanguage::ChineseTraditional},
        {"zh-Hant", SystemLanguage::ChineseTraditional}, {"zh-MO", SystemLanguage::ChineseTraditional},
        {"zh-Hans", SystemLanguage::ChineseSimplified}, {"zh-SG", SystemLanguage::ChineseSimplified},
        {"zh", SystemLanguage::Chinese},               {"sr-Latn-RS", SystemLanguage::SerboCroatian},
        {"bs", SystemLanguage::SerboCroatian},         {"nn-NO", SystemLanguage::Norwegian},
        {"he", SystemLanguage::Hebrew},                {"hi", SystemLanguage::Hindi},
        {"fil", SystemLanguage::Filipino},             {"ur-IN", SystemLanguage::Urdu},
        {"ta", SystemLanguage::Unknown},               {"x", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},                 {"C", SystemLanguage::Unknown},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DeviceLanguage::SystemLanguageOfLocale(row.locale), row.expected) << row.locale;
    }
}

TEST(DeviceLanguage, DisplayLanguageIsTheEnglishNameOrNothing) {
    EXPECT_EQ(DeviceLanguage::DisplayLanguageOfLocale("hi-IN"), "Hindi");
    EXPECT_EQ(DeviceLanguage::DisplayLanguageOfLocale("tl"), "Tagalog");
    EXPECT_EQ(DeviceLanguage::DisplayLanguageOfLocale("sw_KE"), "Swahili");
    // Tamil has a display name here although the same code gives Unknown as a system language
    // above.
    EXPECT_EQ(DeviceLanguage::DisplayLanguageOfLocale("ta"), "Tamil");
    EXPECT_EQ(DeviceLanguage::DisplayLanguageOfLocale("xx"), "");

    const DeviceLanguage unknown = DeviceLanguage::FromLocale([] { return std::string("xx-YY"); });
    EXPECT_EQ(unknown.System(), SystemLanguage::Unknown);
    EXPECT_EQ(unknown.DisplayLanguage(), std::nullopt);  // an unknown name counts as a failed query
}

TEST(DeviceLanguage, FromLocaleAsksTheLocaleEveryTime) {
    std::string locale = "fr-FR";
    // The callback captures the string by reference, so the assignment below changes what the next
    // query sees. A language stored at construction would still be French.
    const DeviceLanguage device = DeviceLanguage::FromLocale([&locale] { return locale; });
    EXPECT_EQ(device.System(), SystemLanguage::French);
    locale = "ms-MY";
    EXPECT_EQ(device.System(), SystemLanguage::Malay);
    EXPECT_EQ(device.DisplayLanguage(), std::optional<std::string>("Malay"));
}
