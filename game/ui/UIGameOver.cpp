/*
 * Builds the death page, plays its show and hide, and carries out the player's choice. Bind looks
 * up the layout's objects once, Initialise connects the buttons, and each show decides from
 * countRevive which of them to offer. Revive and Replay act through the static links and both
 * write countRevive, so the choice made on one show shapes the next. The timers and tweens of an
 * animation are kept in members, because show and hide both begin by stopping whatever the
 * previous one left running.
 */
#include "game/ui/UIGameOver.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/analytics/GameTracker.h"
#include "game/core/UiTweens.h"
#include "game/level/GameSettings.h"
#include "game/level/LevelController.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/ui/PageLayout.h"
#include "game/ui/RewardedVideoButton.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGamepadButton.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Kelvarin {

namespace {

using PageLayout::FindComponent;
using PageLayout::FindObject;
using PageLayout::SetActive;

constexpr const char* LogPrefix = "[UI Game Over]";

Game::AD::AdManager& Ads() { return Game::AD::AdManager::Instance(); }

}  // namespace

UIGameOver* UIGameOver::Create(const nlohmann::json& description, Engine::Transform* parent) {
    return PageLayout::CreatePage<UIGameOver>(description, parent, LogPrefix,
                                       [&](auto& page, Engine::GameObject& root) { page.Bind(root, description); });
}

UIGameOver* UIGameOver::Load(const std::string& filePath, Engine::Transform* parent) {
    return PageLayout::Load<UIGameOver>(filePath, parent, LogPrefix);
}

// Problems are collected in two lists instead of ending the build, so one broken layout reports
// all its gaps at once. The page is then used with null references, which is why the other methods
// test each one before use.
void UIGameOver::Bind(Engine::GameObject& root, const nlohmann::json& description) {
    std::vector<std::string> missing;
    std::vector<std::string> errors;
    dotsBackground = DotsBackground::Bind(description.value("dotsBackground", nlohmann::json()), root, errors);
    contentCanvasGroup = FindComponent<Engine::CanvasGroup>(root, Paths::Content, missing);
    requestErrorTip = FindObject(root, Paths::RequestErrorTip, missing);
    continueButton = FindComponent<Engine::Button>(root, Paths::ContinueButton, missing);
    homeButton = FindComponent<Engine::Button>(root, Paths::HomeButton, missing);
    tapToContinueText = FindComponent<Engine::Text>(root, Paths::TapToContinueText, missing);

    // The parts below are searched from the revive button's own object, so their paths are
    // relative to it: "AdsContent/CurrencyIcon" here stands for
    // "Content/ReviveButton/AdsContent/CurrencyIcon" in the page.
    if (Engine::GameObject* reviveObject = FindObject(root, Paths::ReviveButton, missing)) {
        RewardedVideoButton::Parts parts;
        parts.backgroundImage = reviveObject->GetComponent<Engine::Image>();
        parts.button = reviveObject->GetComponent<Engine::Button>();
        if (parts.backgroundImage == nullptr || parts.button == nullptr)
            missing.push_back(std::string(Paths::ReviveButton) + " (its image and button)");
        parts.adsContentObject = FindObject(*reviveObject, Paths::ReviveAdsContent, missing);
        parts.currencyIconImage = FindComponent<Engine::Image>(*reviveObject, Paths::ReviveCurrencyIcon, missing);
        parts.currencyText = FindComponent<Engine::Text>(*reviveObject, Paths::ReviveCurrencyText, missing);
        // Without a "reviveButton" entry the empty object yields empty sprite names. Only a
        // missing "activeSprite" is reported; "blockedSprite" may be left out silently.
        const nlohmann::json sprites = description.value("reviveButton", nlohmann::json::object());
        parts.activeBackgroundSprite = sprites.value("activeSprite", std::string());
        parts.blockedBackgroundSprite = sprites.value("blockedSprite", std::string());
        if (!sprites.contains("activeSprite")) errors.emplace_back("$.reviveButton.activeSprite: missing");
        auto& button = reviveObject->AddComponent<RewardedVideoButton>();
        button.Configure(parts);
        reviveButton = &button;
    }

    PageLayout::LocalizeLabels(root, description, missing, errors);

    for (const std::string& path : missing)
        Engine::Log::ErrorF("{}: The layout has no usable object at \"{}\"", LogPrefix, path);
    for (const std::string& error : errors) Engine::Log::ErrorF("{}: {}", LogPrefix, error);

    // Runs after the lookups because it needs the bound buttons. A button that was not found gets
    // no gamepad component, and the others are still tagged.
    auto tag = [](Engine::Button* button) {
        if (button != nullptr)
            button->GetGameObject().AddComponent<UIGamepadButton>().Configure(*button, UIGamepadButtonTag::GameOver);
    };
    tag(ReviveButtonButton());
    tag(continueButton.Get());
    tag(homeButton.Get());
}

// Null both when the revive button was never bound and when it was bound without a button part.
Engine::Button* UIGameOver::ReviveButtonButton() const {
    const RewardedVideoButton* button = reviveButton.Get();
    return button != nullptr ? button->GetButton() : nullptr;
}

bool UIGameOver::IsWuJinLevel() {
    return links.IsWuJinLevel();
}

void UIGameOver::Initialise() {
    if (RewardedVideoButton* button = reviveButton.Get()) {
        LevelSystem::CurrencyPrice price;
        price = links.GetRevivePrice();
        // The mode is passed as a function, not as a value, so the button can ask again later; the
        // price below is read once, here.
        button->SetSources(links.SubscribeCurrencyChanged, [] { return IsWuJinLevel(); });
        // The completion can arrive after an advertisement, so it holds a Ref and checks it
        // instead of capturing this; if the page is gone, the result is dropped.
        Engine::Ref<UIGameOver> page = this;
        button->Initialise(
            [page](bool success) {
                if (UIGameOver* p = page.Get()) p->Revive(success);
            },
            price);
    }
    // Continue and home share one handler. It captures this, so the subscription is stored in the
    // page's list, which OnDestroy clears.
    auto onClick = [this](Engine::Button* button) {
        if (button != nullptr) subscriptions.push_back(button->onClick.Subscribe([this] { Replay(); }));
    };
    onClick(continueButton.Get());
    onClick(homeButton.Get());
    SetActive(requestErrorTip.Get(), false);
}

// The error tip's timer is cancelled separately because KillTransitions leaves it alone: the tip
// runs on its own clock, not as part of a show or hide.
void UIGameOver::OnDestroy() {
    subscriptions.clear();
    KillTransitions();
    GetRuntime().Timers().Cancel(errorTipTimer);
}

// Must run before a new show or hide starts. A banner timer left pending would bring the banner
// back after the hide had removed it, and an old fade would compete with the new one over the same
// alpha or colour.
void UIGameOver::KillTransitions() {
    GetRuntime().Timers().Cancel(bannerTimer);
    contentFade.Kill();
    tapToContinueFade.Kill();
    backgroundFade.Kill();
}

void UIGameOver::PlayShowAnimation() {
    KillTransitions();
    SetActive(requestErrorTip.Get(), false);

    // The banner is taken down first and asked for again 0.2 s later. The timer stays in
    // bannerTimer so that a hide within that time can cancel it.
    if (countRevive <= 0) {
        Ads().HiddenBanner();
        bannerTimer = GetRuntime().Timers().After(
            BannerAgainSeconds, Engine::TimeBase::Game, [] { Ads().ShowBanner(); }, this);
    } else {
        Ads().ShowInterAd(FailedInterScene);
    }

    // The last hide left the background black; the dots draw over a clear one.
    if (Engine::Image* background = dotsBackground.backgroundImage.Get()) background->color = Engine::Color::White();
    dotsBackground.ApplyParams();
    if (Engine::CanvasGroup* content = contentCanvasGroup.Get()) {
        // The fade starts only after its 0.1 s delay, so alpha has to be zero already or the
        // content would flash. It is fully visible after 0.1 + 0.4 = 0.5 s.
        content->alpha = 0.0f;
        contentFade = UiTweens::CanvasGroupAlpha(*content, 1.0f, ContentFadeInSeconds).SetDelay(ContentFadeInDelaySeconds);
    }

    ReportPageOpened();
    // The hide clears only the GameOver bit, so the Game group stays off until something else
    // enables it.
    UIGamepadButton::EnableTag(UIGamepadButtonTag::GameOver);
    UIGamepadButton::DisableTag(UIGamepadButtonTag::Game);

    Engine::Button* continueTarget = continueButton.Get();
    // Locked again on every show, since the previous one ended with the button unlocked.
    if (continueTarget != nullptr) continueTarget->SetInteractable(false);
    Engine::Ref<Engine::Button> continueRef = continueTarget;
    auto unlockContinue = [continueRef] {
        if (Engine::Button* button = continueRef.Get()) button->SetInteractable(true);
    };
    // Both branches unlock the button after 3.0 + 0.5 = 3.5 s: with the text, when its fade
    // completes; without it, through a plain delayed call, so a missing label cannot leave the
    // button locked. Either one sits in tapToContinueFade, where KillTransitions finds it.
    if (Engine::Text* tap = tapToContinueText.Get()) {
        tap->color.a = 0.0f;
        tapToContinueFade = UiTweens::GraphicAlpha(*tap, 1.0f, TapToContinueFadeSeconds)
                                .SetDelay(TapToContinueDelaySeconds)
                                .OnComplete(unlockContinue);
    } else {
        tapToContinueFade = GetRuntime()
                                .Tweens()
                                .DelayedCall(TapToContinueDelaySeconds + TapToContinueFadeSeconds, unlockContinue,
                                             Engine::TimeBase::Game, this);
    }

    // With countRevive at 0 revive shows and home is hidden; at 1 it is the reverse, so the two
    // are not offered together.
    const bool firstDeath = countRevive <= 0;
    if (RewardedVideoButton* revive = reviveButton.Get()) revive->GetGameObject().SetActive(firstDeath);
    if (Engine::Button* home = homeButton.Get()) home->GetGameObject().SetActive(!firstDeath);
}

void UIGameOver::PlayHideAnimation() {
    KillTransitions();
    Ads().HiddenBanner();
    UIGamepadButton::DisableTag(UIGamepadButtonTag::GameOver);
    if (Engine::CanvasGroup* content = contentCanvasGroup.Get())
        contentFade = UiTweens::CanvasGroupAlpha(*content, 0.0f, ContentFadeOutSeconds);
    // The close is reported when the darkening ends after 0.3 s, by which time the 0.2 s content
    // fade is over. Without a background there is no tween to wait for, so it is reported at once.
    if (Engine::Image* background = dotsBackground.backgroundImage.Get()) {
        backgroundFade = UiTweens::GraphicColor(*background, Engine::Color::Black(), BackgroundDarkenSeconds)
                             .OnComplete([this] { ReportPageClosed(); });
    } else {
        ReportPageClosed();
    }
}

void UIGameOver::Revive(bool success) {
    // Counted before the result is looked at: a failed advertisement uses up the offer too, and
    // the next show has the home button unless Replay or ResetCountRevive sets the count back to
    // 0.
    ++countRevive;
    if (IsWuJinLevel()) {
        // An endless run is revived whatever the ad answered.
        links.OnWuJinRevive();
    } else if (success) {
        links.OnRevive();
    } else {
        links.OnReplayLevel();
        PageLayout::ShowForSeconds(requestErrorTip.Get(), ErrorTipSeconds, errorTipTimer, *this);
        // Leaves before the buff below, so invincibility is granted only on the two paths that
        // revive.
        return;
    }
    links.AddBuffer(Buffer::PlayerBuffer{.bufferType = Buffer::BufferType::WuDi,
                                         .value = ReviveInvincibilityValue,
                                         .duration = ReviveInvincibilitySeconds});
}

void UIGameOver::PlayButtonSound() { Engine::AudioSystem::Get(GetRuntime()).Play(ButtonSound); }

// The endless branch ends the run and hides the page itself; the classic one only asks for the
// replay and plays the sound. Both then clear the count, so the next death offers a revive again,
// and close any invincibility.
void UIGameOver::Replay() {
    if (IsWuJinLevel()) {
        links.TriggerFinalDeath();
        if (UIController* pages = Controller()) pages->HidePage<UIGameOver>();
        GameTracker::TrackerEvent(WuJinClickContinueEvent);
    } else {
        PlayButtonSound();
        links.OnReplayLevel();
        GameTracker::TrackerEvent(LevelReplayEvent);
    }
    countRevive = 0;
    links.CloseWudi();
}

bool UIGameOver::OnBackPressed() {
    // Declining the revive: the home button when it shows, otherwise continue (locked for its first seconds).
    for (Engine::Button* button : {homeButton.Get(), continueButton.Get()}) {
        // The first visible button decides, and the result of its click is returned even if it
        // refuses the press; the loop does not go on to the other one. False at the end means
        // neither was showing.
        if (button != nullptr && button->GetGameObject().ActiveInHierarchy()) return button->Click();
    }
    return false;
}

}  // namespace Kelvarin
