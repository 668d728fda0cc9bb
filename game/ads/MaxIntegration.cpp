/*
 * Runs the ad life cycle from start-up to booked revenue. Init leads to OnSdkInitialized, whose
 * first success installs the event handlers, starts the first loads and brings up the banner
 * network. From then on the interstitial and the rewarded ad each run in a loop: an ad that was
 * hidden or failed to display triggers the next load, and a failed load comes back through
 * ScheduleRetry. A show request parks its callback in a member, and the handler that ends the ad
 * takes it out and runs it. Paid impressions go through OnPaidImpression into the per-type table,
 * the stored totals and the analytics events.
 */
#include "game/ads/MaxIntegration.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Preferences.h"
#include "game/ads/AdManager.h"
#include "game/analytics/GameTracker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Game::AD {

namespace {

using Kelvarin::GameTracker;

constexpr const char* ContentViewEvent = "fb_mobile_content_view";
constexpr const char* BannerRequestEvent = "fb_mobile_achievement_unlocked";
constexpr const char* ImpressionRevenueEvent = "Ad_Impression_Revenue";
constexpr const char* TotalRevenueEvent = "Total_Ads_Revenue_001";
constexpr const char* FirstDayRevenueEvent = "fb_mobile_complete_registration";
constexpr const char* FirstWeekRevenueEvent = "fb_mobile_level_achieved";
constexpr double SumAdResetRevenue = 0.005;
constexpr float Total01Threshold = 0.1f;
constexpr float Total001Threshold = 0.01f;
// Revenue sent to the social SDK in thousandths, so small impressions still sum visibly.
constexpr double SocialRevenueScale = 1000.0;
// Day indexes start at 0, so 6 is the seventh day.
constexpr int LastFirstWeekDay = 6;

}  // namespace

MaxIntegration::MaxIntegration(MaxIntegrationSettings integrationSettings, Engine::Ref<IMediationNetwork> mediationNetwork,
                               Engine::Ref<IBannerNetwork> banner, Engine::Preferences* store)
    : settings(std::move(integrationSettings)),
      mediation(std::move(mediationNetwork)),
      bannerNetwork(std::move(banner)),
      prefs(store) {}

void MaxIntegration::OnDestroy() {
    // The networks may outlive us by a frame: silence every handler that points here.
    if (IMediationNetwork* network = mediation.Get()) {
        network->SetInitializedHandler({});
        network->SetEvents(MediationFormat::Interstitial, {});
        network->SetEvents(MediationFormat::Rewarded, {});
    }
    // Dropping the view also silences its load handlers, which capture `this`.
    _bannerView.reset();
}

float MaxIntegration::RetryDelaySeconds(int attempt) {
    // The clamp keeps the exponent within 0..6: attempt 3 waits 8 s, attempt 10 waits 64 s, and a
    // negative attempt counts as 0 and waits 1 s.
    return std::pow(2.0f, static_cast<float>(std::min(MaxRetryExponent, std::max(0, attempt))));
}

// The member pointer lets all formats share one back-off; the load it names runs again when the
// timer fires.
void MaxIntegration::ScheduleRetry(int attempt, void (MaxIntegration::*load)()) {
    GetRuntime().Timers().After(RetryDelaySeconds(attempt), Engine::TimeBase::Real, [this, load] { (this->*load)(); },
                                this);
}

// ---------------------------------------------------------------- initialisation

void MaxIntegration::Init() {
    IMediationNetwork* network = mediation.Get();
    if (network == nullptr) {
        // Returning here leaves _isSuccessfullyInitialized false, which is what sends later show
        // requests straight to their callbacks.
        Engine::Log::Error("[MaxIntegration]: no mediation network; every ad request is answered at once");
        return;
    }
    // Init runs again after each failed initialisation, so the handler is installed only the first
    // time; the key and user id are handed over on every try.
    if (!initSubscribed) {
        initSubscribed = true;
        network->SetInitializedHandler([this](bool success) { OnSdkInitialized(success); });
    }
    network->SetSdkKey(settings.maxSdkKey);
    network->SetUserId(settings.userId);
    network->Initialize();
}

void MaxIntegration::OnSdkInitialized(bool success) {
    if (!success) {
        Engine::Log::Error("[MaxIntegration]: the mediation SDK did not initialise; trying again in 3 s");
        GetRuntime().Timers().After(InitRetrySeconds, Engine::TimeBase::Real, [this] { Init(); }, this);
        return;
    }
    Engine::Log::InfoF("[MaxIntegration]: SDK initialized: {}", success);
    if (_isSuccessfullyInitialized) return;  // a late second report changes nothing
    // Set before the loads start. From here on show requests may reach the network, and a repeated
    // success report can no longer install the handlers or create the banner view again.
    _isSuccessfullyInitialized = true;
    SetUpInterstitial();
    SetUpRewarded();
    if (IBannerNetwork* banner = bannerNetwork.Get()) {
        // The view is created only when the banner network reports back. Until then _bannerView is
        // null and ShowBanner has nothing to load.
        banner->Initialize([this] {
            Engine::Log::Info("[MaxIntegration]: banner network initialized");
            CreateBannerView();
        });
    }
}

// ---------------------------------------------------------------- interstitial

void MaxIntegration::SetUpInterstitial() {
    MediationEvents events;
    // A successful load ends the run of failures, so the next failure waits 2 s again.
    events.OnLoaded = [this] { _interstitialRetryAttempt = 0; };
    events.OnLoadFailed = [this](const AdError& error) {
        ++_interstitialRetryAttempt;
        Engine::Log::ErrorF("Interstitial Ad Load Failed: {0} - {1}", error.code, error.message);
        ScheduleRetry(_interstitialRetryAttempt, &MaxIntegration::LoadInterstitial);
    };
    // Shared by both endings of a show. The exchange empties _interCallback before the call, so
    // the callback runs once at most, and a new callback stored by a show request made inside it
    // is not wiped afterwards.
    const auto finished = [this] {
        if (std::function<void()> callback = std::exchange(_interCallback, {})) callback();
        LoadInterstitial();
    };
    events.OnHidden = finished;
    events.OnDisplayFailed = [finished](const AdError&) { finished(); };
    events.OnRevenuePaid = [this](const Kelvarin::ImpressionData& impression) { OnPaidImpression(ADType::Inter, impression); };
    // Handlers go in before the first load, so that its answer finds them.
    mediation->SetEvents(MediationFormat::Interstitial, std::move(events));
    LoadInterstitial();
}

void MaxIntegration::LoadInterstitial() {
    if (IMediationNetwork* network = mediation.Get()) network->Load(MediationFormat::Interstitial, settings.androidInterKey);
}

void MaxIntegration::ShowInterAd(const std::string& scene, std::function<void()> onShowFinish) {
    IMediationNetwork* network = mediation.Get();
    if (_isSuccessfullyInitialized && network != nullptr) {
        // Stored before Show, so the closing report finds the callback however soon it arrives.
        _interCallback = onShowFinish;
        // Both events are sent before the readiness check, so they count requests made after
        // initialisation, not ads actually shown.
        GameTracker::TrackerEvent(scene + "_show_inter");
        GameTracker::TrackerForFb(ContentViewEvent);
        if (network->IsReady(MediationFormat::Interstitial, settings.androidInterKey)) {
            network->Show(MediationFormat::Interstitial, settings.androidInterKey, scene);
            return;
        }
        // Nothing will be shown, so the parked copy is dropped and the caller is answered through
        // the parameter below. Leaving it would let a later report run it a second time.
        _interCallback = {};
    }
    if (onShowFinish) onShowFinish();
}

// ---------------------------------------------------------------- rewarded

void MaxIntegration::SetUpRewarded() {
    MediationEvents events;
    events.OnLoaded = [this] { _rewardedRetryAttempt = 0; };
    events.OnLoadFailed = [this](const AdError& error) {
        ++_rewardedRetryAttempt;
        Engine::Log::ErrorF("Rewarded Ad Failed to Load: {0} - {1}", error.code, error.message);
        ScheduleRetry(_rewardedRetryAttempt, &MaxIntegration::LoadRewardedAd);
    };
    // Granted when the ad is closed, not on the network's reward report.
    events.OnHidden = [this] {
        // The callback is taken out before it runs, as for the interstitial, and the next load
        // starts only after it returns.
        if (std::function<void(bool)> callback = std::exchange(_rewardCallback, {})) callback(true);
        LoadRewardedAd();
    };
    events.OnDisplayFailed = [this](const AdError&) {
        // A display failure answers false, so no reward is granted, and a fresh ad is requested
        // just as after a normal close.
        if (std::function<void(bool)> callback = std::exchange(_rewardCallback, {})) callback(false);
        LoadRewardedAd();
    };
    events.OnRewardReceived = [] {};
    events.OnRevenuePaid = [this](const Kelvarin::ImpressionData& impression) { OnPaidImpression(ADType::Reward, impression); };
    mediation->SetEvents(MediationFormat::Rewarded, std::move(events));
    LoadRewardedAd();
}

void MaxIntegration::LoadRewardedAd() {
    if (IMediationNetwork* network = mediation.Get()) network->Load(MediationFormat::Rewarded, settings.androidRewardKey);
}

void MaxIntegration::ShowRewardAd(const std::string& scene, std::function<void(bool)> onShowFinish) {
    Engine::Log::Info("Init ShowRewardAd");
    IMediationNetwork* network = mediation.Get();
    if (_isSuccessfullyInitialized && network != nullptr) {
        GameTracker::TrackerEvent(scene + "_show_reward");
        GameTracker::TrackerForFb(ContentViewEvent);
        _rewardCallback = onShowFinish;
        if (network->IsReady(MediationFormat::Rewarded, settings.androidRewardKey)) {
            network->Show(MediationFormat::Rewarded, settings.androidRewardKey, scene);
            // Reached only when the ad was ready and Show was called; a request that is turned
            // away leaves this flag alone.
            if (AdManager* ads = AdManager::TryInstance()) ads->SetOffRew(false);
            return;
        }
        // As for the interstitial, the parked copy is cleared, so the caller gets a single answer,
        // the false below.
        _rewardCallback = {};
    }
    if (onShowFinish) onShowFinish(false);
}

// ---------------------------------------------------------------- collapsible banner

void MaxIntegration::CreateBannerView() {
    IBannerNetwork* banner = bannerNetwork.Get();
    if (banner == nullptr) return;
    BannerEvents events;
    events.OnLoaded = [this] { bannerRetryAttempt = 0; };
    events.OnLoadFailed = [this](const AdError& error) {
        ++bannerRetryAttempt;
        Engine::Log::ErrorF("Failed to load ad: {0},{1}", error.message, error.code);
        ScheduleRetry(bannerRetryAttempt, &MaxIntegration::LoadBannerCollapsibleAd);
    };
    // The new view is still unloaded, so nothing appears until LoadBannerCollapsibleAd runs.
    _bannerView = banner->CreateBannerView(settings.bannerUnitId, std::move(events));
}

void MaxIntegration::LoadBannerCollapsibleAd() {
    if (_bannerView) _bannerView->Load({{"collapsible", "bottom"}});
}

void MaxIntegration::ShowBanner() {
    GameTracker::TrackerForFb(BannerRequestEvent);
    if (_bannerView) {
        // Replacing the view takes the old banner off the screen and cuts off any load still on
        // its way, so the load below starts from a fresh view.
        _bannerView.reset();
        CreateBannerView();
    }
    LoadBannerCollapsibleAd();
}

// Hiding means swapping the view for a new, unloaded one: the strip disappears, and a view stays
// at hand for the next ShowBanner.
void MaxIntegration::HiddenBanner() {
    if ((openBigBanner == 1 || openBigBanner == 2) && _bannerView) {
        _bannerView.reset();
        CreateBannerView();
    }
}

// ---------------------------------------------------------------- native overlay

void MaxIntegration::LoadNativeOverlayAd() {
    Engine::Log::Info("Loading native overlay ad.");
    // The banner network serves no native overlay: every load fails and follows the retry rule.
    Engine::Log::Error("Native Overlay ad failed to load an ad  with error: no native overlay format");
    // No path resets this counter, so successive waits grow from 2 s to 64 s and stay there.
    ++_nativeOverlayAdRetryAttempt;
    ScheduleRetry(_nativeOverlayAdRetryAttempt, &MaxIntegration::LoadNativeOverlayAd);
}

void MaxIntegration::ShowAdNativeOverlay() { Engine::Log::Info("Showing Native Overlay ad."); }

void MaxIntegration::HideAdNativeOverlay() { Engine::Log::Info("Hiding Native Overlay ad."); }

// ---------------------------------------------------------------- revenue

void MaxIntegration::OnPaidImpression(ADType type, const Kelvarin::ImpressionData& impression) {
    UpdateADRevenue(type, impression.revenue);
    // Sent for every impression, also one with negative revenue, which UpdateADRevenue has
    // skipped. One with zero revenue is booked there but sends no first-day or first-week event.
    GameTracker::TrackerForAro(impression);
    if (impression.revenue <= 0.0) return;
    const int day = RealDayIndex();
    // Day 0 sends the first-day event, days 1 to 6 the first-week event and later days neither.
    // Revenue of 0.004 is sent as 4.
    if (day == 0) {
        GameTracker::TrackerForFb(FirstDayRevenueEvent, impression.revenue * SocialRevenueScale);
    } else if (day <= LastFirstWeekDay) {
        GameTracker::TrackerForFb(FirstWeekRevenueEvent, impression.revenue * SocialRevenueScale);
    }
}

// Finds the entry for `type` or appends an empty one, which keeps the table in order of first use.
// The reference points into a vector, so a later call that appends an entry can invalidate it;
// fetch it again rather than keep it.
ADRevenueData& MaxIntegration::RevenueOf(ADType type) {
    const auto found = std::find_if(m_ADRevenue.begin(), m_ADRevenue.end(), [type](const auto& entry) { return entry.first == type; });
    if (found != m_ADRevenue.end()) return found->second;
    return m_ADRevenue.emplace_back(type, ADRevenueData{}).second;
}

void MaxIntegration::UpdateADRevenue(ADType type, double revenue) {
    if (revenue < 0.0) return;
    GameTracker::TrackerForFb(ImpressionRevenueEvent, static_cast<double>(static_cast<float>(revenue)));
    // Each impression is booked under its own type and again in the running sum over all types.
    for (const ADType booked : {type, ADType::SumAd}) {
        ADRevenueData& data = RevenueOf(booked);
        ++data.count;
        data.revenue += revenue;
    }
    SetUserTotalRevenue01(UserTotalRevenue01() + static_cast<float>(revenue));
    SetUserTotalRevenue001(UserTotalRevenue001() + static_cast<float>(revenue));
    SetUserRevenue(RevenueJson());
    ADRevenueData& sum = RevenueOf(ADType::SumAd);
    // Only the sum entry starts over; the per-type entries keep growing. With interstitials at
    // 0.004, the first leaves the sum at 0.004 and the second takes it to 0.008, past 0.005, so it
    // is cleared and the table is stored again with the zeroed sum.
    if (sum.revenue >= SumAdResetRevenue) {
        sum = ADRevenueData{};
        SetUserRevenue(RevenueJson());
    }
    if (UserTotalRevenue01() >= Total01Threshold) SetUserTotalRevenue01(0.0f);
    // The event carries the whole total, including what went over the threshold. Three
    // interstitials at 0.004 give about 0.012, which is sent, and the total restarts at 0.
    if (const float total = UserTotalRevenue001(); total >= Total001Threshold) {
        GameTracker::TrackerForFb(TotalRevenueEvent, static_cast<double>(total));
        SetUserTotalRevenue001(0.0f);
    }
}

std::string MaxIntegration::RevenueJson() const {
    // The ordered variant keeps insertion order, so types appear in the text in the order they
    // were first booked.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [type, data] : m_ADRevenue) {
        json[std::string(ToString(type))] = {{"count", data.count}, {"revenue", data.revenue}};
    }
    return json.dump();
}

std::string MaxIntegration::UserRevenue() const {
    return prefs != nullptr ? prefs->GetString(k_UserRevenue) : memoryUserRevenue;
}

// A store without this key reads as 0, so the first impression starts the total.
float MaxIntegration::UserTotalRevenue01() const {
    return prefs != nullptr ? prefs->GetFloat(k_UserTotalRevenue01, 0.0f) : memoryTotal01;
}

float MaxIntegration::UserTotalRevenue001() const {
    return prefs != nullptr ? prefs->GetFloat(k_UserTotalRevenue001, 0.0f) : memoryTotal001;
}

// Each setter picks between store and memory by the same null check as its getter; the two must
// stay in step, or a total would be written in one place and read from the other.
void MaxIntegration::SetUserRevenue(const std::string& json) {
    if (prefs != nullptr) {
        prefs->SetString(k_UserRevenue, json);
    } else {
        memoryUserRevenue = json;
    }
}

void MaxIntegration::SetUserTotalRevenue01(float value) {
    if (prefs != nullptr) {
        prefs->SetFloat(k_UserTotalRevenue01, value);
    } else {
        memoryTotal01 = value;
    }
}

void MaxIntegration::SetUserTotalRevenue001(float value) {
    if (prefs != nullptr) {
        prefs->SetFloat(k_UserTotalRevenue001, value);
    } else {
        memoryTotal001 = value;
    }
}

}  // namespace Game::AD
