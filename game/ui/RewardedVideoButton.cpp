/*
 * Runs a button that trades a watched ad for a reward. SetSources has to come before Initialise,
 * the one place where the currency source is used. Initialise hooks up click and currency events
 * and draws the button; a click goes to the ad manager, whose answer is passed to the completion
 * callback. Clear drops both subscriptions and hides the object.
 */
#include "game/ui/RewardedVideoButton.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/level/LevelController.h"

namespace Kelvarin {

void RewardedVideoButton::Configure(const Parts& parts) {
    backgroundImage = parts.backgroundImage;
    activeBackgroundSprite = parts.activeBackgroundSprite;
    blockedBackgroundSprite = parts.blockedBackgroundSprite;
    adsContentObject = parts.adsContentObject;
    currencyIconImage = parts.currencyIconImage;
    currencyText = parts.currencyText;
    button = parts.button;
}

void RewardedVideoButton::SetSources(CurrencyChanges changes, EndlessQuery endless) {
    currencyChanges = std::move(changes);
    isEndless = std::move(endless);
}

void RewardedVideoButton::Initialise(std::function<void(bool)> callback, LevelSystem::CurrencyPrice price) {
    currencyPrice = price;
    completeCallback = std::move(callback);
    if (Engine::Button* target = button.Get()) {
        clickSubscription = target->onClick.Subscribe([this] { OnClick(); });
    }
    if (currencyChanges) {
        currencySubscription = currencyChanges(currencyPrice.currencyType, [this] { OnCurrencyChanged(); });
    }
    isInitialised = true;
    Redraw();
}

// Initialise doesn't activate the object again, so a caller that reuses the button after Clear has
// to show it.
void RewardedVideoButton::Clear() {
    currencyPrice = {};
    completeCallback = nullptr;
    currencySubscription.Reset();
    clickSubscription.Reset();
    if (Engine::Button* target = button.Get()) target->onClick.Clear();
    isInitialised = false;
    GetGameObject().SetActive(false);
}

// Both handlers capture this, so their subscriptions are released when the button is destroyed.
void RewardedVideoButton::OnDestroy() {
    currencySubscription.Reset();
    clickSubscription.Reset();
}

void RewardedVideoButton::Redraw() {
    ++redraws;
    if (Engine::GameObject* content = adsContentObject.Get()) content->SetActive(true);
    if (Engine::Image* image = backgroundImage.Get()) image->sprite = activeBackgroundSprite;
}

void RewardedVideoButton::OnCurrencyChanged() {
    // Redraw would switch the ad mark back on, so it is skipped while ads are off. Without an ad
    // manager the redraw still happens.
    const auto* ads = Game::AD::AdManager::TryInstance();
    if (ads != nullptr && ads->IsSkipAd()) return;
    Redraw();
}

void RewardedVideoButton::OnClick() {
    Engine::AudioSystem::Get(GetRuntime()).Play(ButtonSound);
    // Asked at each click, so the ad scene isn't fixed when the button is initialised.
    const bool endless = isEndless ? isEndless() : LevelSystem::LevelController::IsWuJinLevel();
    // The callback may clear or replace this button's callback: the request keeps its own copy.
    std::function<void(bool)> callback = completeCallback;
    Game::AD::AdManager::Instance().ShowRewardAd(endless ? WuJinRevivalScene : RevivalScene,
                                                 [callback = std::move(callback)](bool success) {
                                                     if (callback) callback(success);
                                                 });
}

}  // namespace Kelvarin
