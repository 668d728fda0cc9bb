/*
 * Runs the static SaveController against files in a temporary folder and checks what reaches the
 * disk, what a later run reads back and what the player is to be told after damage. A test starts
 * a run through the fixture, initialises the controller, takes live records from GetSaveObject,
 * changes them and calls Save. The write may go on in the background, so WaitForPendingSave comes
 * before the file or the counters are checked. The controller's state belongs to the process, so
 * Reset stands between runs. ProbeWrapper sits between the controller and the file wrapper to
 * count, slow down or fail writes.
 */
#include "game/persistence/SaveController.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/level/LevelSave.h"
#include "game/persistence/DefaultSaveWrapper.h"
#include "tests/game/persistence/TempDataFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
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
    // An absent field keeps the current value, so a fresh record stays at 0. A field of the wrong
    // type makes json.value throw.
    void FromJson(const nlohmann::ordered_json& json) override { amount = json.value("amount", amount); }
};

// The real file wrapper with a probe in its write: counts writes, can be slowed down or made to
// fail, and notices when two writes overlap.
class ProbeWrapper final : public BaseSaveWrapper {
public:
    explicit ProbeWrapper(const std::filesystem::path& folder) : file(folder) {}

    std::unique_ptr<GlobalSave> Load(std::string_view fileName) override { return file.Load(fileName); }
    Engine::StorageStatus Save(const GlobalSave& root, std::string_view fileName) override {
        // Counted before the sleep, so the delay widens the window in which a second write would
        // raise inFlight to 2. The flag stays set once raised, so a test can check it after the
        // writes have ended.
        if (++inFlight > 1) overlapped = true;
        std::this_thread::sleep_for(writeDelay);
        // A simulated failure returns without calling the file wrapper, so the file on disk stays
        // as it was.
        Engine::StorageStatus status = fail ? Engine::StorageStatus::Failure("disk full (simulated)") : file.Save(root, fileName);
        // Failed writes count too: this is the number of attempts, not of files written.
        ++writes;
        --inFlight;
        return status;
    }
    void Delete(std::string_view fileName) override { file.Delete(fileName); }
    [[nodiscard]] bool UseThreads() const override { return threads; }

    DefaultSaveWrapper file;
    // The counters and `fail` are atomic because Save may run on a writer thread while the test
    // thread reads or sets them. writeDelay and threads are plain, so tests set them before the
    // first write of a run.
    std::atomic<int> writes{0};
    std::atomic<int> inFlight{0};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> fail{false};
    std::chrono::milliseconds writeDelay{0};
    bool threads = true;
};

class SaveControllerTest : public ::testing::Test {
protected:
    // Installs the wrapper but does not initialise, so a test can first place a file in the
    // folder, add a listener or choose its own Initialise arguments.
    void SetUp() override { StartRun(); }
    // The controller outlives the fixture, so its state would leak into the next test. TearDown
    // runs before the fixture's members are destroyed, so the folder is still there at this point.
    void TearDown() override { SaveController::Reset(); }

    // A new run of the game on the same data folder, as after a restart. Returns the probe.
    ProbeWrapper& StartRun(bool initialise = false) {
        // Ends the old run before its wrapper is replaced. Tests also call Save and then Restart
        // without waiting, and rely on that write not being lost.
        SaveController::Reset();
        auto wrapper = std::make_unique<ProbeWrapper>(folder.path);
        // Taken before the move gives the wrapper away. The pointer is for the newest run only:
        // after each StartRun the counters are back at 0, and `fail`, the delay and the thread
        // mode are back at their defaults.
        probe = wrapper.get();
        SaveController::SetActiveWrapper(std::move(wrapper));
        // No periodic save, no clear start, and the play clock starting at 0.
        if (initialise) SaveController::Initialise(false, false, 0.0f);
        return *probe;
    }
    void Restart() { StartRun(true); }

    // The save file as the next run would decode it.
    [[nodiscard]] nlohmann::json FileJson() const {
        // A background write may still be running, and reading before it ends could find the state
        // before it.
        SaveController::WaitForPendingSave();
        return nlohmann::json::parse(folder.Read(SaveController::SaveFileName));
    }
    [[nodiscard]] bool FileExists() const {
        SaveController::WaitForPendingSave();
        return std::filesystem::exists(folder / SaveController::SaveFileName);
    }
    // A save file holding the given record slots, written as an earlier version might have.
    void WriteSaveFile(const nlohmann::json& slots) const {
        // This goes around the controller, so no good copy appears beside the file. Tests that
        // begin from here have nothing to fall back on when a slot is broken.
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
    // Added before Initialise because the event is raised during that call; a listener added
    // afterwards would count 0.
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

    // Asking for the two records created them with their defaults but noted no change, so an
    // unforced save owes nothing to the disk.
    SaveController::Save(false);
    EXPECT_FALSE(FileExists());
    EXPECT_FALSE(log.Contains("[Save Controller]: Game is saved!"));
    EXPECT_EQ(probe->writes, 0);
}

TEST_F(SaveControllerTest, RecordsBeforeInitialiseAreRefusedWithALogLine) {
    Engine::LogCapture log;
    // Without a root there is nothing that could own the record or write it, so the caller gets
    // null and has to cope with it.
    EXPECT_EQ(SaveController::GetSaveObject<LevelSave>("level"), nullptr);
    EXPECT_TRUE(log.Contains("Save controller has not been initialized"));
    SaveController::Save(true);  // no root: nothing to write
    EXPECT_FALSE(FileExists());
}

TEST_F(SaveControllerTest, ClearStartIgnoresTheFileAndRaisesNoLoadEvent) {
    // The stored level is 4, so the 0 read at the end shows that the file was not used.
    WriteSaveFile({{{"hash", SaveNameHash::Of("level")}, {"json", R"({"WorldIndex":1,"LevelIndex":4})"}}});
    Engine::LogCapture log;
    int loadedEvents = 0;
    SaveController::OnSaveLoaded.Add([&] { ++loadedEvents; });
    SaveController::Initialise(false, true, 0.0f);
    EXPECT_TRUE(log.Contains("[Save Controller]: Created clear save!"));
    EXPECT_EQ(loadedEvents, 0);
    EXPECT_EQ(SaveController::GetSaveObject<LevelSave>("level")->LevelIndex, 0);
}

TEST_F(SaveControllerTest, RecordsSurviveARestartAndEveryRequestReturnsTheSameLiveObject) {
    SaveController::Initialise(false, false, 0.0f);
    CoinSave* coins = SaveController::GetSaveObject<CoinSave>("currency:0");
    // A record can be asked for by name or by the hash of that name, and both lead to the same
    // slot.
    CoinSave* sameCoins = SaveController::GetSaveObject<CoinSave>(SaveNameHash::Of("currency:0"));
    ASSERT_EQ(coins, sameCoins);
    sameCoins->amount = 250;  // a change through the second reference
    LevelSave* level = SaveController::GetSaveObject<LevelSave>(LevelSave::UniqueName);
    level->WorldIndex = 1;
    level->LevelIndex = 7;
    SaveController::Save(true);

    Restart();
    EXPECT_EQ(SaveController::GetSaveObject<CoinSave>("currency:0")->amount, 250);
    EXPECT_EQ(SaveController::GetSaveObject<LevelSave>("level")->WorldIndex, 1);
    EXPECT_EQ(SaveController::GetSaveObject<LevelSave>("level")->LevelIndex, 7);

    // Slots in first-request order, each record's fields as compact JSON in declaration order.
    const nlohmann::json file = FileJson();
    // Three requests were made before the save, but two of them named the same record, so there
    // are two slots.
    ASSERT_EQ(file["saveObjects"].size(), 2u);
    // The hashes are spelled out instead of computed with SaveNameHash. Stored files are keyed by
    // these numbers, and a changed hash function would still pass a plain round trip while no
    // longer finding the records in existing files.
    EXPECT_EQ(file["saveObjects"][0]["hash"], -1172237503);
    EXPECT_EQ(file["saveObjects"][0]["json"], R"({"amount":250})");
    EXPECT_EQ(file["saveObjects"][1]["hash"], 1594891052);
    // LastCompletedLevelCoinBalance was not set above; a record is written with its untouched
    // fields too.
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
    // Nothing is requested in this run, so both slots, the level included, have to pass through as
    // stored text.
    SaveController::Save(true);  // a second run that touches nothing

    const nlohmann::json file = FileJson();
    ASSERT_EQ(file["saveObjects"].size(), 2u);
    EXPECT_EQ(file["saveObjects"][0]["hash"], 123456);
    // Compared as text on purpose: decoding and encoding again would drop the spaces, and a
    // CoinSave would lose "bonus" as well.
    EXPECT_EQ(file["saveObjects"][0]["json"], oldText);
    // The level was requested in the first run, so it was encoded anew and gained the field that
    // its old text lacked.
    EXPECT_EQ(file["saveObjects"][1]["json"], R"({"WorldIndex":0,"LevelIndex":3,"LastCompletedLevelCoinBalance":0})");
}

TEST_F(SaveControllerTest, ANotedChangeIsWrittenOnceByTheNextUnforcedSave) {
    SaveController::Initialise(false, false, 0.0f);
    SaveController::GetSaveObject<CoinSave>("currency:0")->amount = 10;
    Engine::LogCapture log;

    // Assigning a field notes nothing by itself. The first unforced save uses up this note and the
    // second finds none, which makes one write and one log line.
    SaveController::MarkAsSaveIsRequired();
    EXPECT_TRUE(SaveController::IsSaveRequired());
    SaveController::Save(false);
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
    // Slower than the loop below, so new requests arrive while a write is still sleeping.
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
    EXPECT_GE(probe->writes, 1);
    // Requests that arrive during a write may be merged into a later one, so the exact number
    // depends on timing. Only the bounds and the final state are fixed.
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
    coins->amount = 2;  // while the write is still sleeping
    SaveController::WaitForPendingSave();
    // A writer that encoded the live record after its 30 ms sleep would have found 2. No save was
    // requested after that change, so the file keeps 1.
    EXPECT_EQ(FileJson()["saveObjects"][0]["json"], R"({"amount":1})");
}

TEST_F(SaveControllerTest, AFailedWriteKeepsThePreviousFileAndIsRetriedByTheNextSave) {
    for (const bool threaded : {true, false}) {
        SCOPED_TRACE(threaded ? "background writer" : "direct write");
        // Chosen before Initialise, so that the whole run uses one way of writing. StartRun has
        // just made a new probe, so this does not carry over from the pass before.
        StartRun().threads = threaded;
        SaveController::Initialise(false, false, 0.0f);
        CoinSave* coins = SaveController::GetSaveObject<CoinSave>("currency:0");
        coins->amount = 100;
        SaveController::Save(true);
        SaveController::WaitForPendingSave();

        probe->fail = true;
        coins->amount = 200;
        Engine::LogCapture log;
        SaveController::Save(true);
        SaveController::WaitForPendingSave();
        EXPECT_TRUE(log.ContainsSubstring("Could not write the save file (disk full (simulated))"));
        // The failed state of 200 lives only in memory; the disk still has the last complete
        // write.
        EXPECT_EQ(FileJson()["saveObjects"][0]["json"], R"({"amount":100})");

        probe->fail = false;
        SaveController::Save(false);  // nothing new noted, but the last write failed
        SaveController::WaitForPendingSave();
        EXPECT_EQ(FileJson()["saveObjects"][0]["json"], R"({"amount":200})");
        // Remembered instead of spelled out, because what matters is that the next unforced save
        // adds no attempt.
        const int writes = probe->writes;
        SaveController::Save(false);  // now nothing is owed
        SaveController::WaitForPendingSave();
        EXPECT_EQ(probe->writes, writes);
        // Leaves no file and no good copy behind, so the second pass starts from an empty folder
        // as the first did.
        SaveController::DeleteSaveFile();
    }
}

namespace {

struct CorruptCase {
    const char* label;
    std::string bytes;
};

// The first two do not parse. The other three are valid JSON of the wrong shape, so a successful
// parse alone must not count as a good file.
const CorruptCase CorruptFiles[] = {
    {"truncated JSON", R"({"buildId":"","saveObjects":[{"hash":1594891052,"json":"{\"Wor)"},
    {"empty file", ""},
    {"not an object", "[1,2,3]"},
    {"record list of the wrong type", R"({"saveObjects":"none"})"},
    {"record list as an object", R"({"saveObjects":{"hash":1594891052,"json":"{}"}})"},
};

}  // namespace

TEST_F(SaveControllerTest, ACorruptFileIsKeptAsideWithATimeStampAndTheGameStartsFresh) {
    for (const CorruptCase& c : CorruptFiles) {
        SCOPED_TRACE(c.label);
        StartRun();
        // The prefix also matches save.bak and the files kept aside by the case before. A leftover
        // copy would be loaded instead of a fresh save, and a leftover aside file would break the
        // count of one below.
        for (const std::string& name : folder.FilesStartingWith("save")) std::filesystem::remove(folder / name);
        folder.Write("save", c.bytes);
        // Set up before Initialise, because the file is decoded and its problems are logged there.
        Engine::LogCapture log;
        SaveController::Initialise(false, false, 0.0f);

        EXPECT_TRUE(SaveController::IsSaveLoaded());
        EXPECT_EQ(SaveController::GetSaveObject<LevelSave>("level")->LevelIndex, 0);
        EXPECT_TRUE(log.ContainsSubstring("cannot be decoded"));
        EXPECT_TRUE(log.ContainsSubstring("it is kept aside as"));
        EXPECT_TRUE(log.Contains("[Save Controller]: No good copy of the save exists; starting a fresh save"));
        EXPECT_EQ(SaveController::PendingLoadNotice(), SaveLoadIncident::ProgressReset);
        const std::vector<std::string> aside = folder.FilesStartingWith("save.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(std::regex_match(aside[0], std::regex(R"(save\.corrupt-\d{8}-\d{6})"))) << aside[0];
        EXPECT_EQ(folder.Read(aside[0]), c.bytes);
        // The broken file is moved, not copied: its bytes live on under the new name, and `save`
        // does not exist again until the next write.
        EXPECT_FALSE(std::filesystem::exists(folder / "save"));
    }
}

TEST_F(SaveControllerTest, ACorruptFileFallsBackToTheFileThatTheLastWriteReplaced) {
    // One session, three writes, no restart in between: the copy follows every write.
    SaveController::Initialise(false, false, 0.0f);
    LevelSave* level = SaveController::GetSaveObject<LevelSave>("level");
    for (const int index : {4, 5, 6}) {
        level->LevelIndex = index;
        SaveController::Save(true);
        // Waiting each time keeps the three writes apart. If requests were merged, the copy could
        // hold another level than 5.
        SaveController::WaitForPendingSave();
    }
    folder.Write("save", "\x01\x02garbage");

    Engine::LogCapture log;
    Restart();
    // After the third write `save` held 6 and save.bak held 5, the file which that write replaced.
    // The garbage destroyed the 6, so 5 is the newest state left.
    EXPECT_EQ(SaveController::GetSaveObject<LevelSave>("level")->LevelIndex, 5);
    EXPECT_TRUE(log.ContainsSubstring("Starting from the last good copy of the save"));
    EXPECT_EQ(folder.FilesStartingWith("save.corrupt-").size(), 1u);
    EXPECT_EQ(SaveController::PendingLoadNotice(), SaveLoadIncident::RestoredFromBackup);
}

TEST_F(SaveControllerTest, TheFirstWriteOfADataFolderIsItsOwnGoodCopy) {
    SaveController::Initialise(false, false, 0.0f);
    SaveController::GetSaveObject<CoinSave>("currency:0")->amount = 70;
    SaveController::Save(true);
    SaveController::WaitForPendingSave();
    // There was no older file to keep, so the first write provides both. Otherwise damage before a
    // second write would lose everything.
    EXPECT_EQ(folder.Read("save.bak"), folder.Read("save"));
    folder.Write("save", "{\"saveObjects\":[");

    Restart();
    EXPECT_EQ(SaveController::GetSaveObject<CoinSave>("currency:0")->amount, 70);
}

TEST_F(SaveControllerTest, ADamagedFileIsNeverTakenAsTheGoodCopy) {
    SaveController::Initialise(false, false, 0.0f);
    CoinSave* coins = SaveController::GetSaveObject<CoinSave>("currency:0");
    coins->amount = 1;
    SaveController::Save(true);
    SaveController::WaitForPendingSave();
    // The state with amount 1. It has to outlast both passes of the loop, since neither pass
    // leaves an undamaged file for a write to replace.
    const std::string good = folder.Read("save");
    // Damaged behind the game's back (a malformed slot counts as damage too), then written over.
    for (const std::string& damaged : {std::string("garbage"), std::string(R"({"saveObjects":[{"json":"{}"}]})")}) {
        SCOPED_TRACE(damaged);
        folder.Write("save", damaged);
        coins->amount += 1;
        SaveController::Save(true);
        SaveController::WaitForPendingSave();
        // In the first pass a write of amount 2 replaces the garbage, and in the second a write of
        // 3 replaces the broken slot. Taking the replaced file as the copy unchecked would
        // overwrite the only good state with damage.
        EXPECT_EQ(folder.Read("save.bak"), good);
    }
}

TEST_F(SaveControllerTest, AMissingFileWithAGoodCopyStartsFromTheCopy) {
    // A run that kept a broken file aside and ended before it wrote again leaves only the copy.
    SaveController::Initialise(false, false, 0.0f);
    SaveController::GetSaveObject<LevelSave>("level")->LevelIndex = 3;
    SaveController::Save(true);
    SaveController::WaitForPendingSave();
    // The first write made its own good copy, so level 3 is still in save.bak.
    std::filesystem::remove(folder / "save");

    Engine::LogCapture log;
    Restart();
    EXPECT_EQ(SaveController::GetSaveObject<LevelSave>("level")->LevelIndex, 3);
    EXPECT_TRUE(log.ContainsSubstring("is missing but its last good copy exists"));
    // The player is told even though the copy holds the same values, because a copy may be older
    // than the file that is gone.
    EXPECT_EQ(SaveController::PendingLoadNotice(), SaveLoadIncident::RestoredFromBackup);
}

namespace {

struct MalformedSlotCase {
    const char* label;
    nlohmann::json slot;
};

// Each slot carries an amount of 9 for the coin record, so a 9 read later would mean that a broken
// slot was used after all. The hash of 5'000'000'000 is above the 32-bit maximum of 2147483647;
// cut down to 32 bits it would become 705032704 and pass as the key of some other record.
const MalformedSlotCase MalformedSlots[] = {
    {"no hash", {{"json", R"({"amount":9})"}}},
    {"hash as text", {{"hash", "-1172237503"}, {"json", R"({"amount":9})"}}},
    {"hash beyond 32 bits", {{"hash", 5'000'000'000LL}, {"json", R"({"amount":9})"}}},
    {"json as an object", {{"hash", -1172237503}, {"json", {{"amount", 9}}}}},
    {"not an object", nlohmann::json::array({-1172237503, R"({"amount":9})"})},
};

}  // namespace

TEST_F(SaveControllerTest, AMalformedRecordSlotRejectsOnlyThatRecordAndKeepsItsRawText) {
    for (const MalformedSlotCase& c : MalformedSlots) {
        SCOPED_TRACE(c.label);
        StartRun();
        for (const std::string& name : folder.FilesStartingWith("save")) std::filesystem::remove(folder / name);
        // The broken slot stands between two good ones, so decoding has to go on after it. Counted
        // from 0 it is slot 1, the number in the log line.
        WriteSaveFile({{{"hash", SaveNameHash::Of("level")}, {"json", R"({"WorldIndex":1,"LevelIndex":6})"}},
                       c.slot,
                       {{"hash", 777}, {"json", R"({"kept":true})"}}});
        Engine::LogCapture log;
        SaveController::Initialise(false, false, 0.0f);

        // Every good record loads; the broken one starts from its defaults.
        EXPECT_EQ(SaveController::GetSaveObject<LevelSave>("level")->WorldIndex, 1);
        EXPECT_EQ(SaveController::GetSaveObject<LevelSave>("level")->LevelIndex, 6);
        EXPECT_EQ(SaveController::GetSaveObject<CoinSave>("currency:0")->amount, 0);
        EXPECT_TRUE(log.ContainsSubstring("Record slot 1 of the save file is malformed"));
        // The file as a whole was usable, so it is not moved aside; only the one slot is.
        EXPECT_TRUE(folder.FilesStartingWith("save.corrupt-").empty());
        // No good copy held the record: the player is told that progress was reset.
        EXPECT_EQ(SaveController::PendingLoadNotice(), SaveLoadIncident::ProgressReset);

        SaveController::Save(true);
        Restart();
        SaveController::Save(true);  // the raw text survives later saves
        const nlohmann::json file = FileJson();
        // Still one entry after a second run and another save: reading a kept record back must not
        // add it again.
        ASSERT_EQ(file["keptAsideRecords"].size(), 1u);
        // The whole slot is kept as a string, not just its "json" part, so that it can be stored
        // whatever its shape. Parsing it compares the values and ignores spacing.
        EXPECT_EQ(nlohmann::json::parse(file["keptAsideRecords"][0]["json"].get<std::string>()), c.slot);
        EXPECT_NE(file["keptAsideRecords"][0]["reason"].get<std::string>().find("malformed record slot"), std::string::npos);
        const auto& slots = file["saveObjects"];
        // Record 777 was not requested in either run and must still be among the ordinary slots.
        EXPECT_TRUE(std::any_of(slots.begin(), slots.end(), [](const nlohmann::json& s) { return s["hash"] == 777; }));
    }
}

TEST_F(SaveControllerTest, ARecordLostToAMalformedSlotIsTakenFromTheGoodCopy) {
    SaveController::Initialise(false, false, 0.0f);
    SaveController::GetSaveObject<CoinSave>("currency:0")->amount = 300;
    SaveController::GetSaveObject<LevelSave>("level")->LevelIndex = 2;
    SaveController::Save(true);
    // Coins are 300 in both saved states while the level goes from 2 to 3. With the first state as
    // the good copy, a level of 3 after the restart shows that the newest file was not replaced as
    // a whole.
    SaveController::GetSaveObject<LevelSave>("level")->LevelIndex = 3;
    SaveController::Save(true);
    SaveController::WaitForPendingSave();
    // The coin slot of the newest file loses its hash.
    nlohmann::json file = FileJson();
    // The slot still has its amount but no longer says which record it belongs to. The copy has
    // the same record with its hash, so it can be found there.
    file["saveObjects"][0].erase("hash");
    folder.Write("save", file.dump());

    Engine::LogCapture log;
    Restart();
    EXPECT_EQ(SaveController::GetSaveObject<CoinSave>("currency:0")->amount, 300);
    EXPECT_EQ(SaveController::GetSaveObject<LevelSave>("level")->LevelIndex, 3);  // the newest file's own record
    EXPECT_TRUE(log.ContainsSubstring("Record hash -1172237503 is taken from the last good copy"));
    EXPECT_EQ(SaveController::PendingLoadNotice(), SaveLoadIncident::RestoredFromBackup);
}

TEST_F(SaveControllerTest, RootFieldsOfTheWrongTypeAreResetAndTheRecordsLoad) {
    // The four plain root fields have the wrong type, but the record list is sound. That list
    // decides here: a list of the wrong type makes the file corrupt, as in CorruptFiles, while a
    // bad plain field is only reset.
    folder.Write("save", nlohmann::json{{"buildId", 5},
                                        {"levelId", "x"},
                                        {"gameTime", "long"},
                                        {"lastExitTime", 12},
                                        {"saveObjects", {{{"hash", SaveNameHash::Of("level")}, {"json", R"({"LevelIndex":8})"}}}}}
                             .dump());
    Engine::LogCapture log;
    SaveController::Initialise(false, false, 0.0f);
    EXPECT_EQ(SaveController::GetSaveObject<LevelSave>("level")->LevelIndex, 8);
    EXPECT_EQ(SaveController::LevelId(), 0);
    EXPECT_FLOAT_EQ(SaveController::GameTime(), 0.0f);
    // The log line quotes the value found as JSON, which is why the text has quotation marks
    // around it.
    EXPECT_TRUE(log.ContainsSubstring("'gameTime' should be a number but holds \"long\"; it is reset"));
    EXPECT_TRUE(folder.FilesStartingWith("save.corrupt-").empty());
    EXPECT_EQ(SaveController::PendingLoadNotice(), SaveLoadIncident::None);  // no progress was lost
}

TEST_F(SaveControllerTest, TopLevelFieldsOfALaterVersionAreKeptThroughEveryWrite) {
    // An object, a number and an array with a null, so nested and mixed values have to survive
    // too. ordered_json keeps the keys in the order given; plain json would sort them and hide a
    // change of order.
    const nlohmann::ordered_json future = {{"cloudSync", {{"token", "abc"}, {"at", 17}}}, {"season", 3},
                                           {"notes", nlohmann::ordered_json::array({"a", 1, nullptr})}};
    nlohmann::ordered_json file = {{"buildId", ""}, {"levelId", 0}, {"saveObjects", nlohmann::ordered_json::array()}};
    for (const auto& [key, value] : future.items()) file[key] = value;
    folder.Write("save", file.dump());

    SaveController::Initialise(false, false, 0.0f);
    SaveController::GetSaveObject<LevelSave>("level")->LevelIndex = 1;
    SaveController::Save(true);
    Restart();
    // The second run reads what the first one wrote, so the fields also have to survive being
    // loaded from the controller's own output.
    SaveController::Save(true);

    SaveController::WaitForPendingSave();
    const auto written = nlohmann::ordered_json::parse(folder.Read("save"));
    nlohmann::ordered_json kept = nlohmann::ordered_json::object();
    // Goes through the written file in its own order and picks out the later version's fields, so
    // the comparison below covers their order as well as their values.
    for (const auto& [key, value] : written.items()) {
        if (future.contains(key)) kept[key] = value;
    }
    EXPECT_EQ(kept, future);  // same values, same order
    EXPECT_EQ(written["saveObjects"].size(), 1u);
}

TEST_F(SaveControllerTest, TheLoadNoticeIsOwedUntilShownAndThenNeverAgain) {
    SaveController::Initialise(false, false, 0.0f);
    SaveController::GetSaveObject<CoinSave>("currency:0")->amount = 5;
    SaveController::Save(true);
    SaveController::WaitForPendingSave();
    folder.Write("save", "not json");

    Restart();
    EXPECT_EQ(SaveController::PendingLoadNotice(), SaveLoadIncident::RestoredFromBackup);
    // The repaired save is owed to the disk at once (the end of the first frame in the game).
    EXPECT_TRUE(SaveController::IsSaveRequired());
    // Not forced: it writes because the repair itself counts as a change. The notice goes to the
    // disk along with the records.
    SaveController::Save(false);
    Restart();  // a run that ended before the menu showed it
    // The file now loads without damage, so the notice can only come from the save itself.
    EXPECT_EQ(SaveController::PendingLoadNotice(), SaveLoadIncident::RestoredFromBackup);
    EXPECT_EQ(SaveController::GetSaveObject<CoinSave>("currency:0")->amount, 5);

    SaveController::MarkLoadNoticeShown();
    EXPECT_EQ(SaveController::PendingLoadNotice(), SaveLoadIncident::None);
    // Showing the notice is a change that has to be written as well, or the next start would show
    // it again.
    EXPECT_TRUE(SaveController::IsSaveRequired());
    SaveController::Save(false);
    Restart();
    EXPECT_EQ(SaveController::PendingLoadNotice(), SaveLoadIncident::None);
    // An undamaged load with no notice left owes nothing to the disk.
    EXPECT_FALSE(SaveController::IsSaveRequired());
}

TEST_F(SaveControllerTest, ChangesNotedDuringAFrameAreWrittenOnceAtTheEndOfThatFrame) {
    Engine::Runtime runtime;
    SaveController::Initialise(false, false, -1.0f);
    CoinSave* coins = SaveController::GetSaveObject<CoinSave>("currency:0");
    LevelSave* level = SaveController::GetSaveObject<LevelSave>("level");
    runtime.RunFrames(3);
    SaveController::WaitForPendingSave();
    EXPECT_EQ(probe->writes, 0);  // nothing noted, nothing written

    // A purchase: the wallet and the record it bought change in the same frame.
    runtime.Timers().After(0.0f, Engine::TimeBase::Real, [&] {
        // The timer has no delay, so this runs inside the next frame. The two MarkChanged calls
        // and the direct note all fall into that frame and share the one write at its end.
        coins->amount = 40;
        coins->MarkChanged();
        level->LevelIndex = 2;
        level->MarkChanged();
        SaveController::MarkAsSaveIsRequired();
    });
    runtime.Frame(1.0f / 60.0f);
    SaveController::WaitForPendingSave();
    EXPECT_EQ(probe->writes, 1);
    EXPECT_FALSE(SaveController::IsSaveRequired());
    const nlohmann::json file = FileJson();
    EXPECT_EQ(file["saveObjects"][0]["json"], R"({"amount":40})");
    EXPECT_EQ(file["saveObjects"][1]["json"], R"({"WorldIndex":0,"LevelIndex":2,"LastCompletedLevelCoinBalance":0})");

    // The note was used up by the write, so further frames must not write again.
    runtime.RunFrames(5);
    SaveController::WaitForPendingSave();
    EXPECT_EQ(probe->writes, 1);

    // Also when time stands still (the buff choice page sets the time scale to 0).
    runtime.SetTimeScale(0.0f);
    coins->amount = 41;
    // MarkChanged on the record is enough to owe a write; MarkAsSaveIsRequired is not called this
    // time.
    coins->MarkChanged();
    runtime.Frame(1.0f / 60.0f);
    SaveController::WaitForPendingSave();
    EXPECT_EQ(probe->writes, 2);
    EXPECT_EQ(FileJson()["saveObjects"][0]["json"], R"({"amount":41})");
}

TEST_F(SaveControllerTest, ARecordWhoseTextFailsToDecodeStartsFromDefaultsAndItsTextIsKeptInTheSave) {
    // Valid JSON with one field of the wrong type. LevelIndex 3 could be read on its own, yet the
    // record has to start with 0 in both fields and not half loaded.
    const std::string badText = R"({"WorldIndex":"two","LevelIndex":3})";
    WriteSaveFile({{{"hash", SaveNameHash::Of("level")}, {"json", badText}}});
    SaveController::Initialise(false, false, 0.0f);
    // Capture can start after Initialise because a record's text is decoded when it is first
    // requested, not when the file is loaded.
    Engine::LogCapture log;
    LevelSave* level = SaveController::GetSaveObject<LevelSave>("level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->WorldIndex, 0);
    EXPECT_EQ(level->LevelIndex, 0);
    EXPECT_TRUE(log.ContainsSubstring("Record 'level' (hash 1594891052) could not be decoded"));

    SaveController::Save(true);
    Restart();
    const nlohmann::json file = FileJson();
    ASSERT_EQ(file["keptAsideRecords"].size(), 1u);
    // A slot in the file has only a hash; the name is known here because the record was asked for
    // by name.
    EXPECT_EQ(file["keptAsideRecords"][0]["name"], "level");
    EXPECT_EQ(file["keptAsideRecords"][0]["json"], badText);
    SaveController::Save(true);  // the kept text stays through later saves
    EXPECT_EQ(FileJson()["keptAsideRecords"][0]["json"], badText);
}

TEST_F(SaveControllerTest, ARecordAskedForAsAnotherTypeIsRefused) {
    SaveController::Initialise(false, false, 0.0f);
    ASSERT_NE(SaveController::GetSaveObject<LevelSave>("level"), nullptr);
    Engine::LogCapture log;
    // A live LevelSave already stands under this name. Handing it out as a CoinSave would let the
    // caller use one object as two unrelated types, so the answer is null.
    EXPECT_EQ(SaveController::GetSaveObject<CoinSave>("level"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("was requested as another record type"));
}

TEST_F(SaveControllerTest, PlayTimeGrowsByTheClockBetweenFlushesAndTheRootFieldsRoundTrip) {
    SaveController::Initialise(false, false, 2.0f);
    // The clock started at 2.0, so the save at 10.0 adds 8.0. The next one at 11.5 adds only the
    // 1.5 since that flush, giving 9.5; counting from the start again would give 17.5.
    SaveController::UpdateTime(10.0f);
    const auto before = std::chrono::system_clock::now();
    SaveController::Save(true);
    EXPECT_FLOAT_EQ(SaveController::GameTime(), 8.0f);
    SaveController::UpdateTime(11.5f);
    SaveController::Save(true);
    EXPECT_FLOAT_EQ(SaveController::GameTime(), 9.5f);

    Restart();
    // The new run's clock starts at 0 while the stored play time stays at 9.5, so the total does
    // not depend on where the clock begins.
    EXPECT_FLOAT_EQ(SaveController::GameTime(), 9.5f);
    EXPECT_EQ(SaveController::LevelId(), 0);
    const auto exitTime = SaveController::LastExitTime();
    // The stored time has whole seconds, so a save at 11.7 seconds past the minute reads back as
    // 11. Without rounding `before` down, the test could fail on the lost fraction.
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
    // The copy has record objects of its own, so changing them leaves the controller's live record
    // at 7.
    EXPECT_NE(copiedCoins, SaveController::GetSaveObject<CoinSave>("currency:0"));
    copiedCoins->amount = 40;
    SaveController::SaveCustom(*copy);
    copy.reset();  // the write holds its own snapshot

    // Ending the run must let the custom write finish and must not write the live record, still at
    // 7, over it.
    Restart();
    EXPECT_EQ(SaveController::GetSaveObject<CoinSave>("currency:0")->amount, 40);
}

TEST_F(SaveControllerTest, ThePeriodicSaveRetriesAFailedWriteEvery30GameSeconds) {
    Engine::Runtime runtime;
    // The first argument turns the periodic save on; the other tests leave it off.
    SaveController::Initialise(true, false, -1.0f);
    probe->fail = true;
    SaveController::GetSaveObject<CoinSave>("currency:0")->amount = 3;
    SaveController::MarkAsSaveIsRequired();
    runtime.Frame(1.0f / 60.0f);  // the at-once write fails
    SaveController::WaitForPendingSave();
    // The attempt failed but still counts, and the state stays owed.
    EXPECT_EQ(probe->writes, 1);
    probe->fail = false;

    runtime.RunGameSeconds(28.0f);
    SaveController::WaitForPendingSave();
    // 28 seconds and the first frame fall short of the 30 second period. A failed write is
    // therefore not tried again in each frame, but waits for the timer.
    EXPECT_EQ(probe->writes, 1);
    runtime.RunGameSeconds(2.0f);
    SaveController::WaitForPendingSave();
    EXPECT_EQ(probe->writes, 2);
    EXPECT_EQ(FileJson()["saveObjects"][0]["json"], R"({"amount":3})");
    // A full further period passes, so the timer comes round again and has to find nothing to
    // write.
    runtime.RunGameSeconds(30.0f);  // nothing owed since
    SaveController::WaitForPendingSave();
    EXPECT_EQ(probe->writes, 2);

    SaveController::Reset();  // a new game scene: the old timer must not save again
    // Initialised without the periodic save and with a new probe counting from 0, so a later retry
    // could only come from the old run's timer.
    StartRun(true);
    probe->fail = true;
    // Fails on purpose so that a write is owed. With nothing owed, a leftover timer would have no
    // work and would go unnoticed.
    SaveController::Save(true);
    SaveController::WaitForPendingSave();
    probe->fail = false;
    runtime.RunGameSeconds(31.0f);
    SaveController::WaitForPendingSave();
    // One is the failed attempt itself; a surviving timer would have fired within the 31 seconds
    // and made it 2.
    EXPECT_EQ(probe->writes, 1);
}

TEST_F(SaveControllerTest, DeletingTheSaveFileRemovesItAndItsGoodCopy) {
    SaveController::Initialise(false, false, 0.0f);
    SaveController::Save(true);
    SaveController::WaitForPendingSave();  // the first write makes the good copy
    ASSERT_TRUE(std::filesystem::exists(folder / "save.bak"));
    SaveController::DeleteSaveFile();
    EXPECT_FALSE(std::filesystem::exists(folder / "save"));
    // The copy has to go too: a missing file with a good copy beside it is restored at the next
    // start, which would bring the deleted progress back.
    EXPECT_FALSE(std::filesystem::exists(folder / "save.bak"));
}
