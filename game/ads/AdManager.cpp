/*
 * Gates ad requests before they reach the integration object and answers the callback itself when
 * one is turned away. Awake copies the designer settings into working state and starts the
 * integration; Update then runs the two cool-downs that ShowInterAd consults. ServesAds is the
 * shared test for most requests, so the platform, the skip flag and the integration object have to
 * be settled before Init.
 */
#include "game/ads/AdManager.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace Game::AD {

void AdManager::Awake() {
    MonoSingleton<AdManager>::Awake();
    isSkipAd = settings.IsSkipAd;
    integrationPlatform = settings.IntegrationPlatform;
    offRew = settings.OffRew;
    if (integrationPlatform == AdIntegrationPlatform::Max) gameAd = settings.MaxIntegration;
    // Init below relies on this being settled first. UseIntegration reloads the flag from the
    // settings, so the skip forced here ends once an integration is supplied.
    if (integrationPlatform == AdIntegrationPlatform::None) isSkipAd = true;
    if (integrationPlatform != AdIntegrationPlatform::None && !gameAd) {
        Engine::Log::ErrorF("[AdManager]: no integration object for platform {}; ads are answered at once",
                            static_cast<int>(integrationPlatform));
    }
    Init();
}

void AdManager::Init() {
    if (ServesAds()) gameAd->Init();
}

void AdManager::UseIntegration(Engine::Ref<IGameAd> integration) {
    integrationPlatform = AdIntegrationPlatform::Max;
    gameAd = std::move(integration);
    isSkipAd = settings.IsSkipAd;
    Init();
}

bool AdManager::ServesAds() const {
    return integrationPlatform != AdIntegrationPlatform::None && !isSkipAd && gameAd;
}

// Each timer runs only while its flag is false. The limits are read every frame, so a changed
// limit also applies to a cool-down in progress: at 40 seconds counted, lowering 60 to 30 ends it
// on the next update.
void AdManager::Update() {
    const float dt = Engine::Time::DeltaTime();
    if (!off) {
        countPlayAdSecondAfter += dt;
        if (countPlayAdSecondAfter >= static_cast<float>(timeBetweenAds)) {
            off = true;
            countPlayAdSecondAfter = 0.0f;
        }
    }
    if (!offRew) {
        countPlayAdSecondAfterOfRew += dt;
        if (countPlayAdSecondAfterOfRew >= static_cast<float>(timeBetweenAdsOfRew)) {
            offRew = true;
            countPlayAdSecondAfterOfRew = 0.0f;
        }
    }
}

// The threshold is inclusive: with the default of 10, pass level 9 is answered at once and 10 may
// reach the integration.
void AdManager::ShowInterAd(const std::string& scene, std::function<void()> onShowFinish) {
    if (ServesAds() && off && offRew && PassLevel() >= interProtectionLevel) {
        off = false;  // the cool-down restarts whether or not the network manages to show one
        gameAd->ShowInterAd(scene, std::move(onShowFinish));
        return;
    }
    if (onShowFinish) onShowFinish();
}

void AdManager::ShowRewardAd(const std::string& scene, std::function<void(bool)> callback) {
    if (ServesAds()) {
        gameAd->ShowRewardAd(scene, std::move(callback));
        return;
    }
    if (callback) callback(true);
}

void AdManager::ShowBanner() {
    if (ServesAds() && PassLevel() >= collapsibleProtectionLevel) gameAd->ShowBanner();
}

void AdManager::HiddenBanner() {
    if (ServesAds()) gameAd->HiddenBanner();
}

// Depends only on an integration object being present; the skip flag and the pass level are not
// consulted here.
void AdManager::ShowAdNativeOverlay() {
    if (IGameAd* ad = gameAd.Get()) ad->ShowAdNativeOverlay();
}

void AdManager::HideAdNativeOverlay() {
    if (IGameAd* ad = gameAd.Get()) ad->HideAdNativeOverlay();
}

}  // namespace Game::AD
