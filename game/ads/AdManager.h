#pragma once
// The one entry point through which the game asks for advertisements. It decides whether a
// request reaches the ad network integration or is answered at once: callers never learn which.
// An interstitial request always ends in its finish callback, a rewarded one always in a success
// flag (true when no integration serves ads).
//
//     AdManager::Instance().ShowRewardAd("Revival", [](bool ok) { if (ok) Revive(); });
//
// Pacing: two cool-downs in scaled game time (interstitials; the pause after a rewarded ad) and
// two progress thresholds on the player's pass level. The remote configuration overwrites the four
// numbers at start-up. Pacing lives in memory only: a new launch starts with both cool-downs over.
#include "engine/core/Object.h"
#include "game/ads/AdIntegrationPlatform.h"
#include "game/ads/IGameAd.h"
#include "game/core/MonoSingleton.h"

#include <functional>
#include <string>

namespace Game::AD {

// Designer data of the ad manager.
struct AdManagerSettings {
    bool IsSkipAd = false;
    AdIntegrationPlatform IntegrationPlatform = AdIntegrationPlatform::None;
    // The integration object used with Max; empty until an integration exists.
    Engine::Ref<IGameAd> MaxIntegration;
    // Whether the rewarded-ad pause is over at launch.
    bool OffRew = true;
};

class AdManager final : public Kelvarin::MonoSingleton<AdManager> {
public:
    static constexpr int DefaultCollapsibleProtectionLevel = 3;
    static constexpr int DefaultInterProtectionLevel = 10;
    static constexpr int DefaultTimeBetweenAds = 60;
    static constexpr int DefaultTimeBetweenAdsOfRew = 30;

    AdManager() = default;
    explicit AdManager(AdManagerSettings designerSettings) : settings(std::move(designerSettings)) {}

    // Starts the integration when one serves ads.
    void Init();
    // Serves ads through `integration` from now on (the mediation platform), and starts it.
    void UseIntegration(Engine::Ref<IGameAd> integration);

    // Interstitial: reaches the integration only with an integration, no skip, both cool-downs
    // over and a pass level of at least InterProtectionLevel (the cool-down restarts then);
    // otherwise `onShowFinish` (may be empty) runs at once.
    void ShowInterAd(const std::string& scene, std::function<void()> onShowFinish = {});
    // Rewarded: reaches the integration unless there is none or ads are skipped; then
    // `callback(true)` at once. No cool-down, no protection level.
    void ShowRewardAd(const std::string& scene, std::function<void(bool)> callback);
    // Banner: with an integration, no skip and a pass level of at least CollapsibleProtectionLevel.
    void ShowBanner();
    void HiddenBanner();
    void ShowAdNativeOverlay();
    void HideAdNativeOverlay();

    // --- numbers the remote configuration sets (whole numbers; seconds or pass levels)
    [[nodiscard]] int TimeBetweenAds() const { return timeBetweenAds; }
    void SetTimeBetweenAds(int seconds) { timeBetweenAds = seconds; }
    [[nodiscard]] int InterProtectionLevel() const { return interProtectionLevel; }
    void SetInterProtectionLevel(int level) { interProtectionLevel = level; }
    [[nodiscard]] int CollapsibleProtectionLevel() const { return collapsibleProtectionLevel; }
    void SetCollapsibleProtectionLevel(int level) { collapsibleProtectionLevel = level; }
    [[nodiscard]] int TimeBetweenAdsOfRew() const { return timeBetweenAdsOfRew; }
    void SetTimeBetweenAdsOfRew(int seconds) { timeBetweenAdsOfRew = seconds; }

    // --- pacing state
    [[nodiscard]] bool IsSkipAd() const { return isSkipAd; }
    void SetSkipAd(bool skip) { isSkipAd = skip; }
    [[nodiscard]] AdIntegrationPlatform IntegrationPlatform() const { return integrationPlatform; }
    // Interstitial cool-down over.
    [[nodiscard]] bool Off() const { return off; }
    // Rewarded-ad pause over. The integration clears it when it really shows a rewarded ad.
    [[nodiscard]] bool OffRew() const { return offRew; }
    void SetOffRew(bool value) { offRew = value; }

    // The player's progress the thresholds compare with (the level flow's pass level). Without a
    // source the pass level reads 0, so interstitials and banners wait for it.
    void SetPassLevelSource(std::function<int()> source) { passLevelSource = std::move(source); }
    [[nodiscard]] int PassLevel() const { return passLevelSource ? passLevelSource() : 0; }

protected:
    void Awake() override;
    void Update() override;

private:
    [[nodiscard]] bool ServesAds() const;

    AdManagerSettings settings;
    bool isSkipAd = false;
    AdIntegrationPlatform integrationPlatform = AdIntegrationPlatform::None;
    bool off = true;
    bool offRew = true;
    float countPlayAdSecondAfter = 0.0f;
    float countPlayAdSecondAfterOfRew = 0.0f;
    int collapsibleProtectionLevel = DefaultCollapsibleProtectionLevel;
    int interProtectionLevel = DefaultInterProtectionLevel;
    int timeBetweenAds = DefaultTimeBetweenAds;
    int timeBetweenAdsOfRew = DefaultTimeBetweenAdsOfRew;
    Engine::Ref<IGameAd> gameAd;
    std::function<int()> passLevelSource;
};

}  // namespace Game::AD
