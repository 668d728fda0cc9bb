#pragma once
// The page shown when the character dies, in classic and in endless levels. On the first death of a run it
// offers one revive that costs a rewarded advertisement (RewardedVideoButton); otherwise, or when the player
// declines through the continue button, it leads to a replay (classic) or to the endless result.
//
// Show: the content fades in; the continue button takes presses only once "tap to continue" has faded in,
// 3.5 s after the show. The first death of a run shows the revive button and asks for the banner again;
// a later one shows the home button instead and asks for an interstitial ("ClassicGameOverFailed").
// Hide: the content fades out and the background darkens to black, then the page reports itself closed.
//
// CountRevive is the one state kept between shows: 0 when a run starts (the main menu's play button calls
// ResetCountRevive), 1 after a revive attempt, 0 again after Replay.
//
// The layout (data/UI/Pages/GameOver.json) names its objects as the Paths below; a missing object is logged
// once when the page is built and the feature it carries does nothing. What the page calls outside the UI
// goes through Links() (see UIGameOverLinks).
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/time/TimerService.h"
#include "engine/time/TweenCase.h"
#include "game/ui/DotsBackground.h"
#include "game/ui/UIGameOverLinks.h"
#include "game/ui/UIPage.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
class Transform;
}  // namespace Engine

namespace Kelvarin {

class RewardedVideoButton;

class UIGameOver final : public UIPage {
public:
    static constexpr float BannerAgainSeconds = 0.2f;
    static constexpr float ContentFadeInSeconds = 0.4f;
    static constexpr float ContentFadeInDelaySeconds = 0.1f;
    static constexpr float TapToContinueDelaySeconds = 3.0f;
    static constexpr float TapToContinueFadeSeconds = 0.5f;
    static constexpr float ErrorTipSeconds = 3.0f;
    static constexpr float ContentFadeOutSeconds = 0.2f;
    static constexpr float BackgroundDarkenSeconds = 0.3f;
    // The invincibility that comes with a revive: 3 s.
    static constexpr float ReviveInvincibilityValue = 3.0f;
    static constexpr int ReviveInvincibilitySeconds = 3;
    static constexpr const char* FailedInterScene = "ClassicGameOverFailed";
    static constexpr const char* LevelReplayEvent = "level_replay";
    static constexpr const char* WuJinClickContinueEvent = "wujin_click_continue";
    static constexpr const char* ButtonSound = "button";

    struct Paths {
        static constexpr const char* Content = "Content";
        static constexpr const char* RequestErrorTip = "Content/RequestErrorTip";
        static constexpr const char* ReviveButton = "Content/ReviveButton";
        static constexpr const char* HomeButton = "Content/HomeButton";
        static constexpr const char* ContinueButton = "ContinueButton";
        static constexpr const char* TapToContinueText = "ContinueButton/TapToContinue";
        // Below the revive button.
        static constexpr const char* ReviveAdsContent = "AdsContent";
        static constexpr const char* ReviveCurrencyIcon = "AdsContent/CurrencyIcon";
        static constexpr const char* ReviveCurrencyText = "AdsContent/CurrencyText";
    };

    // Builds the page from a description under `parent` (the page controller's object): "layout",
    // "dotsBackground" (see DotsBackground::Bind), "reviveButton" ({"activeSprite", "blockedSprite"}),
    // "labels" (object path -> text key). Errors are logged with "[UI Game Over]: "; null when nothing was
    // built. The caller registers the page with the page controller.
    static UIGameOver* Create(const nlohmann::json& description, Engine::Transform* parent);
    static UIGameOver* Load(const std::string& filePath, Engine::Transform* parent);

    [[nodiscard]] static UIGameOverLinks& Links() { return links; }
    static void SetLinks(UIGameOverLinks pageLinks) { links = std::move(pageLinks); }
    static void Reset() { links = UIGameOverLinks(); }

    // --- UIPage
    void Initialise() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;
    bool OnBackPressed() override;

    // Completion of the revive button: revive (or, a failed ad in a classic level, replay).
    void Revive(bool success);
    // Continue and home buttons: leave the death screen.
    void Replay();
    void ResetCountRevive() { countRevive = 0; }
    [[nodiscard]] int CountRevive() const { return countRevive; }

    [[nodiscard]] RewardedVideoButton* ReviveButton() const { return reviveButton.Get(); }
    [[nodiscard]] Engine::Button* ReviveButtonButton() const;
    [[nodiscard]] Engine::Button* ContinueButton() const { return continueButton.Get(); }
    [[nodiscard]] Engine::Button* HomeButton() const { return homeButton.Get(); }
    [[nodiscard]] Engine::GameObject* RequestErrorTip() const { return requestErrorTip.Get(); }
    [[nodiscard]] Engine::CanvasGroup* ContentCanvasGroup() const { return contentCanvasGroup.Get(); }
    [[nodiscard]] Engine::Text* TapToContinueText() const { return tapToContinueText.Get(); }
    [[nodiscard]] const DotsBackground& GetDotsBackground() const { return dotsBackground; }

protected:
    void OnDestroy() override;

private:
    void Bind(Engine::GameObject& root, const nlohmann::json& description);
    void KillTransitions();
    void PlayButtonSound();
    [[nodiscard]] static bool IsWuJinLevel();

    DotsBackground dotsBackground;
    Engine::Ref<Engine::CanvasGroup> contentCanvasGroup;
    Engine::Ref<Engine::GameObject> requestErrorTip;
    Engine::Ref<RewardedVideoButton> reviveButton;
    Engine::Ref<Engine::Button> continueButton;
    Engine::Ref<Engine::Button> homeButton;
    int countRevive = 0;
    Engine::Ref<Engine::Text> tapToContinueText;

    Engine::TimerHandle bannerTimer;
    Engine::TimerHandle errorTipTimer;
    Engine::TweenCase contentFade;
    Engine::TweenCase tapToContinueFade;
    Engine::TweenCase backgroundFade;
    std::vector<Engine::Subscription> subscriptions;

    static inline UIGameOverLinks links;
};

}  // namespace Kelvarin
