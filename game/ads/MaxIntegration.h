#pragma once
// The ad integration: drives a mediation network (interstitial and rewarded ads) and a banner
// network (the collapsible bottom banner) for the ad manager. It keeps each format loaded, retries
// a failed load after 2, 4, 8, 16, 32 and then every 64 s (real time, so a paused game still
// reloads), turns the networks' reports into the callbacks the ad manager hands in, and books every
// paid impression: counts and revenue per ad type, the stored revenue totals and the revenue events
// of analytics and the social SDK.
//
// A request never hangs: an interstitial ends in its finish callback (hidden, failed to display,
// not ready, or before the network is up), a rewarded ad in its flag (true once the ad has been
// closed, however early; false when it could not be shown).
//
// Init retries every 3 s until the mediation network reports success. The sdk key and the unit
// identifiers are settings (data/Ads/AdIntegration.json in the shipped game).
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/ads/ADType.h"
#include "game/ads/IBannerNetwork.h"
#include "game/ads/IGameAd.h"
#include "game/ads/IMediationNetwork.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Preferences;
}

namespace Game::AD {

struct MaxIntegrationSettings {
    std::string maxSdkKey;
    // Mediation unit identifiers; the banner one is not used (the banner network serves it).
    std::string androidBannerKey;
    std::string androidInterKey;
    std::string androidRewardKey;
    // The other phone platform's units, kept with the settings and not read here.
    std::string iosBannerKey;
    std::string iosInterKey;
    std::string iosRewardKey;
    // Units of the banner network.
    std::string bannerUnitId;
    std::string nativeOverlayUnitId;
    // The user identifier handed to the mediation network.
    std::string userId;
};

struct ADRevenueData {
    int count = 0;
    double revenue = 0.0;
};

class MaxIntegration final : public Engine::Behaviour, public IGameAd {
public:
    static constexpr const char* k_UserRevenue = "k_UserRevenue";
    static constexpr const char* k_UserTotalRevenue01 = "k_UserTotalRevenue01";
    static constexpr const char* k_UserTotalRevenue001 = "k_UserTotalRevenue001";
    static constexpr float InitRetrySeconds = 3.0f;
    static constexpr int MaxRetryExponent = 6;
    // openBigBanner is 1 from creation on; HiddenBanner acts only for 1 or 2.
    static constexpr int OpenBigBanner = 1;

    // Both networks and the store are borrowed and must outlive the integration (they sit on the
    // same object in the shipped game). `prefs` may be null: the totals then live in memory.
    MaxIntegration(MaxIntegrationSettings settings, Engine::Ref<IMediationNetwork> mediation,
                   Engine::Ref<IBannerNetwork> banner, Engine::Preferences* prefs);

    // --- IGameAd
    void Init() override;
    void ShowAdNativeOverlay() override;
    void HideAdNativeOverlay() override;
    void ShowBanner() override;
    void HiddenBanner() override;
    void ShowInterAd(const std::string& scene, std::function<void()> onShowFinish) override;
    void ShowRewardAd(const std::string& scene, std::function<void(bool)> onShowFinish) override;

    // --- loads, also started by the retry timers
    void LoadInterstitial();
    void LoadRewardedAd();
    void LoadBannerCollapsibleAd();
    // No screen of the game asks for the native overlay; the banner network has no such format,
    // so this logs and keeps none.
    void LoadNativeOverlayAd();

    // 2^min(6, n) seconds: the wait after the n-th consecutive load failure (n >= 1).
    [[nodiscard]] static float RetryDelaySeconds(int attempt);

    // Books one paid impression (negative revenue is ignored).
    void UpdateADRevenue(ADType type, double revenue);

    // The real day index (whole 24-hour periods since the first start; -1 until start-up knows it).
    void SetRealDayIndexSource(std::function<int()> source) { realDayIndexSource = std::move(source); }

    [[nodiscard]] bool IsSuccessfullyInitialized() const { return _isSuccessfullyInitialized; }
    [[nodiscard]] int InterstitialRetryAttempt() const { return _interstitialRetryAttempt; }
    [[nodiscard]] int RewardedRetryAttempt() const { return _rewardedRetryAttempt; }
    [[nodiscard]] int BannerRetryAttempt() const { return bannerRetryAttempt; }
    [[nodiscard]] bool HasBannerView() const { return static_cast<bool>(_bannerView); }
    // Per ad type, in the order the types were first seen.
    [[nodiscard]] const std::vector<std::pair<ADType, ADRevenueData>>& ADRevenue() const { return m_ADRevenue; }
    [[nodiscard]] std::string UserRevenue() const;
    [[nodiscard]] float UserTotalRevenue01() const;
    [[nodiscard]] float UserTotalRevenue001() const;

protected:
    void OnDestroy() override;

private:
    void OnSdkInitialized(bool success);
    void SetUpInterstitial();
    void SetUpRewarded();
    void CreateBannerView();
    void OnPaidImpression(ADType type, const Kelvarin::ImpressionData& impression);
    ADRevenueData& RevenueOf(ADType type);
    void SetUserRevenue(const std::string& json);
    void SetUserTotalRevenue01(float value);
    void SetUserTotalRevenue001(float value);
    [[nodiscard]] std::string RevenueJson() const;
    // Schedules `load` after the back-off for `attempt` (already incremented).
    void ScheduleRetry(int attempt, void (MaxIntegration::*load)());
    [[nodiscard]] int RealDayIndex() const { return realDayIndexSource ? realDayIndexSource() : -1; }

    MaxIntegrationSettings settings;
    Engine::Ref<IMediationNetwork> mediation;
    Engine::Ref<IBannerNetwork> bannerNetwork;
    Engine::Preferences* prefs = nullptr;

    std::vector<std::pair<ADType, ADRevenueData>> m_ADRevenue;
    int _interstitialRetryAttempt = 0;
    int _nativeOverlayAdRetryAttempt = 0;
    int _rewardedRetryAttempt = 0;
    bool _isSuccessfullyInitialized = false;
    bool initSubscribed = false;
    std::function<void()> _interCallback;
    std::function<void(bool)> _rewardCallback;
    std::unique_ptr<IBannerView> _bannerView;
    int bannerRetryAttempt = 0;
    int openBigBanner = OpenBigBanner;
    // Without a store the totals are kept here.
    std::string memoryUserRevenue;
    float memoryTotal01 = 0.0f;
    float memoryTotal001 = 0.0f;
    std::function<int()> realDayIndexSource;
};

}  // namespace Game::AD
