/*
 * Checks the shipped English text table against the code that uses it. One test reads the JSON
 * directly and looks at its shape; the others start a language manager on the same shipped texts
 * and look keys up through it. English matters beyond English devices, because a language without
 * a table of its own falls back to it.
 */
#include "game/localization/LangKeys.h"

#include "engine/content/TextResources.h"
#include "engine/core/Log.h"
#include "game/localization/MultiLanguageManager.h"
#include "tests/game/localization/LanguageTestSetup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace LangKeys = Game::Language::LangKeys;
using Game::Language::MultiLanguageManager;
using Game::Language::SystemLanguage;

namespace {

const Engine::TextResources& ShippedTexts() {
    // Created on first use and then shared by the tests, so they all read from the same data
    // directory.
    static const Engine::TextResources texts{STRANDFIRE_DATA_DIR};
    return texts;
}

std::vector<std::string_view> ReferencedKeys() {
    // Joins the named keys and the month names, so a key added to either list is checked without a
    // change here. The views refer to the text in LangKeys and copy nothing.
    std::vector<std::string_view> keys(LangKeys::Named.begin(), LangKeys::Named.end());
    keys.insert(keys.end(), LangKeys::Months.begin(), LangKeys::Months.end());
    return keys;
}

using ShippedEnglish = LanguageTest::ManagerTest;

}  // namespace

TEST(EnglishTable, IsOneObjectOfNonEmptyTexts) {
    const std::optional<std::string> text = ShippedTexts().Load("Lang/en/content");
    ASSERT_TRUE(text.has_value()) << "data/Lang/en/content.json is missing";
    // With exceptions switched off, malformed JSON gives a discarded value. That is not an object,
    // so the next assert reports it as a test failure.
    const nlohmann::json table = nlohmann::json::parse(*text, nullptr, false);
    ASSERT_TRUE(table.is_object()) << "not a JSON object";
    for (const auto& [key, value] : table.items()) {
        ASSERT_TRUE(value.is_string()) << key;
        EXPECT_FALSE(value.get<std::string>().empty()) << key;
    }
}

TEST_F(ShippedEnglish, EnglishTableHasEveryKeyTheCodeLooksUp) {
    Engine::LogCapture log;
    const MultiLanguageManager& manager = Start(LanguageTest::Device(SystemLanguage::English), ShippedTexts());
    ASSERT_EQ(manager.MLang(), "en");
    for (const std::string_view key : ReferencedKeys()) EXPECT_TRUE(manager.HasKey(key)) << key;
    // Counted before the single lookup below, so it covers the load and the key checks.
    EXPECT_EQ(log.Lines().size(), 0u) << "loading the shipped table logged something";
    EXPECT_EQ(manager.GetLangString(LangKeys::Level), "LEVEL");
}

TEST_F(ShippedEnglish, LanguagesWithoutATableYetShowTheShippedEnglish) {
    Engine::LogCapture log;
    const MultiLanguageManager& manager = Start(LanguageTest::Device(SystemLanguage::Korean), ShippedTexts());
    // The fallback can be tested only while Korean has no table, so the test skips itself once one
    // is added.
    if (ShippedTexts().Load("Lang/ko/content")) GTEST_SKIP() << "Korean has its own table now";
    EXPECT_EQ(manager.MLang(), "en");
    EXPECT_EQ(manager.GetLangString(LangKeys::Best), "Best");
    EXPECT_TRUE(log.Contains("[Language]: no texts in \"Lang/ko/content\"; showing English"));
}
