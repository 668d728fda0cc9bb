/*
 * Tests the integration that sits between the game's ad requests and a mediation network, using a
 * scripted network whose answers each test gives by hand. The fixture puts both on one game
 * object, with a preferences file of its own and a sink that records tracker events. Tests start
 * the integration, answer initialisation, loads and displays, and step the runtime in tenths of a
 * second to reach the retry times. They then check load counts, callback answers, sent events and
 * revenue totals. An ad must be answered as loaded before it can be shown, and it is loaded anew
 * after each show.
 */
#include "game/ads/MaxIntegration.h"

#include "engine/core/Runtime.h"
#include "engine/storage/Preferences.h"
#include "game/ads/AdManager.h"
#include "game/analytics/GameTracker.h"
#include "tests/game/ads/ScriptedAdNetwork.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using AdsTest::ScriptedAdNetwork;
using Game::AD::AdIntegrationPlatform;
using Game::AD::AdManager;
using Game::AD::AdManagerSettings;
using Game::AD::ADType;
using Game::AD::MaxIntegration;
using Game::AD::MediationFormat;

namespace {

// One event as the sink got it, without its parameters, which these tests do not check.
struct Sent {
    Kelvarin::TrackerSdk sdk;
    std::string name;
    std::optional<double> value;
};

class Recorder final : public Kelvarin::ITrackerSink {
public:
    void OnEvent(Kelvarin::TrackerSdk sdk, const std::string& name, const std::vector<Kelvarin::TrackerParameter>&,
                 std::optional<double> value) override {
        sent.push_back({sdk, name, value});
    }
    // Counts over all SDKs, so an event sent to two of them counts twice.
    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const Sent& s) { return s.name == name; }));
    }
    // Gives the value of the first match, so a test that repeats an event must clear the list in
    // between. Empty means either that no such event went to Social or that it carried no value.
    [[nodiscard]] std::optional<double> SocialValue(const std::string& name) const {
        for (const Sent& s : sent)
            if (s.sdk == Kelvarin::TrackerSdk::Social && s.name == name) return s.value;
        return std::nullopt;
    }
    std::vector<Sent> sent;
};

class MaxIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder = std::make_shared<Recorder>();
        Kelvarin::GameTracker::AddSink(recorder);
        prefsFile = std::filesystem::temp_directory_path() /
                    ("strandfire-max-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite");
        // A file left by an interrupted run with the same process id would bring old revenue
        // totals into the test.
        std::filesystem::remove(prefsFile);
        // Opened once per test and not per integration, so a second Create in the same test reads
        // what the first one stored.
        prefs = std::make_unique<Engine::Preferences>(prefsFile);
    }
    void TearDown() override {
        Kelvarin::GameTracker::Reset();
        // Closes the store before its file is deleted.
        prefs.reset();
        std::filesystem::remove(prefsFile);
    }

    // The integration on its network, started; `ready` answers the initialisation with success.
    MaxIntegration& Create(bool ready = true) {
        // Network and integration share one object, so destroying it removes both and the next
        // Create starts with fresh load counts.
        Engine::GameObject& object = runtime.CreateObject("Ads");
        network = &object.AddComponent<ScriptedAdNetwork>();
        Game::AD::MaxIntegrationSettings settings;
        settings.maxSdkKey = "key-1";
        settings.userId = "player-1";
        settings.androidInterKey = "inter-1";
        settings.androidRewardKey = "reward-1";
        // The scripted network serves both as mediation network and as banner network. The
        // preferences stay owned by the fixture.
        integration = &object.AddComponent<MaxIntegration>(settings, Engine::Ref<Game::AD::IMediationNetwork>(network, *network),
                                                           Engine::Ref<Game::AD::IBannerNetwork>(network, *network), prefs.get());
        // Reads the member at each call, so a test can change the day after the integration has
        // started.
        integration->SetRealDayIndexSource([this] { return realDay; });
        integration->Init();
        if (ready) network->AnswerInit(true);
        return *integration;
    }
    // Advances real (and game) time by frames of 1/10 s.
    void RunSeconds(float seconds) {
        // Adding a half rounds to the nearest frame count: 2.8 s gives 28 frames even if the
        // product falls just below 28.
        for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i) runtime.Frame(0.1f);
    }

    Engine::Runtime runtime;
    std::shared_ptr<Recorder> recorder;
    std::filesystem::path prefsFile;
    std::unique_ptr<Engine::Preferences> prefs;
    // These two point to the components of the latest Create, which the runtime owns. After the
    // object is destroyed and flushed they must not be used until Create sets them again.
    ScriptedAdNetwork* network = nullptr;
    MaxIntegration* integration = nullptr;
    int realDay = 0;
};

TEST_F(MaxIntegrationTest, FailedLoadsBackOffByPowersOfTwoUpTo64SecondsAndASuccessStartsOver) {
    for (const MediationFormat format : {MediationFormat::Interstitial, MediationFormat::Rewarded}) {
        SCOPED_TRACE(format == MediationFormat::Interstitial ? "interstitial" : "rewarded");
        Kelvarin::GameTracker::Reset();
        Create();
        ASSERT_EQ(network->loads[format], 1);  // set-up loads once
        // Failure n waits 2^n seconds with n held at 6, so the seventh and eighth failures wait 64
        // s like the sixth.
        const std::vector<float> waits = {2, 4, 8, 16, 32, 64, 64, 64};
        for (size_t i = 0; i < waits.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const int before = network->loads[format];
            network->AnswerLoad(format, false);
            // Brackets the reload from 0.2 s before its time to 0.1 s after. For the first wait,
            // 1.8 s must bring no load and 2.1 s exactly one.
            RunSeconds(waits[i] - 0.2f);
            EXPECT_EQ(network->loads[format], before) << "reloaded too early";
            RunSeconds(0.3f);
            EXPECT_EQ(network->loads[format], before + 1) << "no reload after " << waits[i] << " s";
        }
        network->AnswerLoad(format, true);
        // Back at zero after eight failures, so the next failure counts as the first and waits 2
        // s.
        EXPECT_EQ(format == MediationFormat::Interstitial ? integration->InterstitialRetryAttempt() : integration->RewardedRetryAttempt(), 0);
        // Destroyed and flushed before the second format runs, so no integration or timer of the
        // first pass goes on beside the new one.
        runtime.Destroy(integration->GetGameObject());
        runtime.FlushDestroyed();
    }
    EXPECT_FLOAT_EQ(MaxIntegration::RetryDelaySeconds(1), 2.0f);
    EXPECT_FLOAT_EQ(MaxIntegration::RetryDelaySeconds(6), 64.0f);
    // A high attempt number must stay at the cap and not grow to 2^40 seconds.
    EXPECT_FLOAT_EQ(MaxIntegration::RetryDelaySeconds(40), 64.0f);
}

TEST_F(MaxIntegrationTest, RequestsBeforeTheSdkIsReadyAreAnsweredAtOnceWithoutEvents) {
    Create(/*ready=*/false);
    std::optional<bool> rewarded;
    // Without a ready SDK there is no ad, so the answer is false and no reward is granted. The
    // interstitial callback below still runs, since the game waits for it to go on.
    integration->ShowRewardAd("Revival", [&](bool ok) { rewarded = ok; });
    EXPECT_EQ(rewarded, std::optional<bool>(false));
    int finished = 0;
    integration->ShowInterAd("ClassicPassLevel", [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(network->shown.empty());
    EXPECT_EQ(recorder->Count("Revival_show_reward"), 0);
    EXPECT_EQ(recorder->Count("ClassicPassLevel_show_inter"), 0);
    EXPECT_EQ(recorder->Count("fb_mobile_content_view"), 0);
}

TEST_F(MaxIntegrationTest, AFailedInitialisationIsTriedAgainEveryThreeSeconds) {
    Create(/*ready=*/false);
    EXPECT_EQ(network->initializeCalls, 1);
    EXPECT_EQ(network->sdkKey, "key-1");
    EXPECT_EQ(network->userId, "player-1");
    // The wait counts from the failed answer: 2.8 s later there is still one call, and at 3.1 s
    // there are two.
    network->AnswerInit(false);
    RunSeconds(2.8f);
    EXPECT_EQ(network->initializeCalls, 1);
    RunSeconds(0.3f);
    EXPECT_EQ(network->initializeCalls, 2);
    network->AnswerInit(false);
    RunSeconds(3.1f);
    EXPECT_EQ(network->initializeCalls, 3);
    network->AnswerInit(true);
    EXPECT_TRUE(integration->IsSuccessfullyInitialized());
    // One load per format after three initialisation calls: loading starts on success and not with
    // each try.
    EXPECT_EQ(network->loads[MediationFormat::Interstitial], 1);
    EXPECT_EQ(network->loads[MediationFormat::Rewarded], 1);
    EXPECT_TRUE(network->bannerInitialized);
    EXPECT_TRUE(network->HasLiveBannerView());  // created, not loaded
    EXPECT_EQ(network->bannerLoads, 0);
    // Long enough for three more tries if the retry timer were still running.
    RunSeconds(10.0f);
    EXPECT_EQ(network->initializeCalls, 3);  // no more tries once it is up
}

TEST_F(MaxIntegrationTest, RewardedAdsSucceedWhenClosedAndFailWhenTheyCannotBeShown) {
    Create();
    // Not loaded yet: false at once, though the request reached the SDK.
    std::vector<bool> answers;
    integration->ShowRewardAd("Revival", [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The events mark the request and not the display, so they are sent although no ad was ready.
    EXPECT_EQ(recorder->Count("Revival_show_reward"), 1);
    EXPECT_EQ(recorder->Count("fb_mobile_content_view"), 1);

    network->AnswerLoad(MediationFormat::Rewarded, true);
    integration->ShowRewardAd("GetBuffer", [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(network->shown.back(), "GetBuffer");
    EXPECT_EQ(answers.size(), 1u);  // waits for the ad to close
    const int loadsBefore = network->loads[MediationFormat::Rewarded];
    network->CloseAd(MediationFormat::Rewarded);  // closed early or late, it counts
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(network->loads[MediationFormat::Rewarded], loadsBefore + 1);  // the next one loads
    // The callback must be dropped once it has run; otherwise this second close would pay the
    // reward again.
    network->CloseAd(MediationFormat::Rewarded);  // a stray second report grants nothing
    EXPECT_EQ(answers.size(), 2u);

    // Answers the load that closing the last ad asked for; without it the next show would fail as
    // not loaded and never reach the display failure.
    network->AnswerLoad(MediationFormat::Rewarded, true);
    integration->ShowRewardAd("openRewardedChest", [&](bool ok) { answers.push_back(ok); });
    network->FailDisplay(MediationFormat::Rewarded);
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false}));
}

TEST_F(MaxIntegrationTest, InterstitialsFinishOnceWhenHiddenOrFailedAndTheNextOneLoads) {
    Create();
    int finished = 0;
    integration->ShowInterAd("ClassicGameOverFailed", [&] { ++finished; });
    EXPECT_EQ(finished, 1);  // none ready
    network->AnswerLoad(MediationFormat::Interstitial, true);
    integration->ShowInterAd("ClassicPassLevel", [&] { ++finished; });
    // Still one: with an ad on screen, the callback waits for it to close.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(network->shown, std::vector<std::string>{"ClassicPassLevel"});
    network->CloseAd(MediationFormat::Interstitial);
    EXPECT_EQ(finished, 2);
    // The first load came from set-up, the second from closing the ad.
    EXPECT_EQ(network->loads[MediationFormat::Interstitial], 2);  // the next one loads
    network->CloseAd(MediationFormat::Interstitial);  // a stray second report finishes nothing more
    EXPECT_EQ(finished, 2);
    network->AnswerLoad(MediationFormat::Interstitial, true);
    // Read afresh, because the test sets no load count for the stray report above.
    const int loadsBefore = network->loads[MediationFormat::Interstitial];
    integration->ShowInterAd("ClassicPassLevel", {});  // no callback is fine
    network->FailDisplay(MediationFormat::Interstitial);
    EXPECT_EQ(network->loads[MediationFormat::Interstitial], loadsBefore + 1);
    // Two requests for this scene, one closed and one failed on display. The other scene had no ad
    // ready and is counted all the same.
    EXPECT_EQ(recorder->Count("ClassicPassLevel_show_inter"), 2);
    EXPECT_EQ(recorder->Count("ClassicGameOverFailed_show_inter"), 1);
}

TEST_F(MaxIntegrationTest, ARewardedAdHoldsInterstitialsBackForItsPause) {
    // Built by hand because here the manager sits on top and starts the integration itself; a call
    // to Init as in Create would start it twice.
    Engine::GameObject& object = runtime.CreateObject("Ads");
    network = &object.AddComponent<ScriptedAdNetwork>();
    auto& max = object.AddComponent<MaxIntegration>(Game::AD::MaxIntegrationSettings{}, Engine::Ref<Game::AD::IMediationNetwork>(network, *network),
                                                    Engine::Ref<Game::AD::IBannerNetwork>(network, *network), prefs.get());
    AdManagerSettings settings;
    settings.IntegrationPlatform = AdIntegrationPlatform::Max;
    settings.MaxIntegration = Engine::Ref<Game::AD::IGameAd>(&max, max);
    AdManager& ads = object.AddComponent<AdManager>(std::move(settings));
    // Level 20 is above the default interstitial level of 10, so only the rewarded pause can hold
    // the interstitial back.
    ads.SetPassLevelSource([] { return 20; });
    network->AnswerInit(true);
    network->AnswerLoad(MediationFormat::Rewarded, true);
    network->AnswerLoad(MediationFormat::Interstitial, true);

    ads.ShowRewardAd("Revival", [](bool) {});
    // The pause begins when the ad is shown, before it is closed.
    EXPECT_FALSE(ads.OffRew());
    network->CloseAd(MediationFormat::Rewarded);
    int finished = 0;
    ads.ShowInterAd("ClassicPassLevel", [&] { ++finished; });
    // The refused request still runs its callback at once, while the network has seen only the
    // rewarded ad.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(network->shown, std::vector<std::string>{"Revival"});
    // The pause runs in game time: frozen while the game is paused.
    runtime.SetTimeScale(0.0f);
    // Twice the 30 s pause in real time, yet with the time scale at zero none of it counts.
    RunSeconds(60.0f);
    EXPECT_FALSE(ads.OffRew());
    runtime.SetTimeScale(1.0f);
    runtime.RunGameSeconds(30.1f);
    EXPECT_TRUE(ads.OffRew());
    ads.ShowInterAd("ClassicPassLevel", [&] { ++finished; });
    EXPECT_EQ(network->shown.back(), "ClassicPassLevel");
}

// Revenue events of one paid impression by the real day index since the first start.
TEST_F(MaxIntegrationTest, PaidImpressionsSendTheirDayEventAndNegativeRevenueIsIgnored) {
    struct Row {
        int day;
        double revenue;
        const char* dayEvent;  // null: neither day event
        // Whether the revenue is added to the totals.
        bool booked;
    };
    // Day 0 sends the registration event and days 1 to 6 the level event; day 7 is the first with
    // neither. Day -1 is treated like days 1 to 6. Zero revenue is booked but sends no day event,
    // and negative revenue is not booked.
    const std::vector<Row> rows = {
        {0, 0.002, "fb_mobile_complete_registration", true}, {1, 0.002, "fb_mobile_level_achieved", true},
        {3, 0.002, "fb_mobile_level_achieved", true},         {6, 0.002, "fb_mobile_level_achieved", true},
        {7, 0.002, nullptr, true},                            {-1, 0.002, "fb_mobile_level_achieved", true},
        {0, 0.0, nullptr, true},                              {0, -0.002, nullptr, false},
    };
    Create();
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "day " << row.day << ", revenue " << row.revenue);
        // Needed because SocialValue returns the first match and the counts below are per
        // impression.
        recorder->sent.clear();
        realDay = row.day;
        // The list is empty until the first booking. Only rewarded impressions are paid here, so
        // its front entry is the one that grows.
        const int countBefore = integration->ADRevenue().empty() ? 0 : integration->ADRevenue().front().second.count;
        network->PayImpression(MediationFormat::Rewarded, row.revenue);
        // The sum is 1 only if exactly one of the two events went out, to one SDK. The value check
        // below then shows that it was the right one.
        EXPECT_EQ(recorder->Count("fb_mobile_complete_registration") + recorder->Count("fb_mobile_level_achieved"),
                  row.dayEvent != nullptr ? 1 : 0);
        if (row.dayEvent != nullptr) {
            // The day event carries the revenue times 1000, so 0.002 is sent as 2. A missing event
            // reads as -1 and fails.
            EXPECT_NEAR(recorder->SocialValue(row.dayEvent).value_or(-1.0), row.revenue * 1000.0, 1e-9);
        }
        EXPECT_EQ(recorder->SocialValue("Ad_Impression_Revenue").has_value(), row.booked);
        EXPECT_EQ(integration->ADRevenue().front().second.count, countBefore + (row.booked ? 1 : 0));
        // The impression report goes out whatever the revenue.
        EXPECT_EQ(recorder->Count(Kelvarin::GameTracker::AdImpressionEvent), 1);
        EXPECT_EQ(recorder->Count("ad_impression_copy"), 1);
    }
    EXPECT_EQ(integration->ADRevenue().front().first, ADType::Reward);
}

TEST_F(MaxIntegrationTest, RevenueTotalsResetAtTheirThresholdsAndSurviveARestart) {
    Create();
    integration->UpdateADRevenue(ADType::Inter, 0.004);
    integration->UpdateADRevenue(ADType::Inter, 0.002);
    EXPECT_EQ(recorder->Count("Ad_Impression_Revenue"), 2);
    // The total of 0.006 is still below the 0.01 at which this event is sent.
    EXPECT_EQ(recorder->Count("Total_Ads_Revenue_001"), 0);
    // 0.006 >= 0.005: the running sum starts over; the per-type entry keeps counting.
    const auto stored = nlohmann::json::parse(integration->UserRevenue());
    // The parsed object keeps its keys sorted, so "Inter" comes before "SumAd".
    EXPECT_EQ(stored.begin().key(), "Inter");
    EXPECT_EQ(stored["Inter"]["count"], 2);
    EXPECT_NEAR(stored["Inter"]["revenue"].get<double>(), 0.006, 1e-12);
    EXPECT_EQ(stored["SumAd"]["count"], 0);
    EXPECT_NEAR(integration->UserTotalRevenue001(), 0.006f, 1e-6f);

    // 0.006 + 0.005 = 0.011 passes 0.01: the event carries the whole total and that total returns
    // to 0, while the one with the 0.1 threshold keeps 0.011.
    integration->UpdateADRevenue(ADType::Reward, 0.005);
    ASSERT_EQ(recorder->Count("Total_Ads_Revenue_001"), 1);
    EXPECT_NEAR(*recorder->SocialValue("Total_Ads_Revenue_001"), 0.011, 1e-6);
    EXPECT_FLOAT_EQ(integration->UserTotalRevenue001(), 0.0f);
    EXPECT_NEAR(integration->UserTotalRevenue01(), 0.011f, 1e-6f);

    // A new launch reads the stored totals; its per-type counts start empty.
    runtime.Destroy(integration->GetGameObject());
        // The old integration must be gone before Create makes the next one; the preferences stay
        // open, so the stored totals are still there.
        runtime.FlushDestroyed();
    Create();
    EXPECT_NEAR(integration->UserTotalRevenue01(), 0.011f, 1e-6f);
    EXPECT_TRUE(integration->ADRevenue().empty());
    // Eight bookings bring the total to 0.091, still below 0.1; the ninth makes it 0.101 and
    // triggers the reset.
    for (int i = 0; i < 9; ++i) integration->UpdateADRevenue(ADType::Inter, 0.01);
    // 0.011 + 0.09 >= 0.1: set back to 0 with no event of its own.
    EXPECT_FLOAT_EQ(integration->UserTotalRevenue01(), 0.0f);
}

TEST_F(MaxIntegrationTest, TheBannerIsMadeAfreshForEachShowAndRetriedWithTheSameBackOff) {
    Create();
    // The view made during set-up. Showing the banner makes the second one and loads it.
    ASSERT_EQ(network->bannerViewsCreated, 1);
    integration->ShowBanner();
    EXPECT_EQ(recorder->Count("fb_mobile_achievement_unlocked"), 1);
    EXPECT_EQ(network->bannerViewsCreated, 2);
    EXPECT_EQ(network->bannerLoads, 1);
    // Compares the whole map, so an additional extra would fail too.
    EXPECT_EQ(network->lastBannerExtras, (std::map<std::string, std::string>{{"collapsible", "bottom"}}));
    network->AnswerBannerLoad(false);
    // The first retry is due after 2 s: nothing at 1.8 s, one more load at 2.1 s.
    RunSeconds(1.8f);
    EXPECT_EQ(network->bannerLoads, 1);
    RunSeconds(0.3f);
    EXPECT_EQ(network->bannerLoads, 2);
    network->AnswerBannerLoad(true);
    // A successful load clears the attempt count, as it does for the other formats.
    EXPECT_EQ(integration->BannerRetryAttempt(), 0);
    integration->HiddenBanner();
    EXPECT_EQ(network->bannerViewsCreated, 3);  // a fresh, unloaded view waits for the next show
    EXPECT_EQ(network->bannerLoads, 2);
}

}  // namespace
