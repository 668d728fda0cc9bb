/*
 * Checks the shipped translation tables against the keys the code looks up and against the
 * language list. Some tests parse the JSON directly, which shows the raw entries; others start a
 * language manager on the same files with a pretended device language, which also covers how a
 * language is picked and loaded. Each start replaces the language in use, so a test reads its
 * results before it starts the next one. Log captures are opened before a start, because a silent
 * load is part of what is expected.
 */
#include "game/localization/LangKeys.h"

#include "engine/content/TextResources.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/localization/MultiLanguageManager.h"
#include "tests/game/localization/LanguageTestSetup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <vector>

namespace LangKeys = Game::Language::LangKeys;
using Game::Language::MultiLanguageManager;
using Game::Language::SystemLanguage;

namespace {

// The static local is built on the first call and then shared by all tests, so the returned
// reference stays valid for the rest of the run.
const Engine::TextResources& ShippedTexts() {
    static const Engine::TextResources texts{STRANDFIRE_DATA_DIR};
    return texts;
}

// The views are copied, not the characters: they point into the text behind LangKeys. The month
// names are added because they are looked up as keys as well.
std::vector<std::string_view> ReferencedKeys() {
    std::vector<std::string_view> keys(LangKeys::Named.begin(), LangKeys::Named.end());
    keys.insert(keys.end(), LangKeys::Months.begin(), LangKeys::Months.end());
    return keys;
}

using ShippedEnglish = LanguageTest::ManagerTest;

}  // namespace

TEST(EnglishTable, IsOneObjectOfNonEmptyTexts) {
    const std::optional<std::string> text = ShippedTexts().Load("Lang/en/content");
    ASSERT_TRUE(text.has_value()) << "data/Lang/en/content.json is missing";
    // With exceptions switched off, malformed JSON gives a discarded value that is not an object,
    // so the next line reports it as an ordinary failure.
    const nlohmann::json table = nlohmann::json::parse(*text, nullptr, false);
    ASSERT_TRUE(table.is_object()) << "not a JSON object";
    for (const auto& [key, value] : table.items()) {
        // This has to be an ASSERT: get<std::string>() on a number or an object would throw.
        ASSERT_TRUE(value.is_string()) << key;
        EXPECT_FALSE(value.get<std::string>().empty()) << key;
    }
}

TEST_F(ShippedEnglish, EnglishTableHasEveryKeyTheCodeLooksUp) {
    Engine::LogCapture log;
    const MultiLanguageManager& manager = Start(LanguageTest::Device(SystemLanguage::English), ShippedTexts());
    // If another language had been picked, the key checks below would examine the wrong table, so
    // the test stops here.
    ASSERT_EQ(manager.MLang(), "en");
    for (const std::string_view key : ReferencedKeys()) EXPECT_TRUE(manager.HasKey(key)) << key;
    // Counted after the key loop, so the HasKey calls must have logged nothing either.
    EXPECT_EQ(log.Lines().size(), 0u) << "loading the shipped table logged something";
    EXPECT_EQ(manager.GetLangString(LangKeys::Level), "LEVEL");
}

// A phone set to each language of the list ends with that language's own shipped table: it loads
// without a complaint and shows translated words, not the English ones.
TEST_F(ShippedEnglish, EveryLanguageOfTheListShowsItsOwnShippedTable) {
    // Codes that are folder names, not locales, and the locale a phone reports for them.
    const std::map<std::string, std::string> localeOf{
        {"fu", "fi-FI"}, {"nn", "nb-NO"}, {"zh-Hans-CN", "zh-CN"}, {"zh-Hant-HK", "zh-HK"}, {"ur_PK", "ur-PK"}, {"Hindi", "hi-IN"},
    };
    for (const std::string& code : MultiLanguageManager::SupportedLanguageCodes()) {
        const auto special = localeOf.find(code);
        // A code outside the map serves as its own locale. For "fu" the device reports "fi-FI" and
        // the manager must still end up with "fu".
        const std::string locale = special != localeOf.end() ? special->second : code;
        Engine::LogCapture log;
        const MultiLanguageManager& manager =
            Start(Game::Language::DeviceLanguage::FromLocale([locale] { return locale; }), ShippedTexts());
        EXPECT_EQ(manager.MLang(), code) << locale;
        EXPECT_EQ(log.Lines().size(), 0u) << code << ": loading its table logged something";
        // The loop below compares each text with its key, and the keys are English words, so the
        // comparison says nothing about the default language.
        if (code == MultiLanguageManager::DefaultLanguage) continue;
        for (const std::string_view key : {std::string_view("CLASSIC"), LangKeys::Best, LangKeys::MonstersApproaching}) {
            EXPECT_NE(manager.GetLangString(key), std::string(key)) << code << ": " << key;
        }
    }
}

// Right-to-left languages are exactly the four whose tables are written in a right-to-left
// script, and every text of those tables (names aside) starts right to left.
TEST_F(ShippedEnglish, RightToLeftLanguagesAreTheOnesWrittenThatWay) {
    const std::vector<std::string> rightToLeft{"ar", "he", "fa", "ur_PK"};
    const std::optional<std::string> englishText = ShippedTexts().Load("Lang/en/content");
    ASSERT_TRUE(englishText.has_value());
    const nlohmann::json english = nlohmann::json::parse(*englishText);
    for (const std::string& code : MultiLanguageManager::SupportedLanguageCodes()) {
        const bool expected = std::find(rightToLeft.begin(), rightToLeft.end(), code) != rightToLeft.end();
        EXPECT_EQ(MultiLanguageManager::IsRightToLeftLanguage(code), expected) << code;
        const std::optional<std::string> text = ShippedTexts().Load("Lang/" + code + "/content");
        ASSERT_TRUE(text.has_value()) << code;
        const nlohmann::json table = nlohmann::json::parse(*text);
        for (const auto& [key, value] : table.items()) {
            // english is const, so this operator[] inserts nothing and requires the key to exist:
            // every key of a translated table must also be in the English one. When code is "en"
            // each value equals itself and all of them are skipped here.
            if (value == english[key]) continue;  // a name, kept in every language
            // The check works both ways: a text in a left-to-right table that starts right to left
            // fails too.
            EXPECT_EQ(Engine::Text::StartsRightToLeft(value.get<std::string>()), expected) << code << ": " << key;
        }
    }
    // Codes are matched exactly: upper case, "ur" without its region, an unknown code and an empty
    // one all count as left to right.
    for (const char* code : {"en", "xx", "", "AR", "ur"}) EXPECT_FALSE(MultiLanguageManager::IsRightToLeftLanguage(code)) << code;
    EXPECT_TRUE(Start(LanguageTest::Device(SystemLanguage::Hebrew), ShippedTexts()).IsRightToLeft());
    // The device language is Hindi, but the name given with it decides, so the Urdu table is
    // loaded.
    EXPECT_EQ(Start(LanguageTest::Device(SystemLanguage::Hindi, "Urdu"), ShippedTexts()).MLang(), "ur_PK");
    EXPECT_TRUE(MultiLanguageManager::Instance().IsRightToLeft());
    EXPECT_FALSE(Start(LanguageTest::Device(SystemLanguage::German), ShippedTexts()).IsRightToLeft());
}
