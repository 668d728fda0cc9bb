/*
 * Checks the game's stored values against a real preferences file in a temporary folder. The
 * handles are static, so one set serves the whole process; the fixture binds them to a store
 * before a test and unbinds them after it. Tests write through a handle and inspect the raw key,
 * or plant a raw key and read through the handle, which pins both key names and encodings.
 * Reopening in the middle of a test stands for a relaunch: a new store object reads the same file.
 * The last test also involves the save controller, so teardown resets that as well.
 */
#include "game/persistence/GameData.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Preferences.h"
#include "game/persistence/DataResetBehaviour.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SubDataString.h"
#include "tests/game/persistence/TempDataFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Game::GameData;
using Kelvarin::Buffer::BufferType;
using Kelvarin::Buffer::PlayerBuffer;
using Kelvarin::LevelSystem::WuJinSaveData;
using PersistenceTest::TempDataFolder;

namespace {

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override { Reopen(); }
    void TearDown() override {
        GameData::Reset();
        Kelvarin::SaveController::Reset();
    }
    // The store as the next launch opens it.
    void Reopen() {
        // The handles let go of the store before it is destroyed on the next line; the other way
        // round they would refer to a dead object.
        GameData::Reset();
        prefs.reset();
        prefs = std::make_unique<Engine::Preferences>(folder / Engine::Preferences::FileName);
        GameData::Initialise(*prefs);
    }

    // Declared before the store, so it is destroyed after it: the folder still exists while the
    // store shuts down.
    TempDataFolder folder;
    std::unique_ptr<Engine::Preferences> prefs;
};

// One run with values that are easy to recognise in the stored text: time 75, round 2 and a single
// buffer, whose NoCountdown duration appears there as -1.
WuJinSaveData SampleRun() {
    return WuJinSaveData{75, 2, {PlayerBuffer{BufferType::GongSu, 0.2f, PlayerBuffer::NoCountdown}}};
}

}  // namespace

TEST_F(GameDataTest, AFreshInstallReadsEveryDefault) {
    EXPECT_EQ(GameData::wuJinBestTime.Value(), 0);
    EXPECT_EQ(GameData::firstOpenDayIndex.Value(), 0);
    EXPECT_EQ(GameData::firstOpenTime.Value(), 0);  // the default's text "0" parsed
    EXPECT_EQ(GameData::wuJinLevelSaveData.Value(), nullptr);
    EXPECT_FALSE(GameData::isOpenDebug.Value());
    EXPECT_FALSE(GameData::debugIsCloseAd.Value());
    EXPECT_FALSE(GameData::isSendCiLiuToFb.Value());
    // Reading a default leaves the store untouched, so a missing key can still be told from a
    // stored one.
    EXPECT_FALSE(prefs->HasKey("first_open_time"));
}

TEST_F(GameDataTest, ValuesAreStoredUnderTheirKeysAndSurviveARelaunch) {
    GameData::wuJinBestTime.SetValue(93);
    GameData::firstOpenDayIndex.SetValue(20400);
    GameData::firstOpenTime.SetValue(1'762'000'000'123);  // beyond 32 bits
    GameData::isSendCiLiuToFb.SetValue(true);
    GameData::wuJinLevelSaveData.SetValue(SampleRun());

    EXPECT_EQ(prefs->GetInt("wu_jin_best_time"), 93);
    EXPECT_EQ(prefs->GetInt("first_open_day_index"), 20400);
    // The 64-bit value is kept as decimal text, while the int and bool handles use preference
    // integers.
    EXPECT_EQ(prefs->GetString("first_open_time"), "1762000000123");
    EXPECT_EQ(prefs->GetInt("is_send_ci_liu_to_fb"), 1);
    // Pins the exact format: compact, fields in this order, the enum as its number, and 0.2f
    // written as 0.2 without the digits a widening to double would add.
    EXPECT_EQ(prefs->GetString("wujin_level_save_data"),
              R"({"time":75,"round":2,"buffers":[{"bufferType":4,"value":0.2,"duration":-1}]})");

    Reopen();
    EXPECT_EQ(GameData::wuJinBestTime.Value(), 93);
    EXPECT_EQ(GameData::firstOpenTime.Value(), 1'762'000'000'123);
    EXPECT_TRUE(GameData::isSendCiLiuToFb.Value());
    const WuJinSaveData* run = GameData::wuJinLevelSaveData.Value();
    // Stops the test here on null, because the lines below dereference the pointer.
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->time, 75);
    EXPECT_EQ(run->round, 2);
    ASSERT_EQ(run->buffers.size(), 1u);
    EXPECT_EQ(run->buffers[0].bufferType, BufferType::GongSu);
    EXPECT_FLOAT_EQ(run->buffers[0].value, 0.2f);
    EXPECT_EQ(run->buffers[0].duration, -1);
}

// A stored integer is compared with 1, not tested for being non-zero, so 2 and -1 both read false.
// Writes produce just 1 or 0.
TEST_F(GameDataTest, ABoolIsTrueOnlyForAStoredOne) {
    struct Case {
        int stored;
        bool expected;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        prefs->SetInt("debug_is_open_debug", c.stored);
        EXPECT_EQ(GameData::isOpenDebug.Value(), c.expected) << "stored " << c.stored;
    }
    GameData::debugIsCloseAd.SetValue(true);
    // The fallback -5 separates a stored 0 from a missing key. The key text differs from the
    // handle's name, and it is the text that finds values already on disk.
    EXPECT_EQ(prefs->GetInt("debug_is_close_debug", -5), 1);
    GameData::debugIsCloseAd.SetValue(false);
    EXPECT_EQ(prefs->GetInt("debug_is_close_debug", -5), 0);

    // Handles built on the spot reach the same store without being given it. A SubDataString built
    // with a bool default takes and stores bools as integers too.
    SubDataBool defaultTrue("test_default_true", true);
    SubDataString stringNamedBool("test_string_bool", false);
    EXPECT_TRUE(defaultTrue.Value());
    stringNamedBool.SetValue(true);
    EXPECT_EQ(prefs->GetInt("test_string_bool"), 1);
    EXPECT_TRUE(stringNamedBool.Value());
}

TEST_F(GameDataTest, EverySetReadsThroughAndAnnouncesTheNewValue) {
    std::vector<int> ints;
    std::vector<std::int64_t> longs;
    std::vector<bool> bools;
    // The listeners capture local vectors by reference, so they must be gone before anything sets
    // these values after the test body ends; the reset in teardown sees to that.
    GameData::wuJinBestTime.onChange.Add([&](int v) { ints.push_back(v); });
    GameData::firstOpenTime.onChange.Add([&](std::int64_t v) { longs.push_back(v); });
    GameData::isOpenDebug.onChange.Add([&](bool v) { bools.push_back(v); });

    GameData::wuJinBestTime.SetValue(5);
    prefs->SetInt("wu_jin_best_time", 8);  // behind the handle's back: plain handles read through
    EXPECT_EQ(GameData::wuJinBestTime.Value(), 8);
    GameData::firstOpenTime.SetValue(-3);
    GameData::isOpenDebug.SetValue(true);

    // The 8 written straight into the store raised no event; only a set through the handle
    // announces a value.
    EXPECT_EQ(ints, std::vector<int>{5});
    EXPECT_EQ(longs, std::vector<std::int64_t>{-3});
    EXPECT_EQ(bools, std::vector<bool>{true});

    GameData::Reset();  // listeners do not leak into the next game
    Reopen();
    GameData::wuJinBestTime.SetValue(6);
    EXPECT_EQ(ints, std::vector<int>{5});
}

TEST_F(GameDataTest, ALongTextThatIsNotANumberReadsTheDefaultWithALogLine) {
    // A trailing letter, no digits, a leading space, and a number above the 64-bit maximum of
    // 9223372036854775807: the whole text must parse, or the default is used.
    for (const char* bad : {"12x", "", " 7", "99999999999999999999"}) {
        prefs->SetString("first_open_time", bad);
        // A new capture for each text, so a log line from an earlier case cannot satisfy the
        // check.
        Engine::LogCapture log;
        EXPECT_EQ(GameData::firstOpenTime.Value(), 0) << "'" << bad << "'";
        EXPECT_TRUE(log.ContainsSubstring("'first_open_time' holds")) << "'" << bad << "'";
    }
}

TEST_F(GameDataTest, ClearingTheSavedRunDeletesTheKeyAndTheNextGetDecodesNothing) {
    GameData::wuJinLevelSaveData.SetValue(SampleRun());
    std::vector<const WuJinSaveData*> announced;
    GameData::wuJinLevelSaveData.onChange.Add([&](const WuJinSaveData* v) { announced.push_back(v); });

    GameData::wuJinLevelSaveData.SetValue(std::nullopt);
    EXPECT_FALSE(prefs->HasKey("wujin_level_save_data"));
    // Clearing is announced too, exactly once, with a null pointer; listeners have to expect null.
    EXPECT_EQ(announced, std::vector<const WuJinSaveData*>{nullptr});
    EXPECT_FALSE(GameData::wuJinLevelSaveData.HasCachedObject());
    EXPECT_EQ(GameData::wuJinLevelSaveData.Value(), nullptr);
    // Reading the absent value did not put an object in the cache either.
    EXPECT_FALSE(GameData::wuJinLevelSaveData.HasCachedObject());
}

TEST_F(GameDataTest, TheObjectHandleServesItsCacheUntilSetAndSaveStoresInPlaceChanges) {
    GameData::wuJinLevelSaveData.SetValue(SampleRun());
    WuJinSaveData* run = GameData::wuJinLevelSaveData.Value();
    ASSERT_NE(run, nullptr);

    // A text written behind the handle's back is not seen while the cache holds an object...
    prefs->SetString("wujin_level_save_data", R"({"time":1,"round":1,"buffers":[]})");
    EXPECT_EQ(GameData::wuJinLevelSaveData.Value()->time, 75);
    // ...but an emptied key always wins: the cache follows the default.
    prefs->DeleteKey("wujin_level_save_data");
    EXPECT_EQ(GameData::wuJinLevelSaveData.Value(), nullptr);

    GameData::wuJinLevelSaveData.SetValue(SampleRun());
    // The pointer is fetched again, because the emptied key and the new set have replaced the
    // object the first one pointed to.
    run = GameData::wuJinLevelSaveData.Value();
    run->round = 3;
    run->buffers.push_back({BufferType::WuDi, 3.0f, 3});
    // Changes made through the pointer bypass SetValue, so Save has to encode the cached object as
    // it now stands: round 3 and two buffers.
    GameData::wuJinLevelSaveData.Save();
    EXPECT_EQ(prefs->GetString("wujin_level_save_data"),
              R"({"time":75,"round":3,"buffers":[{"bufferType":4,"value":0.2,"duration":-1},)"
              R"({"bufferType":0,"value":3.0,"duration":3}]})");
}

TEST_F(GameDataTest, AStoredRunThatIsNotValidJsonForTheRecordReadsAbsentAndStaysInTheStore) {
    // Three ways to fail: text that is no JSON, a field of the wrong type, and fields that are
    // missing.
    for (const char* bad : {"{not json", R"({"time":"long","round":2,"buffers":[]})", R"({"time":5})"}) {
        // Drops what the previous case left behind, so the next read has to decode the newly
        // planted text.
        GameData::wuJinLevelSaveData.ClearCache();
        prefs->SetString("wujin_level_save_data", bad);
        Engine::LogCapture log;
        EXPECT_EQ(GameData::wuJinLevelSaveData.Value(), nullptr) << bad;
        EXPECT_EQ(GameData::wuJinLevelSaveData.Value(), nullptr) << bad;
        EXPECT_EQ(log.Lines().size(), 1u) << bad;  // reported once, not at every read
        EXPECT_TRUE(log.ContainsSubstring("'wujin_level_save_data' does not hold a valid value")) << bad;
        // The undecodable text is left as it was, not overwritten or deleted by the failed read.
        EXPECT_EQ(prefs->GetString("wujin_level_save_data"), bad);
    }
}

TEST_F(GameDataTest, WithoutAStoreEveryValueReadsItsDefaultAndTheGapIsReportedOnce) {
    // Unbinds the handles while the fixture's store stays alive, so the last check can show that
    // the set did not reach it.
    GameData::Reset();
    Engine::LogCapture log;
    GameData::wuJinBestTime.SetValue(50);
    EXPECT_EQ(GameData::wuJinBestTime.Value(), 0);
    EXPECT_FALSE(GameData::isOpenDebug.Value());
    EXPECT_EQ(GameData::wuJinLevelSaveData.Value(), nullptr);
    // One set and three reads went without a store, yet they share a single log line.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(prefs->HasKey("wu_jin_best_time"));
}

TEST_F(GameDataTest, TheDataResetDeletesEveryPreferenceAndTheSaveFileBeforeTheSaveLoads) {
    Kelvarin::SaveController::Reset();
    // Points the controller at the temporary folder, so the reset deletes the file planted here.
    Kelvarin::SaveController::UseDataFolder(folder.path);
    folder.Write("save", R"({"saveObjects":[]})");
    GameData::wuJinBestTime.SetValue(40);
    GameData::wuJinLevelSaveData.SetValue(SampleRun());
    prefs->SetFloat("settings_Volume", 0.5f);  // not a game-data key: goes too

    // The harmless pass runs first and must leave everything in place, since the clearing pass
    // relies on the same data.
    for (const bool isNeedClear : {false, true}) {
        Engine::Runtime runtime;
        Engine::GameObject& object = runtime.CreateObject("DebugReset");
        // Inactive while the component is added, so its wake-up does not run before isNeedClear
        // has been assigned.
        object.SetActive(false);
        object.AddComponent<Kelvarin::DataResetBehaviour>().isNeedClear = isNeedClear;
        object.SetActive(true);  // created in the scene: wakes with its data set
        EXPECT_EQ(std::filesystem::exists(folder / "save"), !isNeedClear);
        EXPECT_EQ(prefs->HasKey("settings_Volume"), !isNeedClear);
        // The handles must agree with the emptied store at once, including the object handle,
        // which held a cached run.
        EXPECT_EQ(GameData::wuJinBestTime.Value(), isNeedClear ? 0 : 40);
        EXPECT_EQ(GameData::wuJinLevelSaveData.Value() == nullptr, isNeedClear);
    }
}
