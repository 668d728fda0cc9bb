/*
 * Plays whole runs of the game on a temporary folder: records are requested by name, changed in
 * memory, flushed to a file and decoded again by the next run. The controller is static, so tests
 * begin and end with a reset. A probing wrapper sits between the controller and the real file and
 * can count, delay or fail writes. Writes may happen on a background thread, so a test waits for
 * the pending save before it looks at the file or the write count.
 */
#include "game/persistence/SaveController.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/level/LevelSave.h"
#include "game/persistence/DefaultSaveWrapper.h"
#include "tests/game/persistence/TempDataFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <regex>
#include <thread>

using namespace Kelvarin;
using Kelvarin::LevelSystem::LevelSave;
using PersistenceTest::TempDataFolder;

namespace {

// The shape of the wallet record: one int.
class CoinSave final : public ISaveObject {
public:
    int amount = 0;
    [[nodiscard]] nlohmann::ordered_json ToJson() const override { return {{"amount", amount}}; }
    // A missing field keeps the present value, here the default 0. A field of the wrong type makes
    // the JSON library throw.
    void FromJson(const nlohmann::ordered_json& json) override { amount = json.value("amount", amount); }
};

// The real file wrapper with a probe in its write: counts writes, can be slowed down or made to
// fail, and notices when two writes overlap.
class ProbeWrapper final : public BaseSaveWrapper {
public:
    explicit ProbeWrapper(const std::filesystem::path& folder) : file(folder) {}

    std::unique_ptr<GlobalSave> Load(std::string_view fileName) override { return file.Load(fileName); }
    Engine::StorageStatus Save(const GlobalSave& root, std::string_view fileName) override {
        // The increment yields the new count, so a second writer entering before the first has
        // left sees 2 and records the overlap.
        if (++inFlight > 1) overlapped = true;
        std::this_thread::sleep_for(writeDelay);
        // A simulated failure skips the real write entirely, so the file on disk stays as it was.
        Engine::StorageStatus status = fail ? Engine::StorageStatus::Failure("disk full (simulated)") : file.Save(root, fileName);
        // Failed attempts count as well, so this is the number of tries, not of files written.
        ++writes;
        --inFlight;
        return status;
    }
    void Delete(std::string_view fileName) override { file.Delete(fileName); }
    [[nodiscard]] bool UseThreads() const override { return threads; }

    DefaultSaveWrapper file;
    // Atomic, because the writer thread changes these while the test thread reads them.
    std::atomic<int> writes{0};
    std::atomic<int> inFlight{0};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> fail{false};
    // A plain value, as is the flag below: tests set both before the first save of a run, when no
    // writer is using them.
    std::chrono::milliseconds writeDelay{0};
    bool threads = true;
};

class SaveControllerTest : public ::testing::Test {
protected:
    void SetUp() override { StartRun(); }
    void TearDown() override { SaveController::Reset(); }

    // A new run of the game on the same data folder, as after a restart. Returns the probe.
    ProbeWrapper& StartRun(bool initialise = false) {
        SaveController::Reset();
        auto wrapper = std::make_unique<ProbeWrapper>(folder.path);
        // Taken before the move, which hands the wrapper to the controller. The pointer is only
        // good for the current run; StartRun replaces it.
        probe = wrapper.get();
        SaveController::SetActiveWrapper(std::move(wrapper));
        // Left out by default, so that a test can adjust the probe first and pass its own start
        // arguments.
        if (initialise) SaveController::Initialise(false, false, 0.0f);
        return *probe;
    }
    void Restart() { StartRun(true); }

    // The save file as the next run would decode it.
    [[nodiscard]] nlohmann::json FileJson() const {
        // Without the wait, the parse could meet the previous file or none at all.
        SaveController::WaitForPendingSave();
        return nlohmann::json::parse(folder.Read(SaveController::SaveFileName));
    }
    [[nodiscard]] bool FileExists() const {
        SaveController::WaitForPendingSave();
        return std::filesystem::exists(folder / SaveController::SaveFileName);
    }
    // A save file holding the given record slots, written as an earlier version might have.
    void WriteSaveFile(const nlohmann::json& slots) const {
        // In a slot, "json" is a string that itself contains JSON, not a nested object, so record
        // text can be carried along without being decoded.
        folder.Write(SaveController::SaveFileName,
                     nlohmann::json{{"buildId", ""}, {"levelId", 0}, {"saveObjects", slots}, {"gameTime", 0.0}}.dump());
    }

    TempDataFolder folder;
    ProbeWrapper* probe = nullptr;
};

}  // namespace

TEST_F(SaveControllerTest, FirstStartWithoutFileGivesDefaultsAndWritesNothingUntilAWriteMoment) {
    Engine::LogCapture log;
    int loadedEvents = 0;
    SaveController::OnSaveLoaded.Add([&] { ++loadedEvents; });
    SaveController::Initialise(false, false, -1.0f);

    EXPECT_TRUE(SaveController::IsSaveLoaded());
    EXPECT_TRUE(log.Contains("[Save Controller]: Save is loaded!"));
    EXPECT_EQ(loadedEvents, 1);
    LevelSave* level = SaveController::GetSaveObject<LevelSave>("level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->WorldIndex, 0);
    EXPECT_EQ(level->LevelIndex, 0);
    EXPECT_EQ(SaveController::GetSaveObject<CoinSave>("currency:0")->amount, 0);

    SaveController::Save(false);
    EXPECT_FALSE(FileExists());
    EXPECT_FALSE(log.Contains("[Save Controller]: Game is saved!"));
    // Requesting records created two of them in memory, but that alone does not count as a change
    // worth writing.
    EXPECT_EQ(probe->writes, 0);
}

TEST_F(SaveControllerTest, RecordsBeforeInitialiseAreRefusedWithALogLine) {
    Engine::LogCapture log;
    EXPECT_EQ(SaveController::GetSaveObject<LevelSave>("level"), nullptr);
    EXPECT_TRUE(log.Contains("Save controller has not been initialized"));
    SaveController::Save(true);  // no root: nothing to write
    EXPECT_FALSE(FileExists());
}

TEST_F(SaveControllerTest, ClearStartIgnoresTheFileAndRaisesNoLoadEvent) {
    WriteSaveFile({{{"hash", SaveNameHash::Of("level")}, {"json", R"({"WorldIndex":1,"LevelIndex":4})"}}});
    Engine::LogCapture log;
    int loadedEvents = 0;
    SaveController::OnSaveLoaded.Add([&] { ++loadedEvents; });
    SaveController::Initialise(false, true, 0.0f);
    EXPECT_TRUE(log.Contains("[Save Controller]: Created clear save!"));
    EXPECT_EQ(loadedEvents, 0);
    // The file says 4; the default 0 shows that it was not consulted.
    EXPECT_EQ(SaveController::GetSaveObject<LevelSave>("level")->LevelIndex, 0);
}

TEST_F(SaveControllerTest, RecordsSurviveARestartAndEveryRequestReturnsTheSameLiveObject) {
    SaveController::Initialise(false, false, 0.0f);
    CoinSave* coins = SaveController::GetSaveObject<CoinSave>("currency:0");
    // The name and its hash lead to the same slot, and both requests must give the same object, or
    // changes through one would be lost to the other.
    CoinSave* sameCoins = SaveController::GetSaveObject<CoinSave>(SaveNameHash::Of("currency:0"));
    ASSERT_EQ(coins, sameCoins);
    sameCoins->amount = 250;  // a change through the second reference
    LevelSave* level = SaveController::GetSaveObject<LevelSave>(LevelSave::UniqueName);
    level->WorldIndex = 1;
    level->LevelIndex = 7;
    SaveController::Save(true);

    // There is no wait after the save on purpose: a restart right behind it must still find the
    // data written.
    Restart();
    EXPECT_EQ(SaveController::GetSaveObject<CoinSave>("currency:0")->amount, 250);
    EXPECT_EQ(SaveController::GetSaveObject<LevelSave>("level")->WorldIndex, 1);
    EXPECT_EQ(SaveController::GetSaveObject<LevelSave>("level")->LevelIndex, 7);

    // Slots in first-request order, each record's fields as compact JSON in declaration order.
    const nlohmann::json file = FileJson();
    ASSERT_EQ(file["saveObjects"].size(), 2u);
    // Written out as numbers, one of them negative, so that a change to the hash function fails
    // here; stored records are found only by these values.
    EXPECT_EQ(file["saveObjects"][0]["hash"], -1172237503);
    EXPECT_EQ(file["saveObjects"][0]["json"], R"({"amount":250})");
    EXPECT_EQ(file["saveObjects"][1]["hash"], 1594891052);
    // The third field was not set by the test, yet it is written with its default: a record is
    // encoded whole.
    EXPECT_EQ(file["saveObjects"][1]["json"], R"({"WorldIndex":1,"LevelIndex":7,"LastCompletedLevelCoinBalance":0})");
}

TEST_F(SaveControllerTest, RecordsNotRequestedInThisRunKeepTheirStoredTextVerbatim) {
    // Written by an older version: spaces, an unknown field, a record this version never asks for.
    const std::string oldText = R"({ "amount": 5, "bonus": true })";
    WriteSaveFile({{{"hash", 123456}, {"json", oldText}},
                   {{"hash", SaveNameHash::Of("level")}, {"json", R"({"WorldIndex":0,"LevelIndex":2})"}}});
    SaveController::Initialise(false, false, 0.0f);
    SaveController::GetSaveObject<LevelSave>("level")->LevelIndex = 3;
    SaveController::Save(true);
    Restart();
    // No record is requested in this run, so both texts have to pass from file to file undecoded.
    SaveController::Save(true);  // a second run that touches nothing

    const nlohmann::json file = FileJson();
    ASSERT_EQ(file["saveObjects"].size(), 2u);
    EXPECT_EQ(file["saveObjects"][0]["hash"], 123456);
    EXPECT_EQ(file["saveObjects"][0]["json"], oldText);
    // This record was requested in the first run and so encoded anew, which added the third field;
    // the record above it kept even its spaces.
    EXPECT_EQ(file["saveObjects"][1]["json"], R"({"WorldIndex":0,"LevelIndex":3,"LastCompletedLevelCoinBalance":0})");
}

TEST_F(SaveControllerTest, ANotedChangeIsWrittenOnceByTheNextUnforcedSave) {
    SaveController::Initialise(false, false, 0.0f);
    SaveController::GetSaveObject<CoinSave>("currency:0")->amount = 10;
    Engine::LogCapture log;

    // The controller does not see a field being assigned; without this note the unforced saves
    // below would write nothing.
    SaveController::MarkAsSaveIsRequired();
    EXPECT_TRUE(SaveController::IsSaveRequired());
    SaveController::Save(false);
    // The first save used up the note, so this one finds nothing to do.
    SaveController::Save(false);
    SaveController::WaitForPendingSave();

    EXPECT_EQ(probe->writes, 1);
    EXPECT_EQ(log.Count("[Save Controller]: Game is saved!"), 1);
    EXPECT_FALSE(SaveController::IsSaveRequired());
    EXPECT_EQ(FileJson()["saveObjects"][0]["json"], R"({"amount":10})");

    SaveController::Save(true);  // forced: writes without a note
    SaveController::WaitForPendingSave();
    EXPECT_EQ(probe->writes, 2);
}

TEST_F(SaveControllerTest, OverlappingSaveRequestsNeverWriteConcurrentlyAndTheLastStateWins) {
    probe->writeDelay = std::chrono::milliseconds(15);
    SaveController::Initialise(false, false, 0.0f);
    CoinSave* coins = SaveController::GetSaveObject<CoinSave>("currency:0");
    constexpr int Requests = 12;
    for (int i = 1; i <= Requests; ++i) {
        coins->amount = i;
        SaveController::Save(true);
        coins->amount = -1;  // changed after the flush: must never reach this write
        coins->amount = i;
    }
    SaveController::WaitForPendingSave();

    EXPECT_FALSE(probe->overlapped);
    // Requests arriving during a write may be merged, so the count is only bounded, from 1 to 12.
    // What is fixed is that the last amount ends up in the file.
    EXPECT_GE(probe->writes, 1);
    EXPECT_LE(probe->writes, Requests);
    EXPECT_EQ(FileJson()["saveObjects"][0]["json"], R"({"amount":12})");
    Restart();
    EXPECT_EQ(SaveController::GetSaveObject<CoinSave>("currency:0")->amount, Requests);
}

TEST_F(SaveControllerTest, TheWriteWorksOnASnapshotTakenAtTheFlush) {
    probe->writeDelay = std::chrono::milliseconds(30);
    SaveController::Initialise(false, false, 0.0f);
    CoinSave* coins = SaveController::GetSaveObject<CoinSave>("currency:0");
    coins->amount = 1;
    SaveController::Save(true);
    // The 30 ms delay keeps the writer asleep at this point. If it read the live record, the file
    // would hold 2 instead of 1.
    coins->amount = 2;  // while the write is still sleeping
    SaveController::WaitForPendingSave();
    EXPECT_EQ(FileJson()["saveObjects"][0]["json"], R"({"amount":1})");
}

TEST_F(SaveControllerTest, AFailedWriteKeepsThePreviousFileAndIsRetriedByTheNextSave) {
    for (const bool threaded : {true, false}) {
        SCOPED_TRACE(threaded ? "background writer" : "direct write");
        // Set on the new probe before the first save, so that the whole pass uses one way of
        // writing.
        StartRun().threads = threaded;
        SaveController::Initialise(false, false, 0.0f);
        CoinSave* coins = SaveController::GetSaveObject<CoinSave>("currency:0");
        coins->amount = 100;
        SaveController::Save(true);
        // The good write must be finished before the failure is switched on, or it could fail too
        // and leave no earlier file to compare with.
        SaveController::WaitForPendingSave();

        probe->fail = true;
        coins->amount = 200;
        Engine::LogCapture log;
        SaveController::Save(true);
        SaveController::WaitForPendingSave();
        EXPECT_TRUE(log.ContainsSubstring("Could not write the save file (disk full (simulated))"));
        EXPECT_EQ(FileJson()["saveObjects"][0]["json"], R"({"amount":100})");

        probe->fail = false;
        // A failed write leaves the save owed: the amount of 200 gets written without a new note
        // or a forced save.
        SaveController::Save(false);  // nothing new noted, but the last write failed
        SaveController::WaitForPendingSave();
        EXPECT_EQ(FileJson()["saveObjects"][0]["json"], R"({"amount":200})");
        const int writes = probe->writes;
        SaveController::Save(false);  // now nothing is owed
        SaveController::WaitForPendingSave();
        EXPECT_EQ(probe->writes, writes);
        // The second pass uses the same folder and should not start from this pass's file.
        SaveController::DeleteSaveFile();
    }
}

namespace {

struct CorruptCase {
    const char* label;
    std::string bytes;
};

// The first two fail as JSON. The other three parse but have the wrong shape: no object at the
// root, a slot without its hash, and text where the slot list belongs.
const CorruptCase CorruptFiles[] = {
    {"truncated JSON", R"({"buildId":"","saveObjects":[{"hash":1594891052,"json":"{\"Wor)"},
    {"empty file", ""},
    {"not an object", "[1,2,3]"},
    {"slot without hash", R"({"saveObjects":[{"json":"{}"}]})"},
    {"wrong field type", R"({"saveObjects":"none"})"},
};

}  // namespace

TEST_F(SaveControllerTest, ACorruptFileIsKeptAsideWithATimeStampAndTheGameStartsFresh) {
    for (const CorruptCase& c : CorruptFiles) {
        SCOPED_TRACE(c.label);
        StartRun();
        // The prefix matches the save, its good copy and files set aside by earlier cases. Any
        // left over would upset the count of one or offer something to fall back on.
        for (const std::string& name : folder.FilesStartingWith("save")) std::filesystem::remove(folder / name);
        folder.Write("save", c.bytes);
        Engine::LogCapture log;
        SaveController::Initialise(false, false, 0.0f);

        EXPECT_TRUE(SaveController::IsSaveLoaded());
        EXPECT_EQ(SaveController::GetSaveObject<LevelSave>("level")->LevelIndex, 0);
        EXPECT_TRUE(log.ContainsSubstring("cannot be decoded"));
        EXPECT_TRUE(log.ContainsSubstring("it is kept aside as"));
        EXPECT_TRUE(log.Contains("[Save Controller]: No good copy of the save exists; starting a fresh save"));
        const std::vector<std::string> aside = folder.FilesStartingWith("save.corrupt-");
        // Stops here unless exactly one file was set aside, since the next lines index it.
        ASSERT_EQ(aside.size(), 1u);
        // Eight digits, a dash and six digits, as in save.corrupt-20260310-003000.
        EXPECT_TRUE(std::regex_match(aside[0], std::regex(R"(save\.corrupt-\d{8}-\d{6})"))) << aside[0];
        EXPECT_EQ(folder.Read(aside[0]), c.bytes);
        // The damaged file was moved, not copied, and the fresh start has not written a new one
        // yet.
        EXPECT_FALSE(std::filesystem::exists(folder / "save"));
    }
}

TEST_F(SaveControllerTest, ACorruptFileFallsBackToTheLastCopyThatLoaded) {
    SaveController::Initialise(false, false, 0.0f);
    SaveController::GetSaveObject<LevelSave>("level")->LevelIndex = 4;
    SaveController::Save(true);
    Restart();  // this load decodes cleanly and keeps its copy
    SaveController::GetSaveObject<LevelSave>("level")->LevelIndex = 5;
    SaveController::Save(true);
    // A write still under way could otherwise land after the garbage and replace it with a good
    // file.
    SaveController::WaitForPendingSave();
    folder.Write("save", "\x01\x02garbage");

    Engine::LogCapture log;
    Restart();
    // 4 and not 5: the copy is made when a file loads, and the save holding 5 was never loaded.
    EXPECT_EQ(SaveController::GetSaveObject<LevelSave>("level")->LevelIndex, 4);
    EXPECT_TRUE(log.ContainsSubstring("Starting from the last good copy of the save"));
    EXPECT_EQ(folder.FilesStartingWith("save.corrupt-").size(), 1u);
}

TEST_F(SaveControllerTest, ARecordWhoseTextFailsToDecodeStartsFromDefaultsAndItsTextIsKeptInTheSave) {
    // Only WorldIndex is wrong, but the whole record falls back: the valid LevelIndex of 3 must
    // not survive beside a default.
    const std::string badText = R"({"WorldIndex":"two","LevelIndex":3})";
    WriteSaveFile({{{"hash", SaveNameHash::Of("level")}, {"json", badText}}});
    SaveController::Initialise(false, false, 0.0f);
    Engine::LogCapture log;
    LevelSave* level = SaveController::GetSaveObject<LevelSave>("level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->WorldIndex, 0);
    EXPECT_EQ(level->LevelIndex, 0);
    EXPECT_TRUE(log.ContainsSubstring("Record 'level' (hash 1594891052) could not be decoded"));

    SaveController::Save(true);
    Restart();
    const nlohmann::json file = FileJson();
    // The slot now belongs to the new record, so the old text moves to a separate list, together
    // with the name it was requested by.
    ASSERT_EQ(file["keptAsideRecords"].size(), 1u);
    EXPECT_EQ(file["keptAsideRecords"][0]["name"], "level");
    EXPECT_EQ(file["keptAsideRecords"][0]["json"], badText);
    SaveController::Save(true);  // the kept text stays through later saves
    EXPECT_EQ(FileJson()["keptAsideRecords"][0]["json"], badText);
}

TEST_F(SaveControllerTest, ARecordAskedForAsAnotherTypeIsRefused) {
    SaveController::Initialise(false, false, 0.0f);
    ASSERT_NE(SaveController::GetSaveObject<LevelSave>("level"), nullptr);
    Engine::LogCapture log;
    // The slot already holds a live LevelSave, so the answer is null instead of a pointer of the
    // wrong type.
    EXPECT_EQ(SaveController::GetSaveObject<CoinSave>("level"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("was requested as another record type"));
}

TEST_F(SaveControllerTest, PlayTimeGrowsByTheClockBetweenFlushesAndTheRootFieldsRoundTrip) {
    SaveController::Initialise(false, false, 2.0f);
    SaveController::UpdateTime(10.0f);
    const auto before = std::chrono::system_clock::now();
    SaveController::Save(true);
    // The clock started at 2, so the flush at 10 adds 8. The next, at 11.5, adds only the 1.5
    // since then, giving 9.5.
    EXPECT_FLOAT_EQ(SaveController::GameTime(), 8.0f);
    SaveController::UpdateTime(11.5f);
    SaveController::Save(true);
    EXPECT_FLOAT_EQ(SaveController::GameTime(), 9.5f);

    Restart();
    EXPECT_FLOAT_EQ(SaveController::GameTime(), 9.5f);
    EXPECT_EQ(SaveController::LevelId(), 0);
    const auto exitTime = SaveController::LastExitTime();
    // Rounded down, because an exit time kept in whole seconds may lie a fraction before the
    // moment noted above.
    EXPECT_GE(exitTime, std::chrono::floor<std::chrono::seconds>(before));
    EXPECT_LE(exitTime, std::chrono::system_clock::now());
}

TEST_F(SaveControllerTest, AGlobalSaveReadAgainCanBeChangedAndWrittenBack) {
    SaveController::Initialise(false, false, 0.0f);
    SaveController::GetSaveObject<CoinSave>("currency:0")->amount = 7;
    SaveController::Save(true);

    std::unique_ptr<GlobalSave> copy = SaveController::GetGlobalSave();
    CoinSave* copiedCoins = copy->GetSaveObject<CoinSave>(SaveNameHash::Of("currency:0"));
    ASSERT_NE(copiedCoins, nullptr);
    EXPECT_EQ(copiedCoins->amount, 7);
    // The copy has its own records, so changing it leaves the live ones alone.
    EXPECT_NE(copiedCoins, SaveController::GetSaveObject<CoinSave>("currency:0"));
    copiedCoins->amount = 40;
    // Writes the given root and not the live one, whose amount is still 7; the restart must find
    // 40.
    SaveController::SaveCustom(*copy);
    copy.reset();  // the write holds its own snapshot

    Restart();
    EXPECT_EQ(SaveController::GetSaveObject<CoinSave>("currency:0")->amount, 40);
}

TEST_F(SaveControllerTest, ThePeriodicSaveWritesNotedChangesEvery30GameSeconds) {
    Engine::Runtime runtime;
    SaveController::Initialise(true, false, -1.0f);
    SaveController::GetSaveObject<CoinSave>("currency:0")->amount = 3;
    SaveController::MarkAsSaveIsRequired();

    // 29 seconds stop just short of the period; the 2 that follow cross it at 30.
    runtime.RunGameSeconds(29.0f);
    SaveController::WaitForPendingSave();
    EXPECT_EQ(probe->writes, 0);
    runtime.RunGameSeconds(2.0f);
    SaveController::WaitForPendingSave();
    EXPECT_EQ(probe->writes, 1);
    // This brings the total to 61 and passes the second period, where the save is unforced and
    // finds no note.
    runtime.RunGameSeconds(30.0f);  // nothing noted since
    SaveController::WaitForPendingSave();
    EXPECT_EQ(probe->writes, 1);

    SaveController::Reset();  // a new game scene: the old timer must not save again
    // Starts without the periodic save and with a new probe counting from 0, so any write below
    // could only come from the old timer.
    StartRun(true);
    SaveController::MarkAsSaveIsRequired();
    runtime.RunGameSeconds(31.0f);
    SaveController::WaitForPendingSave();
    EXPECT_EQ(probe->writes, 0);
}

TEST_F(SaveControllerTest, DeletingTheSaveFileRemovesItAndItsGoodCopy) {
    SaveController::Initialise(false, false, 0.0f);
    SaveController::Save(true);
    Restart();  // makes the good copy
    // Without this check, the copy's absence at the end would prove nothing.
    ASSERT_TRUE(std::filesystem::exists(folder / "save.bak"));
    SaveController::DeleteSaveFile();
    EXPECT_FALSE(std::filesystem::exists(folder / "save"));
    EXPECT_FALSE(std::filesystem::exists(folder / "save.bak"));
}
