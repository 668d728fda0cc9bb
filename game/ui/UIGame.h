#pragma once
// The page shown while a level is played: the joystick area, the level caption and one indicator per room,
// the collected coins, four read-outs that buffs change (damage, maximum health, seconds of invincibility and
// of speed boost left), the pause button with its panel (resume, exit to the main menu) and, in endless mode,
// the survival clock and the wave banner.
//
// The level flow and the buff system push values in; the page reads the level controller only on exit
// (endless or classic, the endless clock and wave count). Pause is the game time scale: 0 while the panel is
// open, 1 otherwise; the panel fades in real time.
//
// The layout (data/UI/Pages/Game.json) names its objects as the Paths below; a missing object is logged once
// when the page is built and the feature it carries does nothing. What the page calls outside the UI goes
// through Links() (see UIGameLinks), set before the page registers.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/time/TimerService.h"
#include "engine/time/TweenCase.h"
#include "game/ui/GameType.h"
#include "game/ui/UIGameLinks.h"
#include "game/ui/UIPage.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class ObjectPool;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Kelvarin {

namespace LevelSystem {
struct LevelHooks;
}

class BlackFadeBehavior;
class LevelProgressionPanel;
class UIRoomIndicator;

class UIGame final : public UIPage {
public:
    static constexpr int RoomIndicatorPoolSize = 3;
    static constexpr float BannerHoldSeconds = 1.0f;
    static constexpr float BannerFadeSeconds = 0.5f;
    static constexpr float PauseFadeSeconds = 0.3f;
    static constexpr float MenuMusicFadeSeconds = 0.3f;
    static constexpr const char* LevelExitEvent = "level_exit";
    static constexpr const char* WuJinLevelExitEvent = "wujin_level_exit";
    // Gamepad groups of the page's buttons: the pause button is in Game, resume and exit in Pause, which is
    // live while the pause panel is open.

    // Object paths below the page's root.
    struct Paths {
        static constexpr const char* Joystick = "Joystick";
        static constexpr const char* FloatingTextHolder = "FloatingTextHolder";
        static constexpr const char* AreaText = "Top/AreaText";
        static constexpr const char* TimerFrame = "Top/TimerFrame";
        static constexpr const char* CurrentTimer = "Top/TimerFrame/TimerText";
        static constexpr const char* RoomsHolder = "Top/RoomsHolder";
        static constexpr const char* CoinsText = "Top/Coins/CoinsText";
        static constexpr const char* LevelProgressionPanel = "LevelProgressionPanel";
        static constexpr const char* LevelPreviewContainer = "LevelProgressionPanel/Previews";
        static constexpr const char* CurrentWorld = "LevelProgressionPanel/Previews/CurrentWorld";
        static constexpr const char* NextWorld = "LevelProgressionPanel/Previews/NextWorld";
        static constexpr const char* LevelArrow = "LevelProgressionPanel/Arrow";
        // The banner's first child holds its text; the banner carries a canvas group.
        static constexpr const char* FirstTip = "FirstTip";
        static constexpr const char* FadeImage = "FadeImage";
        static constexpr const char* PauseButton = "PauseButton";
        static constexpr const char* PausePanel = "PausePanel";
        static constexpr const char* PauseResumeButton = "PausePanel/Window/ResumeButton";
        static constexpr const char* PauseExitButton = "PausePanel/Window/ExitButton";
        static constexpr const char* CurrentDamageText = "Stats/Damage/Value";
        static constexpr const char* CurrentHpText = "Stats/Hp/Value";
        // The frames are the read-outs' parents, shown only while the value is positive.
        static constexpr const char* InvincibleFrame = "Stats/Invincible";
        static constexpr const char* CurrentInvincibleText = "Stats/Invincible/Value";
        static constexpr const char* MovingSpeedFrame = "Stats/Speed";
        static constexpr const char* CurrentMovingSpeedText = "Stats/Speed/Value";
        // Below the room indicator template: the mark of a reached room.
        static constexpr const char* RoomComplete = "Complete";
    };

    // Builds the page from a description under `parent` (the page controller's object): "layout" (the page's
    // UI layout), "roomIndicator" (the layout node of one room indicator, pooled under the rooms holder),
    // "labels" (object path -> text key). Errors are logged with "[UI Game]: "; null when nothing was built.
    // The page is not registered: the caller registers it with the page controller.
    static UIGame* Create(const nlohmann::json& description, Engine::Transform* parent);
    static UIGame* Load(const std::string& filePath, Engine::Transform* parent);

    // Class-wide, like the level flow it talks to; Reset empties it (tests, a new game scene).
    [[nodiscard]] static UIGameLinks& Links() { return links; }
    static void SetLinks(UIGameLinks gameLinks) { links = std::move(gameLinks); }
    static void Reset();

    // Hides the wave banner and resets the tutorial canvas. Level complete, level failed, the first joystick
    // touch and the pause exit call it.
    static void CloseFirstPlayGameTip();
    // The banner of the HUD built last; null before one is built.
    [[nodiscard]] static Engine::GameObject* FirstTipStatic() { return firstTipStatic.Get(); }
    // The level progression strip of the HUD built last (the menu and the completion page show it too).
    [[nodiscard]] static LevelProgressionPanel* LevelProgressionPanelStatic() { return levelProgressionPanelStatic.Get(); }

    // The curtain slid on show and exit (borrowed; the curtain's owner sets it).
    void SetBlackFade(BlackFadeBehavior* curtain);

    // --- UIPage
    void Initialise() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;
    bool OnBackPressed() override;
    // The level caption in the language now shown.
    void RefreshTexts() override;

    // --- pushed in by the level flow and the buff system
    void ShowTopContent(GameType gameType, int level);
    // "62:05": whole minutes (not capped at 59) and seconds, two digits each at least.
    void UpdateTime(int seconds);
    void UpdateCoinsText(int amount);
    // One indicator per room, the first one reached at once; the caption from the level controller.
    void InitRoomsUI(int roomsCount);
    // The indicator at `roomReachedIndex` modulo the number of indicators is marked; nothing without any.
    void UpdateReachedRoomUI(int roomReachedIndex);
    void SetCurrentDamageText(int value);
    void SetCurrentHpText(int value);
    // Above 0: the whole seconds and the read-out shown; otherwise the read-out hides and keeps its text.
    void SetCurrentInvincibleText(int value);
    void SetCurrentMovingSpeedText(int value);
    // Level start: health and the gun's first damage from the character, no invincibility, no speed boost.
    void ResetStatLabels();
    // Fills the level controller's HUD entries (coins, rooms, reached room, stat reset) with this page; the
    // entries do nothing once the page is gone.
    void ConnectLevelHooks(LevelSystem::LevelHooks& hooks);

    // --- pause buttons; exit is also called by the endless result screen
    void OnPauseButtonClicked();
    void OnPauseResumeButtonClicked();
    void OnPauseExitButtonClicked();

    [[nodiscard]] static std::string FormatTime(int seconds);

    [[nodiscard]] Engine::RectTransform* JoystickArea() const { return joystick.Get(); }
    [[nodiscard]] Engine::RectTransform* FloatingTextHolder() const { return floatingTextHolder.Get(); }
    [[nodiscard]] BlackFadeBehavior* BlackFade() const { return blackFade.Get(); }
    [[nodiscard]] Engine::Button* PauseButton() const { return pauseButton.Get(); }
    [[nodiscard]] Engine::Button* PauseResumeButton() const { return pauseResumeButton.Get(); }
    [[nodiscard]] Engine::Button* PauseExitButton() const { return pauseExitButton.Get(); }
    [[nodiscard]] Engine::GameObject* PausePanel() const { return pausePanelObject.Get(); }
    [[nodiscard]] Engine::CanvasGroup* PausePanelCanvasGroup() const { return pausePanelCanvasGroup.Get(); }
    [[nodiscard]] Engine::GameObject* FirstTip() const { return firstTip.Get(); }
    [[nodiscard]] Engine::Text* FirstTipText() const { return firstTipText.Get(); }
    [[nodiscard]] Engine::Text* AreaText() const { return areaText.Get(); }
    [[nodiscard]] Engine::Text* CurrentTimer() const { return currentTimer.Get(); }
    [[nodiscard]] Engine::GameObject* TimerFrame() const { return timerFrame.Get(); }
    [[nodiscard]] Engine::Transform* RoomsHolder() const { return roomsHolder.Get(); }
    [[nodiscard]] Engine::Text* CoinsText() const { return coinsText.Get(); }
    [[nodiscard]] Engine::Text* CurrentDamageText() const { return currentDamageText.Get(); }
    [[nodiscard]] Engine::Text* CurrentHpText() const { return currentHpText.Get(); }
    [[nodiscard]] Engine::Text* CurrentInvincibleText() const { return currentInvincibleText.Get(); }
    [[nodiscard]] Engine::GameObject* InvincibleFrame() const { return invincibleFrame.Get(); }
    [[nodiscard]] Engine::Text* CurrentMovingSpeedText() const { return currentMovingSpeedText.Get(); }
    [[nodiscard]] Engine::GameObject* MovingSpeedFrame() const { return movingSpeedFrame.Get(); }
    [[nodiscard]] Engine::GameObject* LevelProgressionPanelObject() const { return levelProgressionPanel.Get(); }
    [[nodiscard]] LevelProgressionPanel* GetLevelProgressionPanel() const { return progressionPanel.Get(); }
    // The indicators of the loaded level, in room order (plain pointers: they are pooled).
    [[nodiscard]] const std::vector<UIRoomIndicator*>& RoomIndicators() const { return roomIndicators; }

protected:
    void OnDestroy() override;

private:
    void Bind(Engine::GameObject& root, const nlohmann::json& description);
    [[nodiscard]] Engine::GameObject& MakeRoomIndicator();
    [[nodiscard]] std::string Format(int value) const;
    void SetTimeScale(float scale);
    void HideBannerNow();
    void OnCurtainClosedAfterExit();

    Engine::Ref<Engine::RectTransform> joystick;
    Engine::Ref<Engine::RectTransform> floatingTextHolder;
    Engine::Ref<Engine::Text> areaText;
    Engine::Ref<Engine::Text> currentTimer;
    Engine::Ref<Engine::GameObject> timerFrame;
    Engine::Ref<Engine::GameObject> firstTip;
    Engine::Ref<Engine::Text> firstTipText;
    Engine::Ref<Engine::CanvasGroup> firstTipCanvasGroup;
    Engine::Ref<Engine::GameObject> levelProgressionPanel;
    Engine::Ref<LevelProgressionPanel> progressionPanel;
    Engine::Ref<Engine::Transform> roomsHolder;
    Engine::Ref<Engine::Image> fadeImage;
    Engine::Ref<Engine::Text> coinsText;
    Engine::Ref<BlackFadeBehavior> blackFade;
    Engine::Ref<Engine::Button> pauseButton;
    Engine::Ref<Engine::GameObject> pausePanelObject;
    Engine::Ref<Engine::CanvasGroup> pausePanelCanvasGroup;
    Engine::Ref<Engine::Button> pauseResumeButton;
    Engine::Ref<Engine::Button> pauseExitButton;
    Engine::Ref<Engine::Text> currentDamageText;
    Engine::Ref<Engine::Text> currentHpText;
    Engine::Ref<Engine::Text> currentInvincibleText;
    Engine::Ref<Engine::GameObject> invincibleFrame;
    Engine::Ref<Engine::Text> currentMovingSpeedText;
    Engine::Ref<Engine::GameObject> movingSpeedFrame;
    std::vector<UIRoomIndicator*> roomIndicators;
    std::unique_ptr<Engine::ObjectPool> roomIndicatorsPool;
    nlohmann::json roomIndicatorTemplate;

    Engine::TimerHandle bannerTimer;
    Engine::TweenCase bannerFade;
    Engine::TweenCase pauseFade;
    std::vector<Engine::Subscription> subscriptions;

    static inline UIGameLinks links;
    static inline Engine::Ref<Engine::GameObject> firstTipStatic;
    static inline Engine::Ref<LevelProgressionPanel> levelProgressionPanelStatic;
};

}  // namespace Kelvarin
