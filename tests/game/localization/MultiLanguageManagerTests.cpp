/*
 * Exercises the language manager end to end: picking a folder code from what the device reports,
 * loading that code's table, looking texts up and switching language while running. Data flows
 * from a DeviceLanguage, whose two functions the tests supply, through ShortcutLanguageOf to a
 * code, and from there to the table that GetLangString reads. The manager is a single shared
 * instance that takes its settings from Configure when Instance first creates it, so a test must
 * destroy the old instance before new settings count. The ManagerTest fixture does that around
 * each test, while the code list and detection tests call static functions and need no instance.
 */
#include "game/localization/MultiLanguageManager.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "tests/game/localization/LanguageTestSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <latch>
#include <thread>
#include <unistd.h>
#include <vector>

using Game::Language::DeviceLanguage;
using Game::Language::MultiLanguageManager;
using Game::Language::SystemLanguage;
using LanguageTest::Device;
using LanguageTest::ManagerTest;

namespace {

// Logged when a supported language's table cannot be used; it says that the local multi-language
// text resource is missing. Tests count it to tell a missing table from a language that has no
// table by design.
constexpr const char* missingResourceLine = "本地多语言文本资源丢失";

// A content folder holding one table per supported code, each naming its own folder, so a test
// sees which table a device ends up with.
class AllTables final {
public:
    // The process id in the folder name keeps test processes running side by side out of each
    // other's files. The codes come from the manager's own list, so a code added there gets a
    // table here without a change. For "fu" the file Lang/fu/content.json holds {"code": "fu"}.
    // Each stream is a temporary, so its file is flushed and closed at the end of the statement.
    AllTables() : root(std::filesystem::temp_directory_path() / ("lang-all-" + std::to_string(::getpid()))) {
        for (const std::string& code : MultiLanguageManager::SupportedLanguageCodes()) {
            std::filesystem::create_directories(root / "Lang" / code);
            std::ofstream(root / "Lang" / code / "content.json") << R"({"code": ")" << code << R"("})";
        }
    }
    // The error_code overload reports a failed removal through ec instead of throwing, which
    // matters in a destructor. A folder that cannot be removed therefore does not fail the test.
    ~AllTables() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // A copy would share the folder, and whichever object died first would delete it under the
    // other.
    AllTables(const AllTables&) = delete;
    AllTables& operator=(const AllTables&) = delete;

    // Doubles as the content root handed to TextResources, so the object must live as long as
    // tables are still to be read from it.
    const std::filesystem::path root;
};

}  // namespace

TEST(MultiLanguageManagerCodes, FortyOneFolderCodesInTheGamesOrder) {
    const std::vector<std::string>& codes = MultiLanguageManager::SupportedLanguageCodes();
    const std::vector<std::string> inOrder{
        "en", "af", "ar", "bn", "my", "cs", "da", "nl", "et", "fu", "fr", "de", "el", "he",
        "hu", "id", "it", "ja", "ko", "lv", "lt", "ms", "nn", "fa", "pl", "pt", "ro", "ru",
        "sk", "es", "sw", "sv", "th", "tr", "uk", "vi", "zh-Hans-CN", "zh-Hant-HK", "ur_PK", "Hindi", "fil",
    };
    // Compares length and order as well as content, so a code that is added, dropped or moved
    // fails here.
    EXPECT_EQ(codes, inOrder);
    // These spellings differ from what one might expect of a language code or are easily
    // "corrected"; a failure here names the code that was lost.
    for (const char* code : {"fu", "nn", "Hindi", "ur_PK", "zh-Hans-CN", "zh-Hant-HK", "sw", "my"}) {
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
    }
    // Usual codes that must stay out of the list, because the folders use "fu", "nn", "Hindi" and
    // "ur_PK" instead. "eu" and "sr" are different: detection does return them, but no table
    // folder is supported for them.
    for (const char* code : {"fi", "no", "hi", "ur", "zh", "eu", "sr"}) {
        EXPECT_EQ(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
    }
    // adjacent_find only sees equal neighbours, so a copy is sorted first; the list itself is a
    // const reference and keeps its order.
    std::vector<std::string> sorted = codes;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a code is listed twice";
}

TEST(MultiLanguageManagerDetection, NamedSystemLanguagesMapWithoutAskingTheLocale) {
    struct Row {
        SystemLanguage system;
        const char* code;
    };
    // Detection alone may return a code without a table, such as "eu", "be" or "sl". Turning those
    // into English is the manager's job when it loads, not that of ShortcutLanguageOf.
    const Row rows[] = {
        {SystemLanguage::Afrikaans, "af"},   {SystemLanguage::Arabic, "ar"},
        {SystemLanguage::Basque, "eu"},      {SystemLanguage::Belarusian, "be"},
        {SystemLanguage::Bulgarian, "bg"},   {SystemLanguage::Catalan, "ca"},
        {SystemLanguage::Chinese, "zh-Hans-CN"}, {SystemLanguage::ChineseSimplified, "zh-Hans-CN"},
        {SystemLanguage::ChineseTraditional, "zh-Hant-HK"}, {SystemLanguage::Czech, "cs"},
        {SystemLanguage::Danish, "da"},      {SystemLanguage::Dutch, "nl"},
        {SystemLanguage::English, "en"},     {SystemLanguage::Unknown, "en"},
        {SystemLanguage::Estonian, "et"},    {SystemLanguage::Faroese, "fo"},
        {SystemLanguage::Finnish, "fu"},     {SystemLanguage::French, "fr"},
        {SystemLanguage::German, "de"},      {SystemLanguage::Greek, "el"},
        {SystemLanguage::Hebrew, "he"},      {SystemLanguage::Hungarian, "hu"},
        {SystemLanguage::Icelandic, "is"},   {SystemLanguage::Indonesian, "id"},
        {SystemLanguage::Italian, "it"},     {SystemLanguage::Japanese, "ja"},
        {SystemLanguage::Korean, "ko"},      {SystemLanguage::Latvian, "lv"},
        {SystemLanguage::Lithuanian, "lt"},  {SystemLanguage::Norwegian, "nn"},
        {SystemLanguage::Polish, "pl"},      {SystemLanguage::Portuguese, "pt"},
        {SystemLanguage::Romanian, "ro"},    {SystemLanguage::Russian, "ru"},
        {SystemLanguage::SerboCroatian, "sr"}, {SystemLanguage::Slovak, "sk"},
        {SystemLanguage::Slovenian, "sl"},   {SystemLanguage::Spanish, "es"},
        {SystemLanguage::Swedish, "sv"},     {SystemLanguage::Thai, "th"},
        {SystemLanguage::Turkish, "tr"},     {SystemLanguage::Ukrainian, "uk"},
        {SystemLanguage::Vietnamese, "vi"},
    };
    for (const Row& row : rows) {
        // Declared inside the loop so that each row starts from zero. The device's lambdas hold
        // references to it and to the row, and the device ends with the same iteration.
        int localeQueries = 0;
        DeviceLanguage device;
        device.System = [&] { return row.system; };
        // Answers with a name that detection does know, "Swahili" for "sw". A mapping that wrongly
        // asked for the display language would thus show up in the code as well as in the counter.
        device.DisplayLanguage = [&]() -> std::optional<std::string> {
            ++localeQueries;
            return "Swahili";
        };
        EXPECT_EQ(MultiLanguageManager::ShortcutLanguageOf(device), row.code) << SystemLanguageName(row.system);
        EXPECT_EQ(localeQueries, 0) << SystemLanguageName(row.system);
    }
}

TEST(MultiLanguageManagerDetection, HindiAndUnnamedLanguagesGoByTheDisplayLanguage) {
    struct Row {
        std::optional<std::string> display;  // none: the platform query failed
        const char* code;
    };
    // The names are matched exactly: "Hindi" is found but "hindi" falls to English. "French" also
    // gives "en" although a French folder code exists, since a French device is recognised by its
    // system language and never needs this path. An empty name and a failed query end the same
    // way.
    const Row rows[] = {
        {"Hindi", "Hindi"},  {"हिन्दी", "Hindi"}, {"Tagalog", "fil"}, {"Filipino", "fil"},
        {"Urdu", "ur_PK"},   {"Bengali", "bn"},     {"Burmese", "my"},  {"Malay", "ms"},
        {"Persian", "fa"},   {"Swahili", "sw"},     {"French", "en"},   {"", "en"},
        {"hindi", "en"},     {std::nullopt, "en"},
    };
    // For these system languages the value only decides that the display language is asked, not
    // what the answer is. Each asker is run against each row, so a Malay system with the display
    // name "Urdu" must give "ur_PK".
    const SystemLanguage askers[] = {SystemLanguage::Hindi,   SystemLanguage::Bengali, SystemLanguage::Burmese,
                                     SystemLanguage::Filipino, SystemLanguage::Malay,  SystemLanguage::Persian,
                                     SystemLanguage::Swahili, SystemLanguage::Urdu};
    for (const SystemLanguage system : askers) {
        for (const Row& row : rows) {
            EXPECT_EQ(MultiLanguageManager::ShortcutLanguageOf(Device(system, row.display)), row.code)
                << SystemLanguageName(system) << " / " << row.display.value_or("<failed>");
        }
    }
    // No source at all: nothing is known, English.
    EXPECT_EQ(MultiLanguageManager::ShortcutLanguageOf(DeviceLanguage{}), "en");
}

TEST_F(ManagerTest, DeviceLocalesEndWithTheTableOfTheirLanguage) {
    AllTables all;
    // Declared after the folder object, so it is destroyed before the folder is deleted.
    const Engine::TextResources texts(all.root);
    struct Row {
        const char* locale;
        const char* language;  // MLang, and the table that was loaded
    };
    // Covers the older codes "iw" for Hebrew, "in" for Indonesian and "tl" for Tagalog beside the
    // current ones. Chinese goes by region: "zh" alone and "zh-CN" give the simplified table,
    // "zh-TW" and "zh-HK" the traditional one.
    const Row rows[] = {
        {"en-US", "en"},       {"fr-FR", "fr"},         {"pt-BR", "pt"},         {"de", "de"},
        {"fi-FI", "fu"},       {"nb-NO", "nn"},         {"no", "nn"},            {"zh-CN", "zh-Hans-CN"},
        {"zh", "zh-Hans-CN"},  {"zh-TW", "zh-Hant-HK"}, {"zh-HK", "zh-Hant-HK"}, {"zh-Hant-HK", "zh-Hant-HK"},
        {"iw-IL", "he"},       {"in-ID", "id"},         {"ar-EG", "ar"},         {"ja-JP", "ja"},
        {"hi-IN", "Hindi"},    {"ur-PK", "ur_PK"},      {"bn-BD", "bn"},         {"my-MM", "my"},
        {"ms-MY", "ms"},       {"fa-IR", "fa"},         {"sw-KE", "sw"},         {"fil-PH", "fil"},
        {"tl", "fil"},
        // Named, but without a table: English.
        {"eu-ES", "en"},       {"be", "en"},            {"bg-BG", "en"},         {"ca-ES", "en"},
        {"fo", "en"},          {"is-IS", "en"},         {"sr-RS", "en"},         {"hr-HR", "en"},
        {"sl-SI", "en"},
        // Not recognised at all: English without asking the display language.
        {"ta-IN", "en"},       {"xx", "en"},            {"", "en"},
    };
    for (const Row& row : rows) {
        // The lambda captures this string by value, so the device owns its locale text.
        const std::string locale = row.locale;
        // Start destroys the previous row's instance; without that, the first row's language would
        // answer for the rest.
        MultiLanguageManager& manager = Start(DeviceLanguage::FromLocale([locale] { return locale; }), texts);
        EXPECT_EQ(manager.MLang(), row.language) << row.locale;
        // Checks the loaded table separately from the reported code. For "fi-FI" both must say
        // "fu"; for "eu-ES" both must say "en", so MLang names the language actually shown, not
        // the one detected.
        EXPECT_EQ(manager.GetLangString("code"), row.language) << row.locale;
    }
}

TEST_F(ManagerTest, HindiDeviceWithSwahiliDisplayLoadsTheSwahiliTable) {
    // A Hindi system language defers to the display language, so "Swahili" decides both the code
    // and the table.
    MultiLanguageManager& manager = Start(Device(SystemLanguage::Hindi, "Swahili"), fixtures);
    EXPECT_EQ(manager.MLang(), "sw");
    EXPECT_FALSE(manager.IsEn());
    EXPECT_EQ(manager.GetLangString("LEVEL", "LEVEL"), "KIWANGO");
}

TEST_F(ManagerTest, UnsupportedOrUntranslatedLanguagesShowEnglish) {
    struct Row {
        SystemLanguage system;
        bool resourceMissing;  // a supported code whose table is missing, empty or broken
    };
    const Row rows[] = {
        {SystemLanguage::Basque, false},     // no table by design
        {SystemLanguage::SerboCroatian, false},
        {SystemLanguage::Japanese, true},    // no file yet
        {SystemLanguage::German, true},      // empty file
        {SystemLanguage::French, true},      // not a JSON object
    };
    for (const Row& row : rows) {
        // Created before Start, because the missing-table line is logged while the manager is
        // being created. A fresh capture per row keeps the counts apart.
        Engine::LogCapture log;
        MultiLanguageManager& manager = Start(Device(row.system), fixtures);
        EXPECT_EQ(manager.MLang(), "en") << SystemLanguageName(row.system);
        EXPECT_TRUE(manager.IsEn());
        EXPECT_EQ(manager.GetLangString("greeting", "x"), "Hello") << SystemLanguageName(row.system);
        // Basque maps to "eu", which is not a supported code, so English is chosen silently.
        // Japanese maps to the supported "ja", whose table is absent, so one line is logged before
        // English takes over.
        EXPECT_EQ(log.Count(missingResourceLine), row.resourceMissing ? 1 : 0) << SystemLanguageName(row.system);
    }
}

TEST_F(ManagerTest, WithoutAnyTableEveryLookupShowsItsDefault) {
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / ("lang-none-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    {
        // The inner block ends the resources and the log capture before the folder is deleted.
        const Engine::TextResources texts(empty);
        Engine::LogCapture log;
        MultiLanguageManager& manager = Start(Device(SystemLanguage::English), texts);
        // English is both the wanted language and the fallback here, yet its missing table is
        // reported just once.
        EXPECT_EQ(log.Count(missingResourceLine), 1);
        EXPECT_EQ(manager.TextCount(), 0u);
        EXPECT_EQ(manager.GetLangString("LEVEL", "LEVEL"), "LEVEL");
        EXPECT_EQ(manager.GetLangString("LEVEL"), "");
    }
    std::filesystem::remove_all(empty);
}

TEST_F(ManagerTest, MissingKeyLogsOnceAndReturnsTheDefault) {
    // Started before the capture, so that only lines logged by the lookups are counted.
    MultiLanguageManager& manager = Start(Device(SystemLanguage::English), fixtures);
    Engine::LogCapture log;
    EXPECT_EQ(manager.GetLangString("Best", "ignored"), "Best");
    // The same key is asked for twice, with and without a default, but logs one line. A different
    // missing key gets a line of its own, so the manager remembers what it reported per key. The
    // default is still returned on the repeated lookup.
    EXPECT_EQ(manager.GetLangString("No Such Key", "Fallback"), "Fallback");
    EXPECT_EQ(manager.GetLangString("No Such Key"), "");
    // A default-constructed string_view has a null data pointer; it must come back as an empty
    // string.
    EXPECT_EQ(manager.GetLangString("Other Key", std::string_view()), "");
    EXPECT_EQ(log.Count("Cannot Find No Such Key MultiLanguage Text"), 1);
    EXPECT_EQ(log.Count("Cannot Find Other Key MultiLanguage Text"), 1);
    EXPECT_FALSE(log.ContainsSubstring("Cannot Find Best"));
}

TEST_F(ManagerTest, MembersThatAreNotTextsAreSkippedWithOneError) {
    // The skipped member is reported during loading, so the capture has to exist before Start.
    Engine::LogCapture log;
    MultiLanguageManager& manager = Start(Device(SystemLanguage::Hindi, "Swahili"), fixtures);
    EXPECT_EQ(manager.MLang(), "sw");
    // One bad member does not cost the table: "count" is left out, while "Best" beside it stays
    // usable and the language remains Swahili.
    EXPECT_FALSE(manager.HasKey("count"));
    EXPECT_TRUE(manager.HasKey("Best"));
    EXPECT_EQ(log.Count("[Language]: \"Lang/sw/content\": 1 member(s) are not texts and were skipped, the first is \"count\""), 1);
}

TEST_F(ManagerTest, InitRunsItsCallbackAfterTheTableIsLoaded) {
    MultiLanguageManager& manager = Start(Device(SystemLanguage::English), fixtures);
    std::string seen;
    // The text is read inside the callback and checked right after Init returns, so the callback
    // must have run by then and found the table loaded. If it were skipped, seen would stay empty.
    manager.Init([&] { seen = manager.GetLangString("greeting"); });
    EXPECT_EQ(seen, "Hello");
}

TEST_F(ManagerTest, ReadsTheCurrentContentLibraryWhenNoTextsAreGiven) {
    Engine::ContentLibrary library(LanguageTest::FixtureRoot());
    library.MakeCurrent();
    // The null pointer makes the manager read from the library made current above. Start cannot be
    // used, as it takes the resources by reference.
    MultiLanguageManager::Configure({Device(SystemLanguage::ChineseTraditional), nullptr});
    EXPECT_EQ(MultiLanguageManager::Instance().GetLangString("LEVEL"), "關卡");
    EXPECT_EQ(MultiLanguageManager::GetShortcutLanguage(), "zh-Hant-HK");
}

TEST_F(ManagerTest, ConcurrentFirstUseCreatesOneInstance) {
    std::atomic<int> detections{0};
    DeviceLanguage device;
    // Runs once per detection, so the counter shows how many times a manager was created.
    device.System = [&] {
        ++detections;
        // Keep the creating thread inside creation so the others arrive while it runs.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return SystemLanguage::English;
    };
    // Only configures; Start would create the instance on this thread and leave the others nothing
    // to race for.
    MultiLanguageManager::Configure({device, &fixtures});
    // TryInstance reports what exists and does not create anything.
    EXPECT_EQ(MultiLanguageManager::TryInstance(), nullptr);

    constexpr int threadCount = 8;
    // Holds each thread until the eighth has arrived, so that they all reach Instance at nearly
    // the same moment.
    std::latch go(threadCount);
    // Sized before the threads start, and each thread writes only its own element, so no lock is
    // needed. The results are read after the joins.
    std::vector<MultiLanguageManager*> seen(threadCount, nullptr);
    std::vector<std::string> texts(threadCount);
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([&, i] {
            go.arrive_and_wait();
            MultiLanguageManager& manager = MultiLanguageManager::Instance();
            seen[static_cast<size_t>(i)] = &manager;
            // The table is complete before Instance returns to anyone.
            texts[static_cast<size_t>(i)] = manager.GetLangString("greeting");
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(detections.load(), 1);
    for (int i = 0; i < threadCount; ++i) {
        EXPECT_EQ(seen[static_cast<size_t>(i)], seen[0]);
        EXPECT_EQ(texts[static_cast<size_t>(i)], "Hello");
    }
    EXPECT_EQ(MultiLanguageManager::TryInstance(), seen[0]);
}

TEST_F(ManagerTest, ThePlayersPickWinsOverTheDeviceAndAnotherPickSwitchesTheTextsAtOnce) {
    // Picked last time: the pick, whatever the device says.
    Game::Language::MultiLanguageManager::DestroyInstance();
    // The device alone would give "sw", so the result tells whether the pick or the device
    // decided. The later cases change just the pick in this same setup.
    Game::Language::LanguageSetup setup{Device(SystemLanguage::Hindi, "Swahili"), &fixtures, "zh-Hant-HK"};
    MultiLanguageManager::Configure(setup);
    MultiLanguageManager& picked = MultiLanguageManager::Instance();
    EXPECT_EQ(picked.MLang(), "zh-Hant-HK");
    EXPECT_EQ(picked.GetLangString("LEVEL"), "關卡");

    // A pick whose table is gone (or broken) gives way to the device language, with a reason.
    for (const char* gone : {"it", "fr", "xx"}) {
        Engine::LogCapture capture;
        // The pick is read when an instance is created, so the old one has to go before the new
        // setup counts. This also ends the instance that picked refers to, which is why picked is
        // not used from here on.
        MultiLanguageManager::DestroyInstance();
        setup.Chosen = gone;
        MultiLanguageManager::Configure(setup);
        EXPECT_EQ(MultiLanguageManager::Instance().MLang(), "sw") << gone;
        EXPECT_TRUE(capture.ContainsSubstring(std::string("[Language]: the chosen language \"") + gone + "\" has no texts")) << gone;
    }

    MultiLanguageManager& manager = MultiLanguageManager::Instance();
    // The languages come in the order of the supported codes, not in the order of the folders on
    // disk.
    EXPECT_EQ(manager.AvailableLanguages(), (std::vector<std::string>{"en", "sw", "zh-Hant-HK", "Hindi"}))
        << "empty and broken tables are not offered";
    std::vector<std::string> announced;
    const Engine::Subscription listening = manager.languageChanged.Subscribe([&](const std::string& code) { announced.push_back(code); });
    // The switch happens inside the existing instance, so the reference held here shows the new
    // texts without another Configure or Instance call.
    EXPECT_TRUE(manager.SetLanguage("Hindi"));
    EXPECT_EQ(manager.MLang(), "Hindi");
    EXPECT_EQ(manager.GetLangString("LEVEL"), "स्तर");
    EXPECT_EQ(manager.GetLangString("Best", "Best"), "Best") << "a key the new table lacks shows its default";
    // Refused: the texts stay as they are and nothing is announced.
    for (const char* refused : {"fr", "de", "it", "xx"}) {
        Engine::LogCapture capture;
        EXPECT_FALSE(manager.SetLanguage(refused)) << refused;
        EXPECT_EQ(manager.MLang(), "Hindi") << refused;
        EXPECT_EQ(manager.GetLangString("LEVEL"), "स्तर") << refused;
        EXPECT_TRUE(capture.ContainsSubstring("[Language]: ")) << refused;
    }
    // One successful switch gives one announcement carrying the new code; the four refusals add
    // none.
    EXPECT_EQ(announced, std::vector<std::string>{"Hindi"});
}
