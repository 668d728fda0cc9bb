#pragma once
// The home page between runs, over the scenery of the level built behind it: level caption and recommended
// power, health and attack read-outs, the endless best time, the play button for the next campaign level, the
// endless button, the settings panel and the two upgrade tabs.
//
// Show: the tabs refresh, the bottom bar slides up from (0, -500) to (0, 0) in 0.3 s (cubic out) and the page
// reports itself opened when it arrives; the curtain fades out unless DontFadeRevealNextTime was set. Hide
// reports closed at once.
//
// A player who has not finished level 1-1 is taken into it 1 s after the menu is initialised; when play
// has begun by then (the first-level tutorial starts it itself) the press only counts the start.
//
// The layout (data/UI/Pages/MainMenu.json) names its objects as the Paths below; a missing object is logged
// once when the menu is built and the feature it carries does nothing. What the menu calls outside the UI
// goes through Links() (see MainMenuLinks), set before the page registers.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/time/TimerService.h"
#include "engine/time/TweenCase.h"
#include "game/ui/CharacterTab.h"
#include "game/ui/MainMenuLinks.h"
#include "game/ui/UIPage.h"
#include "game/ui/WeaponTab.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Kelvarin {

class BlackFadeBehavior;
class SliderSwitch;

class UIMainMenu final : public UIPage {
public:
    static constexpr Engine::Vector2 BottomPanelHiddenPosition{0.0f, -500.0f};
    static constexpr float BottomPanelSlideSeconds = 0.3f;
    static constexpr float TabletBottomPanelExtraHeight = 60.0f;
    static constexpr float FirstStartDelaySeconds = 1.0f;
    static constexpr float RequestFailedSeconds = 3.0f;
    // Campaign worlds past this saved world index have no classic levels left.
    static constexpr int ClassicWorldLimit = 10;
    static constexpr int MaxTimeSeconds = 86400;
    static constexpr const char* TimeErrorText = "错误参数：秒数必须介于0到86400之间";
    static constexpr const char* GamepadGroup = "MainMenu";
    static constexpr const char* ButtonSound = "button";

    // Object paths below the page's root.
    struct Paths {
        static constexpr const char* AreaAndPowerPanel = "AreaAndPowerPanel";
        static constexpr const char* AreaText = "AreaAndPowerPanel/AreaText";
        static constexpr const char* RecomendedPowerText = "AreaAndPowerPanel/RecommendedPowerText";
        static constexpr const char* LevelText = "LevelText";
        static constexpr const char* HpText = "Stats/HpText";
        static constexpr const char* AtkText = "Stats/AtkText";
        static constexpr const char* HomeEndlessBestTimeText = "EndlessBestTimeText";
        static constexpr const char* SettingsButton = "SettingsButton";
        static constexpr const char* TapToPlay = "TapToPlay";
        static constexpr const char* ClassicButton = "ModeButtons/ClassicButton";
        static constexpr const char* ClassicTipText = "ModeButtons/ClassicTip";
        static constexpr const char* EndlessButton = "ModeButtons/EndlessButton";
        static constexpr const char* RequestFailed = "RequestFailed";
        static constexpr const char* BottomPanel = "BottomPanel";
        static constexpr const char* CharacterTab = "BottomPanel/CharacterTab";
        static constexpr const char* WeaponTab = "BottomPanel/WeaponTab";
        static constexpr const char* TabBadge = "Badge";  // below each tab
        static constexpr const char* SettingPanel = "SettingPanel";
        static constexpr const char* SoundSwitch = "SettingPanel/Window/SoundSwitch";
        static constexpr const char* VibrationSwitch = "SettingPanel/Window/VibrationSwitch";
        static constexpr const char* SwitchKnob = "Knob";    // below each switch
        static constexpr const char* SwitchTrack = "Track";  // below each switch
        static constexpr const char* PrivacyButton = "SettingPanel/Window/PrivacyButton";
        static constexpr const char* TermsButton = "SettingPanel/Window/TermsButton";
        static constexpr const char* CloseSettingsButton = "SettingPanel/Window/CloseButton";
        // Where the level strip is drawn while the menu shows (optional: without it the strip stays put).
        static constexpr const char* LevelProgressionSlot = "LevelProgression";
    };

    // Builds the page from a description under `parent` (the page controller's object): "layout" (the page's
    // UI layout), "tabs" ("character", "weapon": "defaultColor", "notificationColor", "disabledColor"),
    // "labels" (object path -> text key), "privacyPolicyUrl", "termsOfServiceUrl". Errors are logged with
    // "[Main Menu]: "; null when nothing was built. The page is not registered: the caller registers it with
    // the page controller.
    static UIMainMenu* Create(const nlohmann::json& description, Engine::Transform* parent);
    static UIMainMenu* Load(const std::string& filePath, Engine::Transform* parent);

    // Class-wide, like the level flow it talks to; Reset empties it (tests, a new game scene).
    [[nodiscard]] static MainMenuLinks& Links() { return links; }
    static void SetLinks(MainMenuLinks menuLinks) { links = std::move(menuLinks); }
    // The next show skips the curtain's fade-out once (a page that already revealed the screen).
    static inline bool DontFadeRevealNextTime = false;
    static void Reset();

    // The curtain faded on show and endless start (borrowed; the curtain's owner sets it).
    void SetBlackFade(BlackFadeBehavior* curtain);

    // --- UIPage
    void Initialise() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;
    bool OnBackPressed() override;

    // --- buttons
    void PlayButton();
    void ClickInfiniteLevel();
    void SettingsButton();
    void CloseSettingPanel();
    void OpenPrivacyPolicy();
    void OpenTermsOfService();

    // --- read-outs
    // Level caption, recommended power, mode buttons. The level controller calls it after a load.
    void UpdateLevelText();
    // Health and damage read-outs from the character's current numbers.
    void RefreshCharacterNumbers();
    void UpdateHp(float maxHealth);
    // Ignored without a damage value.
    void UpdateAtk(std::optional<float> firstDamage);
    void UpdateHomeEndlessBestTimeText(int bestTime);
    // "59s", "1m0s", "1h0m0s" ... "24h0m0s"; outside 0 ... 86400 the fixed error text.
    [[nodiscard]] static std::string ConvertSecondsToTimeString(long long seconds);

    // The saved campaign position is level 1-1: the menu starts it by itself.
    [[nodiscard]] static bool IsFirstStart();

    [[nodiscard]] CharacterTab& GetCharacterTab() { return characterTab; }
    [[nodiscard]] WeaponTab& GetWeaponTab() { return weaponTab; }
    [[nodiscard]] Engine::RectTransform* BottomPanel() const { return bottomPanelRectTransform.Get(); }
    [[nodiscard]] Engine::Button* TapToPlayButton() const { return tapToPlayButton.Get(); }
    [[nodiscard]] Engine::GameObject* TapToPlayObject() const { return tapToPlayObject.Get(); }
    [[nodiscard]] Engine::Button* EndlessButton() const { return endlessButton.Get(); }
    [[nodiscard]] Engine::Button* ClassicButton() const { return classicButton.Get(); }
    [[nodiscard]] Engine::Button* GetSettingsButton() const { return settingsButton.Get(); }
    [[nodiscard]] Engine::GameObject* ClassicTip() const { return classicTipText.Get(); }
    [[nodiscard]] Engine::GameObject* RequestFailedObject() const { return requestFailed.Get(); }
    [[nodiscard]] Engine::GameObject* SettingPanel() const { return settingPanel.Get(); }
    [[nodiscard]] SliderSwitch* SoundSwitch() const { return sliderSwitchOfSound.Get(); }
    [[nodiscard]] SliderSwitch* VibrationSwitch() const { return sliderSwitchOfVibration.Get(); }
    [[nodiscard]] Engine::Text* AreaText() const { return areaText.Get(); }
    [[nodiscard]] Engine::Text* LevelTextLabel() const { return levelText.Get(); }
    [[nodiscard]] Engine::Text* RecomendedPowerText() const { return recomendedPowerText.Get(); }
    [[nodiscard]] Engine::Text* HpText() const { return hpText.Get(); }
    [[nodiscard]] Engine::Text* AtkText() const { return atkText.Get(); }
    [[nodiscard]] Engine::Text* HomeEndlessBestTimeText() const { return homeEndlessBestTimeText.Get(); }
    [[nodiscard]] const std::string& PrivacyPolicyUrl() const { return privacyPolicyUrl; }
    [[nodiscard]] const std::string& TermsOfServiceUrl() const { return termsOfServiceUrl; }

    // Raised when the sound switch sets the volume (1 or 0) / the vibration switch its state.
    static inline Engine::Event<float> OnVolumeChanged;
    static inline Engine::Event<bool> OnVibrationChanged;

protected:
    void OnDestroy() override;

private:
    void Bind(Engine::GameObject& root, const nlohmann::json& description);
    void ShowRequestFailed();
    void PlayButtonSound();
    void OnSoundSwitched(bool on);
    void OnVibrationSwitched(bool on);
    void HideThenRun(std::function<void()> then);
    [[nodiscard]] std::string Format(int value) const;
    [[nodiscard]] static bool HasInternet();
    [[nodiscard]] static bool IsFirstDay();

    Engine::Ref<Engine::GameObject> areaAndPowerPanel;
    Engine::Ref<Engine::Text> areaText;
    Engine::Ref<Engine::Text> recomendedPowerText;
    Engine::Ref<Engine::Text> homeEndlessBestTimeText;
    Engine::Ref<Engine::Button> settingsButton;
    Engine::Ref<Engine::GameObject> tapToPlayObject;
    Engine::Ref<Engine::Button> tapToPlayButton;
    Engine::Ref<Engine::RectTransform> bottomPanelRectTransform;
    CharacterTab characterTab;
    WeaponTab weaponTab;
    TabLook characterLook;
    TabLook weaponLook;
    Engine::Ref<BlackFadeBehavior> blackFade;
    Engine::Ref<Engine::GameObject> requestFailed;
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::Button> endlessButton;
    Engine::Ref<Engine::Button> classicButton;
    Engine::Ref<Engine::GameObject> classicTipText;
    Engine::Ref<Engine::GameObject> settingPanel;
    Engine::Ref<SliderSwitch> sliderSwitchOfSound;
    Engine::Ref<SliderSwitch> sliderSwitchOfVibration;
    Engine::Ref<Engine::Text> atkText;
    Engine::Ref<Engine::Text> hpText;
    Engine::Ref<Engine::Button> privacyButton;
    Engine::Ref<Engine::Button> termsButton;
    Engine::Ref<Engine::Button> closeSettingsButton;
    Engine::Ref<Engine::RectTransform> levelProgressionSlot;
    std::string privacyPolicyUrl;
    std::string termsOfServiceUrl;

    Engine::TweenCase bottomPanelTween;
    Engine::TimerHandle firstStartTimer;
    Engine::TimerHandle requestFailedTimer;
    std::vector<Engine::Subscription> subscriptions;

    static inline MainMenuLinks links;
};

}  // namespace Kelvarin
