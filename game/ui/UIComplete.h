#pragma once
// The page shown when a campaign level is completed: "LEVEL 2-3", the coins and experience earned
// counting up, one card per weapon type that dropped (with its progress towards the unlock), the level
// progression strip, and the continue button back to the main menu.
//
// Show (times from the show request): interstitial "ClassicPassLevel", then the banner again 0.2 s after
// its end; background to opaque white in 0.3 s, content fading in after 0.1 s; coins count up over 0.4 s
// after 0.2 s, experience over 0.4 s after 0.3 s, written "+07". Without cards the page reports itself
// opened after 0.7 s; with cards each distinct type fades in (0.45 s + 0.1 s per card), the panel grows
// from 335 to 815 units high and the page reports opened after 1.1 s. Hide: the curtain fades in over the
// page, then the page reports itself closed.
//
// The layout (data/UI/Pages/Complete.json) names its objects as the Paths below; "card" is the pooled
// layout of one card (DroppedCardPanel::Paths). What the page calls outside the UI goes through Links().
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/time/TimerService.h"
#include "engine/time/TweenCase.h"
#include "game/character/WeaponType.h"
#include "game/ui/DotsBackground.h"
#include "game/ui/UICompleteLinks.h"
#include "game/ui/UIPage.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class ObjectPool;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Kelvarin {

class BlackFadeBehavior;
class DroppedCardPanel;
class LevelProgressionPanel;

class UIComplete final : public UIPage {
public:
    static constexpr const char* LEVEL_TEXT = "{0} {1}-{2}";
    static constexpr const char* PLUS_TEXT = "+{0}";
    static constexpr const char* PassLevelInterScene = "ClassicPassLevel";
    static constexpr const char* ButtonSound = "button";
    static constexpr float BannerAgainSeconds = 0.2f;
    static constexpr float PanelClosedHeight = 335.0f;
    static constexpr float PanelOpenHeight = 815.0f;
    static constexpr float PanelGrowSeconds = 0.4f;
    static constexpr float BackgroundFadeSeconds = 0.3f;
    static constexpr float ContentFadeSeconds = 0.3f;
    static constexpr float ContentFadeDelaySeconds = 0.1f;
    static constexpr float CountSeconds = 0.4f;
    static constexpr float MoneyCountDelaySeconds = 0.2f;
    static constexpr float ExperienceCountDelaySeconds = 0.3f;
    static constexpr float CardFadeSeconds = 0.5f;
    static constexpr float FirstCardDelaySeconds = 0.45f;
    static constexpr float CardDelayStepSeconds = 0.1f;
    static constexpr float OpenedWithoutCardsSeconds = 0.7f;
    static constexpr float OpenedWithCardsSeconds = 1.1f;

    struct Paths {
        static constexpr const char* Panel = "Window/Panel";
        static constexpr const char* PanelContent = "Window/Panel/Content";
        static constexpr const char* LevelText = "Window/Panel/Content/LevelText";
        static constexpr const char* CardsContainer = "Window/Panel/Content/Cards";
        static constexpr const char* ExperienceGainedText = "Window/Panel/Content/Rewards/Experience/Value";
        static constexpr const char* MoneyGainedText = "Window/Panel/Content/Rewards/Money/Value";
        static constexpr const char* ContinueButton = "ContinueButton";
        // Where the level strip is drawn while the page shows (optional: without it the strip stays put).
        static constexpr const char* LevelProgressionSlot = "LevelProgression";
    };

    // Builds the page from a description under `parent` (the page controller's object): "layout", "card"
    // (the layout of one card), "cardLabels" (path below a card -> text key), "dotsBackground" (see
    // DotsBackground::Bind), "labels" (object path -> text key). Errors are logged with "[UI Complete]: "; null when nothing was built. The caller registers the
    // page with the page controller.
    static UIComplete* Create(const nlohmann::json& description, Engine::Transform* parent);
    static UIComplete* Load(const std::string& filePath, Engine::Transform* parent);

    [[nodiscard]] static UICompleteLinks& Links() { return links; }
    static void SetLinks(UICompleteLinks pageLinks) { links = std::move(pageLinks); }
    static void Reset() { links = UICompleteLinks(); }

    // The curtain faded in over the page when it hides, and the level strip shown with it (both borrowed).
    void SetBlackFade(BlackFadeBehavior* curtain);
    void SetLevelProgressionPanel(LevelProgressionPanel* panel);

    // --- UIPage
    void Initialise() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;
    bool OnBackPressed() override;

    // Data for the next show: world and level numbers (from 1), the coin reward, the experience, the
    // weapon cards that dropped (may repeat).
    void SetData(int world, int level, int money, int experience, std::vector<Strandfire::WeaponType> cards);
    // The experience text as a plain number.
    void UpdateExperienceLabel(int xp);
    // Continue button: back to the menu.
    void ContinueButton();

    // "+07": at least two digits.
    [[nodiscard]] static std::string PlusText(int value);

    [[nodiscard]] Engine::Button* GetContinueButton() const { return continueButton.Get(); }
    [[nodiscard]] Engine::Text* LevelText() const { return levelText.Get(); }
    [[nodiscard]] Engine::Text* MoneyGainedText() const { return moneyGainedText.Get(); }
    [[nodiscard]] Engine::Text* ExperienceGainedText() const { return experienceGainedText.Get(); }
    [[nodiscard]] Engine::RectTransform* PanelRectTransform() const { return panelRectTransform.Get(); }
    [[nodiscard]] Engine::CanvasGroup* PanelContentCanvasGroup() const { return panelContentCanvasGroup.Get(); }
    [[nodiscard]] Engine::Transform* CardsContainer() const { return cardsContainerTransform.Get(); }
    [[nodiscard]] const DotsBackground& GetDotsBackground() const { return dotsBackground; }
    // The cards of the current show, in the order they appear (pooled: valid until the next show).
    [[nodiscard]] const std::vector<DroppedCardPanel*>& ShownCards() const { return shownCards; }

protected:
    void OnDestroy() override;

private:
    void Bind(Engine::GameObject& root, const nlohmann::json& description);
    [[nodiscard]] Engine::GameObject& MakeCard();
    void KillTransitions();
    void OnShowFinished();
    [[nodiscard]] Engine::TweenCase CountUp(Engine::Text* text, int to, float delaySeconds);

    DotsBackground dotsBackground;
    Engine::Ref<Engine::RectTransform> panelRectTransform;
    Engine::Ref<Engine::CanvasGroup> panelContentCanvasGroup;
    Engine::Ref<Engine::Text> levelText;
    nlohmann::json cardTemplate;
    nlohmann::json cardLabels = nlohmann::json::object();
    Engine::Ref<Engine::Transform> cardsContainerTransform;
    Engine::Ref<Engine::Text> experienceGainedText;
    Engine::Ref<Engine::Text> moneyGainedText;
    Engine::Ref<BlackFadeBehavior> blackFade;
    Engine::Ref<LevelProgressionPanel> levelProgressionPanel;
    Engine::Ref<Engine::RectTransform> levelProgressionSlot;
    int currentWorld = 1;
    int currentLevel = 1;
    int collectedMoney = 0;
    int collectedExperience = 0;
    std::vector<Strandfire::WeaponType> collectedCards;
    std::unique_ptr<Engine::ObjectPool> cardsUIPool;
    Engine::Ref<Engine::Button> continueButton;

    std::vector<DroppedCardPanel*> shownCards;
    std::vector<Engine::TweenCase> transitions;
    Engine::TimerHandle bannerTimer;
    Engine::TimerHandle openedTimer;
    std::vector<Engine::Subscription> subscriptions;

    static inline UICompleteLinks links;
};

}  // namespace Kelvarin
