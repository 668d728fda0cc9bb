/*
 * Tests a house ad network whose latency, fill, failures, revenue and countdowns come from
 * settings. One test writes JSON files and checks what is read, clamped or replaced by defaults.
 * The other registers handlers that append to one event list, then loads, steps the runtime past
 * the latency, shows and closes, checking the list on the way. A show uses up the loaded ad, so
 * each show needs its own load and wait first.
 */
#include "game/ads/HouseAdNetwork.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using Game::AD::HouseAdNetwork;
using Game::AD::HouseAdNetworkSettings;
using Game::AD::MediationFormat;

namespace {

class HouseAdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs from sharing a file. Nothing is written
        // here, so the first Load finds no file.
        file = std::filesystem::temp_directory_path() /
               ("strandfire-house-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
    }
    // Removing a file that was not written is no error, which the second test relies on.
    void TearDown() override { std::filesystem::remove(file); }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next Load reads it.
    void Write(const std::string& text) const { std::ofstream(file, std::ios::trunc) << text; }

    std::filesystem::path file;
};

TEST_F(HouseAdNetworkTest, SettingsComeFromTheFileAndABrokenFileKeepsTheDefaults) {
    // Expected values come from a default object, so changing a default does not break the test.
    const HouseAdNetworkSettings defaults;
    EXPECT_EQ(HouseAdNetworkSettings::Load(file).fillRate, defaults.fillRate);  // no file: defaults, no error

    Write(R"({"loadLatencySeconds": 0, "fillRate": 3, "failureRate": -1, "seed": 9,
              "revenue": {"rewarded": -0.5}, "countdownSeconds": {"interstitial": -2, "rewarded": 7}})");
    const HouseAdNetworkSettings read = HouseAdNetworkSettings::Load(file);
    EXPECT_EQ(read.loadLatencySeconds, 0.0f);
    EXPECT_EQ(read.fillRate, 1.0f);      // rates are clamped
    EXPECT_EQ(read.failureRate, 0.0f);
    EXPECT_EQ(read.seed, 9u);
    EXPECT_EQ(read.rewardedRevenue, -0.5);  // passed on as the network reports it
    // The file has a "revenue" object without this key; a missing key keeps its own default.
    EXPECT_EQ(read.interstitialRevenue, defaults.interstitialRevenue);
    EXPECT_EQ(read.interstitialCountdownSeconds, 0.0f);
    EXPECT_EQ(read.rewardedCountdownSeconds, 7.0f);

    // In turn: bad syntax, an array at the top, text for a number, a number for an object, and a
    // negative seed for an unsigned field.
    for (const char* broken : {"{ not json", "[1, 2]", R"({"fillRate": "all"})", R"({"revenue": 3})", R"({"seed": -4})"}) {
        SCOPED_TRACE(broken);
        Write(broken);
        // A new capture for each text, so the single line expected below belongs to this load
        // alone.
        Engine::LogCapture log;
        const HouseAdNetworkSettings fallback = HouseAdNetworkSettings::Load(file);
        EXPECT_EQ(fallback.fillRate, defaults.fillRate);
        EXPECT_EQ(fallback.loadLatencySeconds, defaults.loadLatencySeconds);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines().front().level, Engine::LogLevel::Error);
        EXPECT_NE(log.Lines().front().text.find(file.string()), std::string::npos);
    }
}

// What the integration sees of the network: loads answered after the latency, an empty network
// reporting no fill, a shown ad paid and hidden when the page closes, a show without a page failing.
TEST_F(HouseAdNetworkTest, LoadsShowsAndPaidImpressionsReachTheEvents) {
    Engine::Runtime runtime;
    HouseAdNetworkSettings settings;
    // With a latency of 1 s, the 0.5 s frame brings nothing and the next 0.6 s brings the total to
    // 1.1 s. Full fill and no failures make the load succeed whatever the seed.
    settings.loadLatencySeconds = 1.0f;
    settings.fillRate = 1.0f;
    settings.failureRate = 0.0f;
    settings.rewardedRevenue = 0.03;
    settings.rewardedCountdownSeconds = 4.0f;
    auto& network = runtime.CreateObject("House").AddComponent<HouseAdNetwork>(settings);
    std::vector<std::string> events;
    std::optional<Kelvarin::ImpressionData> paid;
    Game::AD::MediationEvents handlers;
    handlers.OnLoaded = [&] { events.push_back("loaded"); };
    handlers.OnLoadFailed = [&](const Game::AD::AdError& e) { events.push_back("failed " + std::to_string(e.code)); };
    handlers.OnDisplayed = [&] { events.push_back("displayed"); };
    handlers.OnHidden = [&] { events.push_back("hidden"); };
    handlers.OnDisplayFailed = [&](const Game::AD::AdError& e) { events.push_back("display failed " + std::to_string(e.code)); };
    handlers.OnRevenuePaid = [&](const Kelvarin::ImpressionData& data) { paid = data; };
    network.SetEvents(MediationFormat::Rewarded, handlers);

    network.Load(MediationFormat::Rewarded, "unit");
    runtime.Frame(0.5f);
    EXPECT_TRUE(events.empty());
    runtime.Frame(0.6f);
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
    ASSERT_TRUE(network.IsReady(MediationFormat::Rewarded, "unit"));

    // No page to draw on yet: the show fails after the call and the ad is used up.
    network.Show(MediationFormat::Rewarded, "unit", "Revival");
    runtime.Frame(0.1f);
    EXPECT_EQ(events.back(), "display failed " + std::to_string(HouseAdNetwork::NoDisplayCode));

    std::function<void()> close;
    // A negative start value shows whether the page hook ran, as the expected countdown is 4.
    float countdown = -1.0f;
    network.Display().ShowAdPage = [&](const Game::AD::HouseAdShow& show, std::function<void()> onClosed) {
        countdown = show.countdownSeconds;
        // Kept so that the test decides when the page closes.
        close = std::move(onClosed);
        return true;
    };
    // The failed show used up the first ad, so a second load is needed.
    network.Load(MediationFormat::Rewarded, "unit");
    runtime.Frame(1.1f);
    network.Show(MediationFormat::Rewarded, "unit", "Revival");
    EXPECT_EQ(countdown, 4.0f);
    // No frame runs after Show: the displayed and paid events arrive within the call.
    EXPECT_EQ(events.back(), "displayed");
    ASSERT_TRUE(paid.has_value());
    EXPECT_EQ(paid->revenue, 0.03);
    EXPECT_EQ(paid->adFormat, "REWARDED");
    EXPECT_EQ(paid->networkName, settings.networkName);
    close();
    EXPECT_EQ(events.back(), "hidden");

    // An empty network: every load ends in no fill.
    settings.fillRate = 0.0f;
    // The fill rate is handed over at creation, so the empty case gets a network of its own.
    auto& empty = runtime.CreateObject("Empty").AddComponent<HouseAdNetwork>(settings);
    empty.SetEvents(MediationFormat::Rewarded, handlers);
    for (int i = 0; i < 3; ++i) {
        empty.Load(MediationFormat::Rewarded, "unit");
        runtime.Frame(1.1f);
        EXPECT_EQ(events.back(), "failed " + std::to_string(HouseAdNetwork::NoFillCode));
    }
}

}  // namespace
