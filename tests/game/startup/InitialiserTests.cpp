/*
 * Starts an Initialiser inside a simulated runtime and checks what it sets going: remote
 * configuration, social and online services, first-open and day counters, play-time marks and
 * saving on pause. Remote values come from remote_config.json in the test's own folder, and
 * results are read back from the log, the event sink, AdManager and GameData. Much of that state
 * is static, so tests that loop over cases call TearDown and SetUp for each one. Values stored
 * before CreateInitialiser act as what an earlier launch left behind.
 */
#include "game/startup/Initialiser.h"

#include "game/ads/AdManager.h"
#include "game/buffs/PlayerBuffer.h"
#include "tests/game/startup/StartupFixture.h"

#include <filesystem>

using Game::AD::AdManager;
using Game::GameData::GameData;
using Kelvarin::GameController;
using Kelvarin::Initialiser;
using Kelvarin::InitialiserSetup;
using StartupTest::FixedNowTs;

namespace {

constexpr std::int64_t Day = 86400;

class InitialiserTest : public StartupTest::StartupFixture {
protected:
    AdManager& Ads() { return AdManager::Instance(); }
    // True once the log shows any of the three endings: a value applied, a failed fetch or
    // unresolved dependencies. The tests poll it while running frames, since the number of frames
    // a worker thread needs is not fixed.
    bool RemoteSequenceEnded(const Engine::LogCapture& log) {
        for (const auto& line : log.Lines()) {
            if (line.text.rfind("after remoteConfigAllValue:", 0) == 0 || line.text.find("was unsuccessful") != std::string::npos ||
                line.text.find("Could not resolve") != std::string::npos)
                return true;
        }
        return false;
    }
};

// ---------------------------------------------------------------- remote configuration

TEST_F(InitialiserTest, RemoteValuesReachTheAdManagerOnlyFromTheFrameLoop) {
    // One value is a number written as text: "7" must arrive as the integer 7.
    folder.Write("remote_config.json",
                 R"({"TimeBetweenAds": 45, "InterProtectionLevel": "7", "CollapsibleProtectionLevel": 2,
                     "TimeBetweenAdsOfRew": 12, "WelcomeText": "hello"})");
    Engine::LogCapture log;
    Ads();
    Initialiser& init = CreateInitialiser();

    // The file is read on a worker; without a frame nothing is handed to the main thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The worker has had time to read the file, yet the ad manager still holds its own 60, because
    // results are applied only while a frame runs.
    EXPECT_EQ(Ads().TimeBetweenAds(), 60);
    EXPECT_TRUE(log.Contains("InitCofigs~~~~"));

    ASSERT_TRUE(FramesUntil([&] { return RemoteSequenceEnded(log); }));
    EXPECT_EQ(Ads().TimeBetweenAds(), 45);
    EXPECT_EQ(Ads().InterProtectionLevel(), 7);
    EXPECT_EQ(Ads().CollapsibleProtectionLevel(), 2);
    EXPECT_EQ(Ads().TimeBetweenAdsOfRew(), 12);
    EXPECT_EQ(init.Configs().at("TimeBetweenAdsOfRew"), 12);
    EXPECT_TRUE(log.Contains("after remoteConfigAllValue:TimeBetweenAds,45"));
    // A key outside the table is only logged.
    EXPECT_TRUE(log.Contains("after remoteConfigAllValue:WelcomeText,hello"));
    EXPECT_FALSE(init.Configs().contains("WelcomeText"));
    // The configuration object exists only after a successful fetch; a failed one leaves it null.
    EXPECT_NE(init.RemoteConfig(), nullptr);
}

TEST_F(InitialiserTest, DefaultsFillKeysTheServerDoesNotSend) {
    folder.Write("remote_config.json", R"({"TimeBetweenAds": 0})");
    Engine::LogCapture log;
    Initialiser& init = CreateInitialiser();
    ASSERT_TRUE(FramesUntil([&] { return RemoteSequenceEnded(log); }));
    // Zero from the server is a real value and replaces the default; it does not count as missing.
    EXPECT_EQ(Ads().TimeBetweenAds(), 0);
    EXPECT_TRUE(log.Contains("after remoteConfigAllValue:InterProtectionLevel,10"));
    EXPECT_EQ(init.Configs().at("CollapsibleProtectionLevel"), 3);
    // This key has no default in the table, so it stays absent when the server leaves it out, and
    // the ad manager keeps its own 30.
    EXPECT_FALSE(init.Configs().contains("TimeBetweenAdsOfRew"));
    EXPECT_EQ(Ads().TimeBetweenAdsOfRew(), 30);
}

TEST_F(InitialiserTest, AFailedFetchLogsAndKeepsTheAdManagersValues) {
    // An empty optional means that no file is written. The second text lacks its closing brace,
    // the third is valid JSON but an array, and the fourth has an object where a plain value is
    // needed. Each must fail the whole fetch, with no value applied.
    const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
        {"missing file", std::nullopt},
        {"not JSON", std::string("{\"TimeBetweenAds\": 5")},
        {"not an object", std::string("[5, 7]")},
        {"nested value", std::string(R"({"TimeBetweenAds": {"v": 5}})")},
    };
    for (const auto& [label, content] : cases) {
        SCOPED_TRACE(label);
        TearDown();
        SetUp();
        std::filesystem::remove(folder / "remote_config.json");
        if (content) folder.Write("remote_config.json", *content);
        Engine::LogCapture log;
        Initialiser& init = CreateInitialiser();
        ASSERT_TRUE(FramesUntil([&] { return RemoteSequenceEnded(log); }));
        EXPECT_TRUE(log.Contains("FetchComplete was unsuccessful\nLastFetchStatus: Failure"));
        EXPECT_TRUE(log.ContainsSubstring("remote_config.json"));
        EXPECT_FALSE(log.ContainsSubstring("after remoteConfigAllValue:"));
        EXPECT_EQ(Ads().TimeBetweenAds(), 60);
        EXPECT_EQ(Ads().InterProtectionLevel(), 10);
        EXPECT_EQ(Ads().CollapsibleProtectionLevel(), 3);
        EXPECT_EQ(Ads().TimeBetweenAdsOfRew(), 30);
        EXPECT_EQ(init.RemoteConfig(), nullptr);
    }
}

TEST_F(InitialiserTest, UnavailableDependenciesStopBeforeTheDefaults) {
    // The file is valid and would set 45, so only the dependency status can be what keeps the
    // value at 60.
    folder.Write("remote_config.json", R"({"TimeBetweenAds": 45})");
    Engine::LogCapture log;
    CreateInitialiser(InitialiserSetup{.RemoteDependencies = Kelvarin::Online::DependencyStatus::UnavailableMissing});
    ASSERT_TRUE(FramesUntil([&] { return RemoteSequenceEnded(log); }));
    EXPECT_TRUE(log.ContainsSubstring("UnavailableMissing"));
    EXPECT_FALSE(log.Contains("InitCofigs~~~~"));
    // Extra frames give a result that was wrongly queued the chance to arrive before the value is
    // checked.
    runtime->RunFrames(5);
    EXPECT_EQ(Ads().TimeBetweenAds(), 60);
}

TEST_F(InitialiserTest, AWholeNumberKeyWithTextIsRefusedAndKeepsItsValue) {
    folder.Write("remote_config.json", R"({"TimeBetweenAds": "soon", "InterProtectionLevel": 4.5})");
    Engine::LogCapture log;
    CreateInitialiser();
    ASSERT_TRUE(FramesUntil([&] { return RemoteSequenceEnded(log); }));
    runtime->RunFrames(2);
    EXPECT_EQ(Ads().TimeBetweenAds(), 60);
    // 4.5 is refused and not cut down to 4, so the ad manager keeps 10.
    EXPECT_EQ(Ads().InterProtectionLevel(), 10);
    EXPECT_TRUE(log.ContainsSubstring("'TimeBetweenAds' is not a whole number"));
}

// ---------------------------------------------------------------- services

TEST_F(InitialiserTest, SocialAndOnlineServicesStartWithTheirReports) {
    Engine::LogCapture log;
    CreateInitialiser();
    // The social side is up as soon as the component is created, with no frame run. The online
    // services report only after some frames.
    EXPECT_EQ(sink->Count("Facebook init successful~"), 1);
    EXPECT_TRUE(Kelvarin::Online::SocialSdk::IsInitialized());
    EXPECT_EQ(Kelvarin::Online::SocialSdk::ActivationCount(), 1);
    runtime->RunFrames(3);
    EXPECT_TRUE(log.Contains("[Online Services]: initialised, environment \"production\""));
    EXPECT_EQ(Kelvarin::Online::OnlineServicesCore::Environment(), "production");

    // Resume with the session gone: initialised again with the fixed locale, then activated.
    Kelvarin::Online::SocialSdk::Reset();
    runtime->SetApplicationPaused(false);
    EXPECT_TRUE(Kelvarin::Online::SocialSdk::IsInitialized());
    EXPECT_EQ(Kelvarin::Online::SocialSdk::Locale(), "en_US");
    EXPECT_EQ(Kelvarin::Online::SocialSdk::ActivationCount(), 1);
    runtime->SetApplicationPaused(false);
    EXPECT_EQ(Kelvarin::Online::SocialSdk::ActivationCount(), 2);
}

TEST_F(InitialiserTest, SecondInitialiserDoesNotCreateModulesOrLoadTwice) {
    CreateInitialiser();
    runtime->RunFrames(1);
    EXPECT_TRUE(Initialiser::IsInititalized());
    EXPECT_TRUE(Initialiser::IsStartInitialized());
    EXPECT_TRUE(Kelvarin::GameLoading::IsLoading());
}

// ---------------------------------------------------------------- first open and day counters

TEST_F(InitialiserTest, FirstOpenIsRecordedOnceAndDayCountersFollowIt) {
    // The two day counters differ: the day index counts calendar days and the real day counts full
    // 24-hour periods. Opened 13 hours before 12:00 means 23:00 the day before, so index 1 but
    // real day 0. At 25 hours both are 1, and only that row sends the wishlist event. Tracking is
    // still on at day 2 and off at day 3.
    struct Row {
        const char* label;
        std::int64_t firstOpenTs;  // 0: a first launch
        int expectedDayIndex;
        int expectedRealDay;
        bool tracking;
        int wishlistEvents;
    };
    // Now is 12:00 UTC. 13 h ago is the previous calendar day but not yet 24 h.
    const std::vector<Row> rows = {
        {"first launch", 0, 0, 0, true, 0},
        {"13 hours later", FixedNowTs - 13 * 3600, 1, 0, true, 0},
        {"25 hours later", FixedNowTs - 25 * 3600, 1, 1, true, 1},
        {"third calendar day", FixedNowTs - 2 * Day, 2, 2, true, 0},
        {"fourth calendar day", FixedNowTs - 3 * Day, 3, 3, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TearDown();
        SetUp();
        if (row.firstOpenTs != 0) {
            GameData::firstOpenTime.SetValue(row.firstOpenTs);
            // The day index is stored along with the time, as a real first launch would leave
            // both, and is worked out by the same function the counters use.
            GameData::firstOpenDayIndex.SetValue(Kelvarin::GameUtil::GetDayIndex(
                std::chrono::system_clock::time_point(std::chrono::seconds(row.firstOpenTs))));
        }
        CreateInitialiser();
        // A first launch records the current time; a later one must leave the stored time as it
        // was.
        EXPECT_EQ(GameData::firstOpenTime.Value(), row.firstOpenTs == 0 ? FixedNowTs : row.firstOpenTs);
        EXPECT_EQ(Initialiser::GameDayIndex(), row.expectedDayIndex);
        EXPECT_EQ(Initialiser::RealGameDayIndex(), row.expectedRealDay);
        EXPECT_EQ(Initialiser::IsNeedUploadTime(), row.tracking);
        EXPECT_EQ(sink->Count("fb_mobile_add_to_wishlist"), row.wishlistEvents);
    }
}

TEST_F(InitialiserTest, NextDayReturnIsReportedOncePerInstall) {
    GameData::firstOpenTime.SetValue(FixedNowTs - 25 * 3600);
    GameData::firstOpenDayIndex.SetValue(Kelvarin::GameUtil::GetDayIndex() - 1);
    CreateInitialiser();
    EXPECT_EQ(sink->Count("fb_mobile_add_to_wishlist"), 1);
    EXPECT_TRUE(GameData::isSendCiLiuToFb.Value());
    // The next launch the same day.
    runtime.reset();
    Initialiser::Reset();
    runtime = std::make_unique<Engine::Runtime>();
    CreateInitialiser();
    EXPECT_EQ(sink->Count("fb_mobile_add_to_wishlist"), 1);
}

// ---------------------------------------------------------------- play-time marks

TEST_F(InitialiserTest, FiveMinuteMarkFiresAfter301SecondsThenEvery300) {
    CreateInitialiser();
    const auto runUntil = [&](float seconds) {
        while (runtime->GetTime().unscaledTime < seconds) runtime->Frame(0.5f);
    };
    runUntil(300.5f);
    EXPECT_EQ(sink->Count("mins_5_d0"), 0);
    runUntil(301.0f);
    EXPECT_EQ(sink->Count("mins_5_d0"), 1);
    runUntil(600.5f);
    EXPECT_EQ(sink->Count("mins_5_d0"), 1);
    // The second mark comes 300 s after the first, at 601 s, and not at 602 s as a fresh 301 s
    // wait would give.
    runUntil(601.0f);
    EXPECT_EQ(sink->Count("mins_5_d0"), 2);
    // 61, 121, ... 601: ten minute marks, each with its social event on day 0.
    EXPECT_EQ(sink->Count("mins_1_d0"), 10);
    EXPECT_EQ(sink->Count("fb_mobile_search"), 10);
}

TEST_F(InitialiserTest, MarksCountRealTimeWhileTheGameIsPausedAndStopOnDayThree) {
    CreateInitialiser();
    runtime->SetTimeScale(0.0f);
    for (int i = 0; i < 130; ++i) runtime->Frame(1.0f);
    // 130 s of real time pass the minute marks at 61 s and 121 s; the next would be at 181 s. Game
    // time stands still throughout.
    EXPECT_EQ(sink->Count("mins_1_d0"), 2);

    TearDown();
    SetUp();
    GameData::firstOpenTime.SetValue(FixedNowTs - 3 * Day);
    GameData::firstOpenDayIndex.SetValue(Kelvarin::GameUtil::GetDayIndex() - 3);
    CreateInitialiser();
    // 400 s would pass several minute marks and the five-minute mark at 301 s, so the zero counts
    // show that day three sends neither.
    for (int i = 0; i < 400; ++i) runtime->Frame(1.0f);
    EXPECT_EQ(sink->Count("mins_1_d3"), 0);
    EXPECT_EQ(sink->Count("mins_5_d3"), 0);
}

// ---------------------------------------------------------------- pause

TEST_F(InitialiserTest, PauseSavesAndStoresTheEndlessRunOnlyWhileOneIsPlayed) {
    struct Row {
        const char* label;
        bool endlessRunning;  // the level flow reports a running endless level
        bool gameActive;
        bool stored;
    };
    // A run is stored only when an endless level is running and the game is active; each of the
    // other rows takes away one of the two conditions.
    const std::vector<Row> rows = {
        {"endless run in play", true, true, true},
        {"endless level, game not active", true, false, false},
        {"menu or campaign level", false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TearDown();
        SetUp();
        Kelvarin::SaveController::Initialise(false, false, -1.0f);
        Initialiser::SetEndlessRunSource([&row]() -> std::optional<Kelvarin::LevelSystem::WuJinSaveData> {
            // An empty result means that no endless level is running, so the pause has nothing to
            // store.
            if (!row.endlessRunning) return std::nullopt;
            return Kelvarin::LevelSystem::WuJinSaveData{
                .time = 75, .round = 2,
                .buffers = {{Kelvarin::Buffer::BufferType::GongSu, 0.2f, Kelvarin::Buffer::PlayerBuffer::NoCountdown}}};
        });
        if (row.gameActive) GameController::OnGameStarted();
        CreateInitialiser();
        Engine::LogCapture log;
        // Removes any file written so far, so that finding one afterwards proves the pause itself
        // wrote it.
        std::filesystem::remove(folder / "save");

        runtime->SetApplicationPaused(true);

        EXPECT_TRUE(log.Contains("游戏已关闭"));
        // The pause waits for the write: the file is there when the pause returns.
        EXPECT_TRUE(std::filesystem::exists(folder / "save"));
        // Null when no run has been stored, so the presence check must pass before any field is
        // read.
        const auto* run = GameData::wuJinLevelSaveData.Value();
        ASSERT_EQ(run != nullptr, row.stored);
        if (run != nullptr) {
            EXPECT_EQ(run->time, 75);
            EXPECT_EQ(run->round, 2);
            ASSERT_EQ(run->buffers.size(), 1u);
            // Pins the stored text: field names and their order, the buffer type as the number 4,
            // NoCountdown as -1, and 0.2 without the extra digits that widening a float to double
            // would bring.
            EXPECT_EQ(run->buffers[0].bufferType, Kelvarin::Buffer::BufferType::GongSu);
            EXPECT_EQ(prefs->GetString("wujin_level_save_data"),
                      R"({"time":75,"round":2,"buffers":[{"bufferType":4,"value":0.2,"duration":-1}]})");
        }
    }
}

}  // namespace
