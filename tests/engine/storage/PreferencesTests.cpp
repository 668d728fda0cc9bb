/*
 * Checks a typed key-value store kept in one SQLite file. Values are often read back through a
 * second Preferences object, made after the first is gone, which proves that they reached the
 * disk. Two kinds of trouble are told apart: a damaged or foreign file is moved aside, named by
 * KeptAside and replaced, while a missing folder or a store held by another owner leads to a store
 * in memory, for which IsPersistent is false. An open store is not shared, so a test has to close
 * one object before it reopens the file.
 */
#include "engine/storage/Preferences.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace Engine {
namespace {

// The fixture provides a folder and a path in it but creates no file, so each test starts without
// a store.
class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() {
        char pattern[] = "/tmp/strandfire-prefs-XXXXXX";
        EXPECT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        file = folder / Preferences::FileName;
    }
    // The Preferences objects are locals of the test bodies, so they are closed before the folder
    // is removed.
    ~PreferencesTest() override { std::filesystem::remove_all(folder); }

    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string ReadAll(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path folder;
    std::filesystem::path file;
};

TEST_F(PreferencesTest, RoundTripsEveryTypeAndPersistsAcrossReopen) {
    {
        Preferences prefs(file);
        EXPECT_TRUE(prefs.IsPersistent());
        prefs.SetInt("coins", -42);
        // This is the largest value of a signed 32-bit int, which has to pass through the database
        // unchanged.
        prefs.SetInt("big", 2147483647);
        prefs.SetFloat("settings_Volume", 0.35f);
        prefs.SetString("k_UserRevenue", "0.0123;0.5");
        prefs.SetString("unicode", "Niveau \xC3\xA9t\xC3\xA9 \xE6\xB0\xB4");
        prefs.SetString("empty", "");
        prefs.SetInt("replaced", 1);
        prefs.SetInt("replaced", 2);
        prefs.Save();
    }
    // The block above has closed the store, so any helper files that SQLite keeps beside an open
    // database must be gone as well.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{Preferences::FileName}));  // one file at rest
    Preferences prefs(file);
    EXPECT_EQ(prefs.GetInt("coins"), -42);
    EXPECT_EQ(prefs.GetInt("big"), 2147483647);
    EXPECT_EQ(prefs.GetFloat("settings_Volume"), 0.35f);  // exact: floats are kept in double precision
    EXPECT_EQ(prefs.GetString("k_UserRevenue"), "0.0123;0.5");
    EXPECT_EQ(prefs.GetString("unicode"), "Niveau \xC3\xA9t\xC3\xA9 \xE6\xB0\xB4");
    EXPECT_TRUE(prefs.HasKey("empty"));
    // A key set to an empty text exists, so the fallback is not used.
    EXPECT_EQ(prefs.GetString("empty", "fallback"), "");
    EXPECT_EQ(prefs.GetInt("replaced"), 2);
    EXPECT_FALSE(prefs.KeptAside().has_value());
}

TEST_F(PreferencesTest, MissingKeysAndOtherTypesGiveTheFallback) {
    Preferences prefs(file);
    prefs.SetInt("i", 7);
    prefs.SetFloat("f", 2.5f);
    prefs.SetString("s", "12");
    // What each of the three getters should return for one key.
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Fallbacks: int -1, float -1.5, text "none". Only int -> float converts.
    for (const Case& c : {Case{"i", 7, 7.0f, "none"}, Case{"f", -1, 2.5f, "none"}, Case{"s", -1, -1.5f, "12"},
                          Case{"missing", -1, -1.5f, "none"}}) {
        // Each fallback differs from the stored values and from the getters' own defaults, so a
        // wrong path shows up. The text "12" is not parsed as a number, and 2.5 is not cut down to
        // the int 2.
        EXPECT_EQ(prefs.GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(prefs.GetFloat(c.key, -1.5f), c.asFloat) << c.key;
        EXPECT_EQ(prefs.GetString(c.key, "none"), c.asString) << c.key;
    }
    // Without a fallback argument a missing key gives zero or an empty text.
    EXPECT_EQ(prefs.GetInt("missing"), 0);
    EXPECT_EQ(prefs.GetFloat("missing"), 0.0f);
    EXPECT_EQ(prefs.GetString("missing"), "");
    prefs.SetString("i", "now text");  // a set replaces the type too
    EXPECT_EQ(prefs.GetInt("i", -1), -1);
    EXPECT_EQ(prefs.GetString("i"), "now text");
}

TEST_F(PreferencesTest, HasDeleteAndDeleteAll) {
    {
        Preferences prefs(file);
        prefs.SetInt("a", 1);
        prefs.SetFloat("b", 2.0f);
        prefs.SetString("c", "3");
        EXPECT_TRUE(prefs.HasKey("a") && prefs.HasKey("b") && prefs.HasKey("c"));
        prefs.DeleteKey("b");
        // Deleting a key that does not exist is allowed and changes nothing.
        prefs.DeleteKey("never-set");
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_TRUE(prefs.HasKey("a"));
    }
    {
        // Save was not called above, so closing the object must be enough to keep both the values
        // and the deletion of b.
        Preferences prefs(file);
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_EQ(prefs.GetString("c"), "3");
        prefs.DeleteAll();
        EXPECT_FALSE(prefs.HasKey("a") || prefs.HasKey("c"));
        prefs.SetInt("after", 5);  // the store keeps working after a delete-all
    }
    Preferences prefs(file);
    // Opened once more, because the delete-all and the value set after it have to hold on disk
    // too.
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetInt("after"), 5);
}

TEST_F(PreferencesTest, KeysAreDataNeverSql) {
    Preferences prefs(file);
    // If a key were pasted into the statement text, the quote in the first one would end the
    // literal and the rest would run as a command. The empty text is a valid key as well.
    const std::string tricky[] = {"'; DROP TABLE prefs; --", "a\"b", "with space", "", "%_*", "line\nbreak"};
    for (size_t i = 0; i < std::size(tricky); ++i) prefs.SetInt(tricky[i], static_cast<int>(i));
    prefs.SetInt("plain", 99);
    // Reading starts only after all keys are set, so two keys treated as the same one would show
    // the later number for both.
    for (size_t i = 0; i < std::size(tricky); ++i) EXPECT_EQ(prefs.GetInt(tricky[i], -1), static_cast<int>(i)) << tricky[i];
    prefs.DeleteKey("%_*");  // no pattern matching either
    EXPECT_EQ(prefs.GetInt("plain"), 99);
    EXPECT_FALSE(prefs.HasKey("%_*"));
}

// One kind of damage: make puts something unusable at the given path before the store under test
// opens it.
struct BadFileCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from PreferencesTest.
class PreferencesBadFile : public PreferencesTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(PreferencesBadFile, IsLoggedKeptAsideAndReplacedByAFreshStore) {
    GetParam().make(file);
    // The content is read now because opening the store moves it away. A folder has no bytes to
    // compare, so that check depends on this flag.
    const bool wasFile = std::filesystem::is_regular_file(file);
    const std::string original = wasFile ? ReadAll(file) : std::string();
    // The capture starts after make, which opens stores of its own in some cases, so the single
    // line expected below belongs to the recovery.
    LogCapture log;
    {
        Preferences prefs(file);
        ASSERT_TRUE(prefs.KeptAside().has_value());
        const std::string aside = prefs.KeptAside()->filename().string();
        EXPECT_TRUE(std::regex_match(aside, std::regex(R"(prefs\.sqlite\.corrupt-\d{8}-\d{6})"))) << aside;
        if (wasFile) {
            EXPECT_TRUE(ReadAll(*prefs.KeptAside()) == original);  // kept byte for byte
        }
        EXPECT_TRUE(prefs.IsPersistent());
        EXPECT_FALSE(prefs.HasKey("anything"));
        prefs.SetInt("fresh", 1);
        const std::vector<LogLine> lines = log.Lines();
        // The whole recovery is reported in one line, at error level.
        ASSERT_EQ(lines.size(), 1u);
        const std::string& line = lines[0].text;
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        // The reason in brackets differs with the kind of damage, so only the text before and
        // after it is compared.
        EXPECT_EQ(line.rfind("[Preferences]: the preferences database '" + file.string() + "' cannot be used (", 0), 0u)
            << line;
        EXPECT_NE(line.find("it is kept as '" + prefs.KeptAside()->string() + "' and a fresh store is created"),
                  std::string::npos)
            << line;
    }
    // An empty KeptAside on the second opening shows that the replacement was accepted and not
    // moved aside in turn.
    Preferences reopened(file);  // the fresh store is a real one that persists
    EXPECT_FALSE(reopened.KeptAside().has_value());
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreferencesBadFile,
    ::testing::Values(
        BadFileCase{"RandomBytes",
                    [](const std::filesystem::path& p) {
                        // A fixed seed gives the same bytes in every run, so a failure can be
                        // repeated.
                        std::mt19937 rng(7);
                        std::string bytes(8192, '\0');
                        for (char& c : bytes) c = static_cast<char>(rng());
                        std::ofstream(p, std::ios::binary) << bytes;
                    }},
        BadFileCase{"TextFile", [](const std::filesystem::path& p) { std::ofstream(p) << "coins=5\nvolume=1\n"; }},
        BadFileCase{"TruncatedDatabase",
                    [](const std::filesystem::path& p) {
                        {
                            // The inner block closes the store before the file is cut, so no open
                            // connection can still write to it.
                            Preferences prefs(p);
                            // 2000 values of 64 bytes make at least 128000 bytes, spread over many
                            // database pages. Cutting the file in half therefore removes pages
                            // that the rest refers to.
                            for (int i = 0; i < 2000; ++i) prefs.SetString("key" + std::to_string(i), std::string(64, 'x'));
                        }
                        std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
                    }},
        BadFileCase{"DamagedHeader",
                    [](const std::filesystem::path& p) {
                        {
                            Preferences prefs(p);
                            prefs.SetInt("a", 1);
                        }
                        // Opening with both in and out keeps the existing content, while out alone
                        // would empty the file. Only the first 20 bytes change, which covers the
                        // 16-byte text that marks a SQLite database.
                        std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
                        f.seekp(0);
                        f << "NOT A SQLITE HEADER!";
                    }},
        BadFileCase{"ForeignSchema",
                    [](const std::filesystem::path& p) {
                        // A sound database, but not ours: a "prefs" table without our columns.
                        sqlite3* db = nullptr;
                        ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
                        // The table has the right name but not the right columns, so a check for
                        // the name alone would accept this file.
                        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (id INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
                        // Without the close, the connection would still be open when the store
                        // under test tries to use the file.
                        sqlite3_close(db);
                    }},
        BadFileCase{"DirectoryInTheWay", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }}),
    [](const ::testing::TestParamInfo<BadFileCase>& param) { return std::string(param.param.name); });

TEST_F(PreferencesTest, UnusableFolderFallsBackToMemoryAndKeepsWorking) {
    LogCapture log;
    // The missing parent folder is not created, so there is no place for a database and no file to
    // set aside either.
    Preferences prefs(folder / "no-such-folder" / Preferences::FileName);
    EXPECT_FALSE(prefs.IsPersistent());
    EXPECT_TRUE(log.ContainsSubstring("preferences are kept in memory for this run"));
    // Callers need no special case for the fallback: setting, reading and deleting work the same
    // without a file.
    prefs.SetInt("coins", 3);
    EXPECT_EQ(prefs.GetInt("coins"), 3);
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("coins"));
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

TEST_F(PreferencesTest, AStoreInUseByAnotherOwnerIsNeitherMovedNorShared) {
    Preferences owner(file);
    owner.SetInt("coins", 10);
    LogCapture log;
    // The file is sound but still held by owner, so moving it aside would take the store away from
    // its user. The second object works in memory instead.
    Preferences second(file);
    EXPECT_FALSE(second.IsPersistent());
    EXPECT_FALSE(second.KeptAside().has_value());
    EXPECT_TRUE(log.ContainsSubstring("preferences are kept in memory for this run"));
    second.SetInt("coins", 99);
    // The 99 went only to the memory of the second object, so the owner still sees its own value.
    EXPECT_EQ(owner.GetInt("coins"), 10);
    // Other names may follow while the store is open, such as SQLite's helper files. Only the
    // store itself and the absence of a file kept aside are checked.
    EXPECT_EQ(FolderEntries().front(), Preferences::FileName);
    for (const std::string& name : FolderEntries()) EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
}

}  // namespace
}  // namespace Engine
