// A save is checked before it is trusted: values out of range, files that are no files, and
// files far too large never reach play, and never become the last good copy.
#include "engine/core/Log.h"
#include "game/character/CharacterData.h"
#include "game/character/UpgradeSavableObject.h"
#include "game/character/WeaponData.h"
#include "game/level/LevelSave.h"
#include "game/persistence/Currency.h"
#include "game/persistence/DefaultSaveWrapper.h"
#include "game/persistence/ExperienceSave.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/TutorialBaseSave.h"
#include "tests/game/persistence/TempDataFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <thread>

using namespace Kelvarin;
using Kelvarin::LevelSystem::LevelSave;
using PersistenceTest::TempDataFolder;

namespace {

constexpr int IntMax = std::numeric_limits<int>::max();

// Tests put files into the folder first, then call StartRun, read records, and call FileAfterSave
// to see what was written. SaveController and the two content limits are static state shared by
// the whole test program, so SetUp sets them and TearDown puts them back.
class SaveTrustTest : public ::testing::Test {
protected:
    void SetUp() override {
        SaveController::Reset();
        // With these counts the valid WorldIndex values are 0 and 1 and the valid LevelIndex
        // values 0 to 4, so world 1 with level 5 is one step out of range.
        LevelSave::campaignLevelCounts = {5, 5};  // two worlds of five levels
        // Four weapons make 0 to 3 the valid indices: a stored 4 is refused while the 3 in the
        // good copy is accepted.
        Strandfire::GlobalWeaponsSave::contentWeaponCount = 4;
    }
    void TearDown() override {
        // Members are destroyed after TearDown, so the controller lets go of its state while the
        // temporary folder still exists.
        SaveController::Reset();
        LevelSave::campaignLevelCounts.clear();
        Strandfire::GlobalWeaponsSave::contentWeaponCount = 0;
    }

    // Stands for a new launch of the game. Reset drops the live records, so what is read
    // afterwards comes from the files, and the folder is named before Initialise so that the run
    // works on the test's own files.
    void StartRun() {
        SaveController::Reset();
        SaveController::UseDataFolder(folder.path);
        SaveController::Initialise(false, false, 0.0f);
    }
    // A file as an earlier run (or a tampering hand) left it: one slot per (name, record text).
    void WriteSave(const std::string& file, const std::vector<std::pair<std::string, std::string>>& records) const {
        // Starting from an explicit array keeps 'saveObjects' a list even when no records are
        // given; a default json value would be written as null.
        nlohmann::json slots = nlohmann::json::array();
        // The record is stored as a string inside the outer JSON, so impossible record text leaves
        // the file itself parseable. The slot carries only the hash of the name, so a reader must
        // ask for exactly the same name.
        for (const auto& [name, json] : records) slots.push_back({{"hash", SaveNameHash::Of(name)}, {"json", json}});
        folder.Write(file, nlohmann::json{{"buildId", ""}, {"levelId", 0}, {"saveObjects", slots}, {"gameTime", 0.0}}.dump());
    }
    // Saving may finish after Save returns, so the wait must come before the read or the old file
    // could be returned. Some tests call this only for the write and discard the text.
    [[nodiscard]] std::string FileAfterSave() const {
        SaveController::Save(true);
        SaveController::WaitForPendingSave();
        return folder.Read("save");
    }

    TempDataFolder folder;
};

// One impossible record each, with what the game must hold after the load when the good copy
// has the record (`fromCopy`) and when there is no good copy (`fresh`).
struct RangeCase {
    // Goes into the trace with the pass, so that a failure in the shared loop names its case.
    const char* label;
    std::string name;
    std::string stored;  // the record text in the save file
    std::string copy;    // the same record in the good copy
    // A function rather than a value, because it can only be evaluated once StartRun has loaded
    // the files.
    std::function<int()> read;
    // Equal to `fresh` in the two saturating cases, since an adjusted record never turns to the
    // copy.
    int fromCopy;
    int fresh;
    bool broken;  // kept aside (false: adjusted in place, nothing to fall back to)
};

// The readers fetch the record by name on each call instead of keeping a pointer, so after a new
// StartRun they see that run's record and not one from before the Reset.
int Coins() { return SaveController::GetSaveObject<Currency::Save>("currency:0")->amount; }
int World() { return SaveController::GetSaveObject<LevelSave>("level")->WorldIndex; }
int Level() { return SaveController::GetSaveObject<LevelSave>("level")->LevelIndex; }
int XpLevel() { return SaveController::GetSaveObject<ExperienceSave>("Experience")->currentLevel; }
int Upgrade() { return SaveController::GetSaveObject<Upgrades::UpgradeSavableObject>("upgrades:Minigun")->upgradeLevel; }
// The cast gives the character type the same int signature as the other readers, which
// RangeCase::read needs.
int Character() {
    return static_cast<int>(
        SaveController::GetSaveObject<Strandfire::CharacterGlobalSave>("characters")->SelectedCharacterType);
}
int SelectedWeapon() {
    return SaveController::GetSaveObject<Strandfire::GlobalWeaponsSave>("weapon_save")->selectedWeaponIndex;
}
int Cards() { return SaveController::GetSaveObject<Strandfire::WeaponSave>("Weapon_Minigun")->CardsAmount; }
// UniqueName must give the same text as the table's "TUTORIAL:FirstLevel", because slots are
// matched by the hash of the name.
int Progress() {
    return SaveController::GetSaveObject<TutorialBaseSave>(TutorialBaseSave::UniqueName(TutorialID::FirstLevel))->progress;
}

// Too many coins are clamped: 2147483648 is one above the largest int, so the result is 2147483647
// and the copy's 40 is ignored. The other cases refuse the whole record. The level 1099511627776
// is 2^40, whose low 32 bits are zero: cutting it down to an int before checking would give a
// valid-looking level 0, where the copy's 2 is expected. Experience starts at level 1, so there 0
// is already out of range.
const RangeCase RangeCases[] = {
    {"coins of 2^31 saturate", "currency:0", R"({"amount":2147483648})", R"({"amount":40})", Coins, IntMax, IntMax, false},
    {"coins of 10^30 saturate", "currency:0", R"({"amount":1e30})", R"({"amount":40})", Coins, IntMax, IntMax, false},
    {"negative coins", "currency:0", R"({"amount":-5})", R"({"amount":40})", Coins, 40, 0, true},
    {"world 99", "level", R"({"WorldIndex":99,"LevelIndex":0})", R"({"WorldIndex":1,"LevelIndex":2})", World, 1, 0, true},
    {"world -1", "level", R"({"WorldIndex":-1,"LevelIndex":0})", R"({"WorldIndex":1,"LevelIndex":2})", World, 1, 0, true},
    {"level -5", "level", R"({"WorldIndex":0,"LevelIndex":-5})", R"({"WorldIndex":1,"LevelIndex":2})", Level, 2, 0, true},
    {"level past the world", "level", R"({"WorldIndex":1,"LevelIndex":5})", R"({"WorldIndex":1,"LevelIndex":2})", Level, 2,
     0, true},
    {"world and level at int max", "level", R"({"WorldIndex":2147483647,"LevelIndex":2147483647})",
     R"({"WorldIndex":1,"LevelIndex":2})", World, 1, 0, true},
    {"level beyond int", "level", R"({"WorldIndex":0,"LevelIndex":1099511627776})", R"({"WorldIndex":1,"LevelIndex":2})",
     Level, 2, 0, true},
    {"experience level 0", "Experience", R"({"currentLevel":0,"currentExperiencePoints":0})",
     R"({"currentLevel":7,"currentExperiencePoints":3})", XpLevel, 7, 1, true},
    {"negative upgrade", "upgrades:Minigun", R"({"upgradeLevel":-1})", R"({"upgradeLevel":3})", Upgrade, 3, 0, true},
    {"no such character", "characters", R"({"SelectedCharacterType":57})", R"({"SelectedCharacterType":2})", Character, 2,
     0, true},
    {"weapon past the content", "weapon_save", R"({"selectedWeaponIndex":99})", R"({"selectedWeaponIndex":2})",
     SelectedWeapon, 2, 0, true},
    {"weapon just past the content", "weapon_save", R"({"selectedWeaponIndex":4})", R"({"selectedWeaponIndex":3})",
     SelectedWeapon, 3, 0, true},
    {"negative cards", "Weapon_Minigun", R"({"CardsAmount":-9})", R"({"CardsAmount":4})", Cards, 4, 0, true},
    {"negative tutorial progress", "TUTORIAL:FirstLevel", R"({"isActive":true,"isFinished":false,"progress":-2})",
     R"({"isActive":true,"isFinished":false,"progress":1})", Progress, 1, 0, true},
};

}  // namespace

// Each case runs twice, with and without save.bak, and each pass covers a load, a save and a
// second load.
TEST_F(SaveTrustTest, ImpossibleValuesFallBackToTheGoodCopyElseTheDefaultsAndAreLoggedOnce) {
    for (const RangeCase& c : RangeCases) {
        for (const bool withCopy : {true, false}) {
            SCOPED_TRACE(std::string(c.label) + (withCopy ? ", with a good copy" : ", without a good copy"));
            // All passes share one folder, so the save, its copy and whatever was kept aside must
            // go first. Otherwise the copy of the first pass would still be there in the pass that
            // expects defaults.
            for (const std::string& name : folder.FilesStartingWith("save")) std::filesystem::remove(folder / name);
            WriteSave("save", {{c.name, c.stored}});
            if (withCopy) WriteSave("save.bak", {{c.name, c.copy}});
            const std::string copyBefore = withCopy ? folder.Read("save.bak") : std::string();
            // Must exist before StartRun to catch the lines of the load, and is made anew for each
            // pass so that the count below starts from nothing.
            Engine::LogCapture log;
            StartRun();

            EXPECT_EQ(c.read(), withCopy ? c.fromCopy : c.fresh);
            c.read();  // asked again: the same live record, no second line
            // The two outcomes log different text: a refused record could not be decoded, a
            // clamped one held values out of range.
            const char* expected = c.broken ? "could not be decoded" : "held values out of range";
            int lines = 0;
            for (const Engine::LogLine& line : log.Lines()) lines += line.text.find(expected) != std::string::npos ? 1 : 0;
            EXPECT_EQ(lines, 1);
            if (c.broken) {
                EXPECT_TRUE(log.ContainsSubstring(withCopy ? "starts from the last good copy" : "starts from its defaults"));
            }

            // The repaired record is written; the file that needed repair never becomes the copy.
            EXPECT_TRUE(SaveController::IsSaveRequired());
            const nlohmann::json written = nlohmann::json::parse(FileAfterSave());
            if (withCopy) {
                EXPECT_EQ(folder.Read("save.bak"), copyBefore);
            }
            if (c.broken) {
                // The refused text is carried along unchanged in the new file. The assertion stops
                // the test before an empty list would be indexed.
                ASSERT_EQ(written["keptAsideRecords"].size(), 1u);
                EXPECT_EQ(written["keptAsideRecords"][0]["json"], c.stored);
            }
            SaveController::Reset();
            // This launch reads the file just written, which shows that the repair lasts: clamped
            // coins come back as the largest int, and a refused record as the copy's value or the
            // default.
            StartRun();
            EXPECT_EQ(c.read(), withCopy ? c.fromCopy : c.fresh);
        }
    }
}

// The good copy goes through the same range check as the save. Its level of -3 is refused just
// like world 99, which leaves only the defaults, 0 and 0.
TEST_F(SaveTrustTest, AGoodCopyThatIsImpossibleTooGivesTheDefaults) {
    WriteSave("save", {{"level", R"({"WorldIndex":99,"LevelIndex":0})"}});
    WriteSave("save.bak", {{"level", R"({"WorldIndex":0,"LevelIndex":-3})"}});
    StartRun();
    EXPECT_EQ(World(), 0);
    EXPECT_EQ(Level(), 0);
}

TEST_F(SaveTrustTest, AFileThatNeededNoRepairKeepsBecomingTheGoodCopy) {
    WriteSave("save", {{"level", R"({"WorldIndex":1,"LevelIndex":3})"}, {"currency:0", R"({"amount":12})"}});
    StartRun();
    EXPECT_EQ(Level(), 3);
    EXPECT_EQ(Coins(), 12);
    // Taken after the load and before the save. Comparing whole texts shows that the copy is the
    // very file that was loaded, not a newly written one with the same values.
    const std::string loaded = folder.Read("save");
    (void)FileAfterSave();
    EXPECT_EQ(folder.Read("save.bak"), loaded);
}

// Two writes are needed. The first replaces the damaged file, which must not become the copy; by
// the second, the file on disk is the repaired one, and that may.
TEST_F(SaveTrustTest, AfterTheRepairedFileIsWrittenLaterWritesKeepTheGoodCopyFollowing) {
    WriteSave("save", {{"level", R"({"WorldIndex":-1,"LevelIndex":0})"}});
    WriteSave("save.bak", {{"level", R"({"WorldIndex":1,"LevelIndex":2})"}});
    StartRun();
    EXPECT_EQ(World(), 1);
    const std::string repaired = FileAfterSave();
    // The change makes the second file differ from the first, so the comparison can tell the
    // previous file from the newest one.
    SaveController::GetSaveObject<LevelSave>("level")->LevelIndex = 3;
    (void)FileAfterSave();
    EXPECT_EQ(folder.Read("save.bak"), repaired);
}

namespace {

// A save root that parses but whose time fields no clock can hold.
struct TimeCase {
    const char* label;
    // Held as raw JSON, so a case can give a string or a number and it goes into the file as it
    // stands.
    nlohmann::json lastExitTime;
    nlohmann::json gameTime;
};

// A clock that counts nanoseconds from 1970 in 64 bits reaches only from 1677 to 2262, so the
// years 1 and 9999 would overflow it. A float ends near 3.4e38, far below 1e300.
const TimeCase TimeCases[] = {
    {"exit in the year 9999", "9999-12-31T23:59:59+0000", 0.0},
    {"exit in the year 1", "0001-01-01T00:00:00+0000", 0.0},
    {"exit with an offset of 99 hours", "2026-01-01T00:00:00+9900", 0.0},
    {"play time beyond any float", "2026-01-01T00:00:00+0000", 1e300},
    {"negative play time", "2026-01-01T00:00:00+0000", -5.0},
};

}  // namespace

TEST_F(SaveTrustTest, TimesOutsideASaneRangeCountAsAbsentAndTheRecordsLoad) {
    for (const TimeCase& c : TimeCases) {
        SCOPED_TRACE(c.label);
        SaveController::Reset();
        // The file is built here because WriteSave always writes a game time of 0 and no exit
        // time.
        nlohmann::json slots = nlohmann::json::array({{{"hash", SaveNameHash::Of("level")}, {"json", R"({"LevelIndex":2})"}}});
        folder.Write("save", nlohmann::json{{"saveObjects", slots}, {"gameTime", c.gameTime}, {"lastExitTime", c.lastExitTime}}.dump());
        StartRun();
        EXPECT_EQ(Level(), 2);
        const auto exit = SaveController::LastExitTime();
        // A default time point is how an absent exit time shows; any other value must lie between
        // the two bounds.
        const bool sane = exit == std::chrono::system_clock::time_point{} ||
                          (exit > std::chrono::system_clock::from_time_t(946684800) &&  // 2000
                           exit < std::chrono::system_clock::from_time_t(7258118400));  // 2200
        EXPECT_TRUE(sane);
        // Infinity fails the upper bound, and a NaN fails both comparisons.
        EXPECT_GE(SaveController::GameTime(), 0.0f);
        EXPECT_LT(SaveController::GameTime(), 4e9f);
    }
}

namespace {

// What stands at the save file's name instead of a save the game wrote.
struct FileShapeCase {
    const char* label;
    // Gets the full path of the save and creates something there; it runs before StartRun.
    std::function<void(const std::filesystem::path& save)> make;
    const char* asideLabel;  // the name it is kept aside under
    const char* logged;
};

// Opening a FIFO for reading waits for a writer and /dev/zero never ends, so the kind of file has
// to be known before its content is read. The huge save holds a valid level 4, so loading it by
// mistake would show as 4 instead of the copy's 2.
const FileShapeCase FileShapes[] = {
    {"a FIFO", [](const std::filesystem::path& save) { ASSERT_EQ(::mkfifo(save.c_str(), 0644), 0); }, "save.corrupt-",
     "is not a regular file"},
    {"a link to /dev/zero", [](const std::filesystem::path& save) { std::filesystem::create_symlink("/dev/zero", save); },
     "save.corrupt-", "is not a regular file"},
    {"a folder", [](const std::filesystem::path& save) { std::filesystem::create_directory(save); }, "save.corrupt-",
     "is not a regular file"},
    {"a 50 MB save",
     [](const std::filesystem::path& save) {
         // A real save with a huge record that nobody could have played into it.
         nlohmann::json slots = nlohmann::json::array(
             {{{"hash", SaveNameHash::Of("level")}, {"json", R"({"LevelIndex":4})"}},
              {{"hash", 1}, {"json", std::string(50u * 1024u * 1024u, 'x')}}});
         // The temporary stream closes at the end of this statement, so the file is complete
         // before the run starts.
         std::ofstream(save, std::ios::binary) << nlohmann::json{{"saveObjects", slots}}.dump();
     },
     "save.too-large-", "is too large"},
    {"an empty object", [](const std::filesystem::path& save) { std::ofstream(save) << "{}"; }, "save.corrupt-",
     "holds no 'saveObjects' record list"},
};

}  // namespace

TEST_F(SaveTrustTest, AFileThatIsNoSaveIsKeptAsideAndTheGoodCopyIsPlayedAndKept) {
    for (const FileShapeCase& c : FileShapes) {
        SCOPED_TRACE(c.label);
        SaveController::Reset();
        // The folder case can leave a directory behind, hence remove_all. It deletes a symbolic
        // link itself and does not follow it to /dev/zero.
        for (const std::string& name : folder.FilesStartingWith("save")) std::filesystem::remove_all(folder / name);
        WriteSave("save.bak", {{"level", R"({"WorldIndex":1,"LevelIndex":2})"}});
        const std::string copy = folder.Read("save.bak");
        c.make(folder / "save");

        Engine::LogCapture log;
        const auto started = std::chrono::steady_clock::now();
        StartRun();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));  // never hangs on the file
        EXPECT_EQ(Level(), 2);
        EXPECT_TRUE(log.ContainsSubstring(c.logged));
        EXPECT_EQ(SaveController::PendingLoadNotice(), SaveLoadIncident::RestoredFromBackup);
        // Exactly one entry with this prefix: the odd file was moved out of the way once, not
        // deleted.
        EXPECT_EQ(folder.FilesStartingWith(c.asideLabel).size(), 1u);

        const std::string written = FileAfterSave();
        // Shows that the 50 MB record was not carried over into the new save.
        EXPECT_LT(written.size(), DefaultSaveWrapper::MaxFileBytes);
        EXPECT_EQ(folder.Read("save.bak"), copy);
        std::error_code ec;
        // symlink_status looks at the entry itself, so a link to a regular file would not pass.
        // With the error code overload a failed lookup fails the check instead of throwing.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / "save", ec)));
    }
}

// Here neither file is usable: the save is garbage and the copy a FIFO. The run must still start,
// with level 0, and report a reset where a usable copy would give RestoredFromBackup.
TEST_F(SaveTrustTest, AGoodCopyThatIsNoFileIsNotRead) {
    ASSERT_EQ(::mkfifo((folder / "save.bak").c_str(), 0644), 0);
    folder.Write("save", "garbage");
    Engine::LogCapture log;
    StartRun();
    EXPECT_EQ(Level(), 0);
    EXPECT_TRUE(log.ContainsSubstring("The last good copy is not used"));
    EXPECT_EQ(SaveController::PendingLoadNotice(), SaveLoadIncident::ProgressReset);
}
