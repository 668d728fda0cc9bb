/*
 * Checks how an ad manager forwards, refuses or answers ad requests, with a scripted network that
 * logs the calls reaching it and a sink that notes tracker events. The fixture builds a manager
 * with no integration, or one on the scripted network with a fixed pass level. Tests send requests
 * through the manager, then compare the logged calls, the callback answers and the two cool-down
 * flags, Off and OffRew. Cool-downs are moved on by stepping the runtime, so a test must run
 * frames or game seconds before it expects a flag to change.
 */
#include "game/ads/AdManager.h"

#include "engine/core/Runtime.h"
#include "game/analytics/GameTracker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Game::AD::AdIntegrationPlatform;
using Game::AD::AdManager;
using Game::AD::AdManagerSettings;

namespace {

// Records what reaches the network; rewarded requests answer as told.
class ScriptedNetwork final : public Engine::Behaviour, public Game::AD::IGameAd {
public:
    void Init() override { calls.push_back("Init"); }
    void ShowAdNativeOverlay() override { calls.push_back("ShowAdNativeOverlay"); }
    void HideAdNativeOverlay() override { calls.push_back("HideAdNativeOverlay"); }
    void ShowBanner() override { calls.push_back("ShowBanner"); }
    void HiddenBanner() override { calls.push_back("HiddenBanner"); }
    void ShowInterAd(const std::string& scene, std::function<void()> onShowFinish) override {
        calls.push_back("ShowInterAd " + scene);
        // Answers inside the call, so a caller sees its callback run at once whether the manager
        // refused the request or passed it on.
        if (onShowFinish) onShowFinish();
    }
    void ShowRewardAd(const std::string& scene, std::function<void(bool)> onShowFinish) override {
        calls.push_back("ShowRewardAd " + scene);
        // False sets the network's answer apart from the true that the manager gives when it
        // serves no ads.
        if (onShowFinish) onShowFinish(false);
    }
    // Calls in order of arrival. Tests mostly compare the whole list, so an unexpected extra call
    // fails as well as a missing one.
    std::vector<std::string> calls;
};

class EventCounter final : public Kelvarin::ITrackerSink {
public:
    void OnEvent(Kelvarin::TrackerSdk, const std::string& name, const std::vector<Kelvarin::TrackerParameter>&,
                 std::optional<double>) override {
        names.push_back(name);
    }
    std::vector<std::string> names;
};

class AdManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        events = std::make_shared<EventCounter>();
        Kelvarin::GameTracker::AddSink(events);
    }
    // Sinks are added by a static call, not on this fixture's runtime, so they are cleared here to
    // keep one test's counter away from the next test's events.
    void TearDown() override { Kelvarin::GameTracker::Reset(); }

    AdManager& CreateNone() {
        return runtime.CreateObject("Ads").AddComponent<AdManager>(AdManagerSettings{});
    }
    // Makes a new network each time, so its call log starts empty and then holds the "Init" that
    // creating the manager causes. The runtime owns the network; the member only points to the
    // latest one.
    AdManager& CreateMax(int passLevel) {
        network = &runtime.CreateObject("Network").AddComponent<ScriptedNetwork>();
        AdManagerSettings settings;
        settings.IntegrationPlatform = AdIntegrationPlatform::Max;
        settings.MaxIntegration = Engine::Ref<Game::AD::IGameAd>(network, *network);
        AdManager& ads = runtime.CreateObject("Ads").AddComponent<AdManager>(std::move(settings));
        // The level is captured by value and stays fixed for this manager.
        ads.SetPassLevelSource([passLevel] { return passLevel; });
        return ads;
    }

    Engine::Runtime runtime;
    std::shared_ptr<EventCounter> events;
    ScriptedNetwork* network = nullptr;
};

TEST_F(AdManagerTest, WithoutAnIntegrationEveryRequestIsAnsweredAtOnce) {
    AdManager& ads = CreateNone();
    EXPECT_TRUE(ads.IsSkipAd());
    EXPECT_EQ(&AdManager::Instance(), &ads);

    for (const char* scene : {"ClassicPassLevel", "ClassicGameOverFailed"}) {
        int finished = 0;
        ads.ShowInterAd(scene, [&] { ++finished; });
        EXPECT_EQ(finished, 1) << scene;
        EXPECT_TRUE(ads.Off()) << scene;  // no cool-down is started by a refused request
    }
    ads.ShowInterAd("ClassicGameOverFailed");  // no callback is fine

    for (const char* scene : {"Revival", "WuJin_Revival", "GetBuffer", "openRewardedChest"}) {
        // Empty means "not answered yet", which a plain bool could not tell from false. A new one
        // per scene keeps an earlier answer from counting.
        std::optional<bool> answer;
        ads.ShowRewardAd(scene, [&](bool ok) { answer = ok; });
        EXPECT_EQ(answer, std::optional<bool>(true)) << scene;
    }
    EXPECT_TRUE(ads.OffRew());
    ads.ShowBanner();
    ads.HiddenBanner();
    // Nothing reached an ad SDK, so none of its reports were sent.
    EXPECT_TRUE(events->names.empty());
}

TEST_F(AdManagerTest, ProtectionLevelsGateInterstitialsAndBanners) {
    struct Row {
        int passLevel;
        bool interReaches;
        bool bannerReaches;
    };
    // The rows sit on both sides of the default levels: banners pass from 3 and interstitials from
    // 10, so 3 and 9 let only the banner through.
    for (const Row& row : std::vector<Row>{{2, false, false}, {3, false, true}, {9, false, true}, {10, true, true}}) {
        SCOPED_TRACE(row.passLevel);
        // The manager is reached through a static Instance, so the last row's manager is destroyed
        // and flushed before the next is made.
        AdManager::DestroyInstance();
        runtime.FlushDestroyed();
        AdManager& ads = CreateMax(row.passLevel);
        int finished = 0;
        ads.ShowInterAd("ClassicPassLevel", [&] { ++finished; });
        // One callback in every row: from the manager if it refuses, from the network if it
        // forwards.
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(ads.Off(), !row.interReaches);
        ads.ShowBanner();
        ads.HiddenBanner();
        std::vector<std::string> expected = {"Init"};
        if (row.interReaches) expected.push_back("ShowInterAd ClassicPassLevel");
        if (row.bannerReaches) expected.push_back("ShowBanner");
        expected.push_back("HiddenBanner");  // hiding always forwards
        EXPECT_EQ(network->calls, expected);
    }
}

TEST_F(AdManagerTest, CooldownsRunInGameTimeAndBothMustBeOver) {
    AdManager& ads = CreateMax(10);
    // Starts the 60 s interstitial cool-down at t = 0. The rewarded pause set at t = 50 lasts 30
    // s, so they end at t = 60 and t = 80.
    ads.ShowInterAd("ClassicPassLevel");
    EXPECT_FALSE(ads.Off());
    runtime.RunGameSeconds(50.0f);
    ads.SetOffRew(false);  // the network showed a rewarded ad at t = 50
    // Two paused minutes advance neither cool-down.
    runtime.SetTimeScale(0.0f);
    // 7200 frames, two minutes at 60 frames a second.
    runtime.RunFrames(120 * 60);
    EXPECT_FALSE(ads.Off());
    runtime.SetTimeScale(1.0f);
    runtime.RunGameSeconds(10.1f);
    EXPECT_TRUE(ads.Off());
    EXPECT_FALSE(ads.OffRew());
    const size_t before = network->calls.size();
    ads.ShowInterAd("ClassicPassLevel");
    EXPECT_EQ(network->calls.size(), before);  // the rewarded pause holds it back until t = 80
    runtime.RunGameSeconds(20.1f);
    EXPECT_TRUE(ads.OffRew());
    ads.ShowInterAd("ClassicPassLevel");
    EXPECT_EQ(network->calls.back(), "ShowInterAd ClassicPassLevel");
}

TEST_F(AdManagerTest, ZeroSecondsBetweenAdsElapsesOnTheNextFrame) {
    AdManager& ads = CreateMax(10);
    ads.SetTimeBetweenAds(0);
    ads.ShowInterAd("ClassicPassLevel");
    // Even a wait of zero is cleared by a frame and not inside the request.
    EXPECT_FALSE(ads.Off());
    runtime.Frame(1.0f / 60.0f);
    EXPECT_TRUE(ads.Off());
}

TEST_F(AdManagerTest, RemoteZerosOpenTheGatesAtOnce) {
    AdManager& ads = CreateMax(0);
    // A fresh player (pass level 0) is protected by the defaults...
    ads.ShowInterAd("ClassicPassLevel");
    ads.ShowBanner();
    EXPECT_EQ(network->calls, std::vector<std::string>{"Init"});
    // ...and by nothing once the remote configuration says 0.
    ads.SetInterProtectionLevel(0);
    ads.SetCollapsibleProtectionLevel(0);
    ads.SetTimeBetweenAdsOfRew(0);
    ads.ShowInterAd("ClassicPassLevel");
    ads.ShowBanner();
    EXPECT_EQ(network->calls, (std::vector<std::string>{"Init", "ShowInterAd ClassicPassLevel", "ShowBanner"}));
    ads.SetOffRew(false);  // a rewarded ad was shown
    runtime.Frame(1.0f / 60.0f);
    EXPECT_TRUE(ads.OffRew());
}

TEST_F(AdManagerTest, RewardedRequestsGoToTheNetworkWhenItServes) {
    AdManager& ads = CreateMax(0);
    std::optional<bool> answer;
    ads.ShowRewardAd("Revival", [&](bool ok) { answer = ok; });
    EXPECT_EQ(answer, std::optional<bool>(false));  // the network's answer, not a grant
    ads.SetSkipAd(true);
    // The scripted network would say false, so true shows that the manager answered by itself.
    ads.ShowRewardAd("Revival", [&](bool ok) { answer = ok; });
    EXPECT_EQ(answer, std::optional<bool>(true));
}

}  // namespace
