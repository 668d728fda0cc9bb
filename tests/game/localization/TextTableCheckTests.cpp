// The text tables' content check: each fault of a translated table is one error naming the file,
// the text's JSON path, what was expected and what was found; a good table gives none.
#include "game/localization/TextTableCheck.h"

#include "engine/content/ContentLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using Game::Language::CheckTextTables;
using Game::Language::FirstInvalidUtf8;
using Game::Language::TextFields;

namespace {

// Runs the check over a content root and turns its errors into message strings, which no longer
// depend on the content library. CheckTextTables also fills a list of the files it looked at; a
// caller that wants it passes checked.
std::vector<std::string> MessagesOf(const std::filesystem::path& root, std::vector<std::string>* checked = nullptr) {
    const Engine::ContentLibrary content(root);
    std::vector<std::string> files;
    std::vector<std::string> messages;
    for (const Engine::ContentError& e : CheckTextTables(content, files)) messages.push_back(e.Message());
    if (checked != nullptr) *checked = files;
    return messages;
}

// Matches whole messages, not parts of them. An expected count of 1 therefore fails both when the
// wording differs and when the same fault is reported twice.
long CountOf(const std::vector<std::string>& messages, const std::string& text) {
    return std::count(messages.begin(), messages.end(), text);
}

}  // namespace

TEST(TextTableCheck, EveryFaultOfABadTableIsOneLineWithFilePathExpectedAndGot) {
    const std::vector<std::string> messages = MessagesOf(std::filesystem::path(STRANDFIRE_TESTS_DIR) / "fixtures" / "bad-lang");
    // Each line pins a different rule. In the Spanish one, the English text has the fields {0} and
    // %d but the translation kept only %d. A syntax error gives line and column after the file
    // name, where the other faults give a JSON path.
    const char* const expected[] = {
        "Lang/de/content.json: /Best: expected a text for every key of the English table, got missing",
        "Lang/fr/content.json: /Bonus: expected only keys of the English table, got an unknown key",
        "Lang/es/content.json: /wave: expected the fields of the English text ({0} %d), got %d in \"Oleada de %d\"",
        "Lang/it/content.json: /Best: expected a translation, or the key listed in Lang/SameAsEnglish.json, got the English text \"Best\"",
        "Lang/pt/content.json: /LEVEL: expected UTF-8 text, got byte 0xED at line 1, column 14",
        "Lang/nl/content.json: /: expected one JSON object of key -> text, got array",
        "Lang/ru/content.json: /LEVEL: expected text, got number 1",
        "Lang/sv/content.json:1:43: malformed JSON: expected '}', got string literal",
        "Lang/da/content.json: /: expected JSON without comments, got a comment",
        // A word listed as English in one language only: another language copying it is still caught.
        "Lang/nn/content.json: /April: expected a translation, or the key listed in Lang/SameAsEnglish.json, got the English text \"April\"",
        // A listed word that is translated after all: the list must not keep stale entries.
        "Lang/nn/content.json: /Best: expected the English text (the key is listed in Lang/SameAsEnglish.json), got \"Rekord\"",
        "Lang/ko/content.json: /: expected the text table of language \"ko\", got no such file",
        "Lang/fi: /: expected a folder named by a supported language code, got \"fi\"",
    };
    for (const char* line : expected) EXPECT_EQ(CountOf(messages, line), 1) << line;
    // The good table, the names and the listed words raise nothing.
    for (const std::string& message : messages) {
        EXPECT_EQ(message.find("Lang/pl/"), std::string::npos) << message;
        EXPECT_EQ(message.find("/Brann"), std::string::npos) << message;
        // With position 0, rfind can match only at the start of the message, so this rejects
        // errors about the English file itself without tripping over a mention of it further on.
        EXPECT_EQ(message.rfind("Lang/en/", 0), std::string::npos) << message;
        // Pairs with the expected "nn" line above: "April" copied from English is accepted in
        // German, where it is listed, and reported in "nn", where it is not.
        EXPECT_EQ(message.find("Lang/de/content.json: /April"), std::string::npos) << message;
    }
}

TEST(TextTableCheck, TheShippedTablesPassAndEveryLanguageIsLookedAt) {
    std::vector<std::string> checked;
    const std::vector<std::string> messages = MessagesOf(STRANDFIRE_DATA_DIR, &checked);
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty vector.
    EXPECT_TRUE(messages.empty()) << messages.size() << " error(s), the first: " << messages.front();
    // Guards against a check that passes because it skipped tables. The list may name other files
    // too, so only the tables are counted, one for each of the 41 supported codes.
    EXPECT_EQ(std::count_if(checked.begin(), checked.end(), [](const std::string& f) { return f.ends_with("/content.json"); }), 41);
}

TEST(TextTableCheck, TheListOfEnglishTextsMustNameKeysAndLanguagesThatExist) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("lang-list-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Lang" / "en");
    std::ofstream(root / "Lang" / "en" / "content.json") << R"({"LEVEL": "LEVEL"})";
    // Holds three faults: a name that is no key of the English table, a language code that is not
    // supported, and a list entry that is a number instead of a key.
    std::ofstream(root / "Lang" / "SameAsEnglish.json") << R"({"names": ["Nobody"], "words": {"xx": ["LEVEL"], "de": [3]}})";
    const std::vector<std::string> messages = MessagesOf(root);
    // The messages are plain strings by now, so the folder can go before the expectations run.
    std::filesystem::remove_all(root);
    // Looks for particular lines instead of an empty or exact result, because languages without a
    // table in this small folder are reported as well.
    EXPECT_EQ(CountOf(messages, "Lang/SameAsEnglish.json: /names/0: expected a key of the English table, got \"Nobody\""), 1);
    EXPECT_EQ(CountOf(messages, "Lang/SameAsEnglish.json: /words/xx: expected the code of a translated language, got \"xx\""), 1);
    EXPECT_EQ(CountOf(messages, "Lang/SameAsEnglish.json: /words/de/0: expected a key of the English table, got number 3"), 1);
}

TEST(TextTableCheck, FieldsAreBracedNamesAndPrintfConversions) {
    struct Row {
        const char* text;
        std::vector<std::string> fields;
    };
    // Fields are listed in order of appearance. "%%" is a literal percent sign, so "%5.2f%%"
    // yields just "%5.2f". In "+%{} broken {" the percent sign starts no conversion, the empty
    // braces count as a field and the unclosed brace does not. "% o" in "50% off" would be a valid
    // printf conversion with a space flag, yet it is read as plain text.
    const Row rows[] = {
        {"Wave {0} of {1}", {"{0}", "{1}"}},
        {"{name} has %d coins", {"{name}", "%d"}},
        {"%s, %5.2f%%", {"%s", "%5.2f"}},
        {"100%% sure", {}},
        {"+%{} broken {", {"{}"}},
        {"50% off", {}},  // a percent sign before a word is no conversion
        {"", {}},
    };
    for (const Row& row : rows) EXPECT_EQ(TextFields(row.text), row.fields) << row.text;
}

TEST(TextTableCheck, Utf8BreaksAreFoundAtTheirFirstByte) {
    struct Row {
        std::string text;
        // Byte offset where the broken sequence begins, or npos for valid text. For "ok\xC3(" it
        // is 2, the lead byte, and not 3, where the missing continuation shows.
        size_t bad;
    };
    const Row rows[] = {
        {"Stufe, 関卡, الأبطال, 🎮", std::string::npos},
        {"ab\xC3", 2},              // cut short
        {"a\x80", 1},               // continuation without a lead
        {"\xC0\xAF", 0},            // overlong '/'
        {"x\xE0\x80\xAF", 1},       // overlong in three bytes
        {"\xED\xA0\x80", 0},        // a surrogate
        {"\xF4\x90\x80\x80", 0},    // above U+10FFFF
        {"ok\xC3(", 2},             // lead followed by no continuation
    };
    // PrintToString escapes the raw bytes, so a failing row stays readable in the output.
    for (const Row& row : rows) EXPECT_EQ(FirstInvalidUtf8(row.text), row.bad) << testing::PrintToString(row.text);
}
