#pragma once
// The home page between runs, over the scenery of the level built behind it: level caption and recommended
// power, health and attack read-outs, the experience bar (ExperienceUIController), the wallet's read-out
// (UICoinsCounter: coins paid while the menu was away fly in on show), the endless best time, the play button for
// the next campaign level, the endless button, the settings panel (sound, music and vibration switches, applied
// and stored at once; the privacy and terms links open in the platform's browser) and the two upgrade tabs.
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
class ExperienceUIController;
class SliderSwitch;
class UICoinsCounter;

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
        static constexpr const char* MusicSwitch = "SettingPanel/Window/MusicSwitch";
        static constexpr const char* VibrationSwitch = "SettingPanel/Window/VibrationSwitch";
        static constexpr const char* SwitchKnob = "Knob";    // below each switch
        static constexpr const char* SwitchTrack = "Track";  // below each switch
        static constexpr const char* PrivacyButton = "SettingPanel/Window/PrivacyButton";
        static constexpr const char* TermsButton = "SettingPanel/Window/TermsButton";
        static constexpr const char* CloseSettingsButton = "SettingPanel/Window/CloseButton";
        static constexpr const char* LanguagePrevious = "SettingPanel/Window/LanguagePrevious";
        static constexpr const char* LanguageNext = "SettingPanel/Window/LanguageNext";
        static constexpr const char* LanguageName = "SettingPanel/Window/LanguageName";
        static constexpr const char* ExperienceBar = "ExperienceBar";
        static constexpr const char* ExperienceFill = "ExperienceBar/Track/Fill";
        static constexpr const char* ExperienceBadge = "ExperienceBar/Badge";
        static constexpr const char* ExperienceLevel = "ExperienceBar/Badge/Level";
        static constexpr const char* CoinsIcon = "Coins/Icon";
        static constexpr const char* CoinsText = "Coins/Amount";
        // Below the dotted background's own root (its "dotsBackgroundLayout").
        static constexpr const char* DotsBackgroundImage = "Background";
        // Where the level strip is drawn while the menu shows (optional: without it the strip stays put).
        static constexpr const char* LevelProgressionSlot = "LevelProgression";
    };

    // Builds the page from a description under `parent` (the page controller's object): "layout" (the page's
    // UI layout), "tabs" ("character", "weapon": "defaultColor", "notificationColor", "disabledColor"),
    // "labels" (object path -> text key), "privacyPolicyUrl", "termsOfServiceUrl", "dotsBackgroundLayout" (the
    // dotted background's own canvas) and "dotsBackground" (its look, see DotsBackground). Errors are logged with
    // "[Main Menu]: "; null when nothing was built. The page is not registered: the caller registers it with
    // the page controller.
    static UIMainMenu* Create(const nlohmann::json& description, Engine::Transform* parent);
    static UIMainMenu* Load(const std::string& filePath, Engine::Transform* parent);

    // Class-wide, like the level flow it talks to; Reset empties it (tests, a new game scene).
    [[nodiscard]] static MainMenuLinks& Links() { return links; }
    static void SetLinks(MainMenuLinks menuLinks) { links = std::move(menuLinks); }
    // The dotted background's canvas, shared with the other pages; null before a menu built it.
    //
    // It stands in for the room, never over it. The menu is drawn over the live room of the next
    // level, and every canvas of ours is drawn over the 3D world (there is no canvas at the far
    // plane behind it), so a dotted canvas shown with the menu would hide exactly the scenery the
    // menu is there to show. Beyond the room's floor the camera's clear colour already plays the
    // part of a background. The dots therefore show with the menu only while no room is built
    // behind it (between an unload and the next build, or when a level failed to build), go as
    // soon as a room is built (HideDotsBackground) and when the HUD shows.
    [[nodiscard]] static Engine::GameObject* DotsBackgroundCanvas() { return dotsBackgroundCanvas.Get(); }
    static void HideDotsBackground();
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
    void RefreshTexts() override;

    // --- buttons
    void PlayButton();
    void ClickInfiniteLevel();
    void SettingsButton();
    void CloseSettingPanel();
    void OpenPrivacyPolicy();
    void OpenTermsOfService();
    // The language picker: the previous or next language that has texts (wrapping round), kept in
    // the preferences and shown at once on every page. False when nothing changed.
    bool PickLanguage(const std::string& code);
    bool StepLanguage(int step);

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

    [[nodiscard]] ExperienceUIController* GetExperienceUIController() const { return experienceUIController.Get(); }
    [[nodiscard]] UICoinsCounter* CoinsCounter() const { return coinsCounter.Get(); }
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
    [[nodiscard]] SliderSwitch* MusicSwitch() const { return sliderSwitchOfMusic.Get(); }
    [[nodiscard]] SliderSwitch* VibrationSwitch() const { return sliderSwitchOfVibration.Get(); }
    [[nodiscard]] Engine::Text* AreaText() const { return areaText.Get(); }
    [[nodiscard]] Engine::Text* LevelTextLabel() const { return levelText.Get(); }
    [[nodiscard]] Engine::Text* RecomendedPowerText() const { return recomendedPowerText.Get(); }
    [[nodiscard]] Engine::Text* HpText() const { return hpText.Get(); }
    [[nodiscard]] Engine::Text* AtkText() const { return atkText.Get(); }
    [[nodiscard]] Engine::Text* HomeEndlessBestTimeText() const { return homeEndlessBestTimeText.Get(); }
    [[nodiscard]] Engine::Text* LanguageNameText() const { return languageName.Get(); }
    [[nodiscard]] Engine::Button* LanguagePreviousButton() const { return languagePrevious.Get(); }
    [[nodiscard]] Engine::Button* LanguageNextButton() const { return languageNext.Get(); }
    [[nodiscard]] const std::string& PrivacyPolicyUrl() const { return privacyPolicyUrl; }
    [[nodiscard]] const std::string& TermsOfServiceUrl() const { return termsOfServiceUrl; }

    // Raised when the sound switch sets the sound-effect volume (1 or 0), the music switch the music
    // volume, the vibration switch its state.
    static inline Engine::Event<float> OnVolumeChanged;
    static inline Engine::Event<float> OnMusicVolumeChanged;
    static inline Engine::Event<bool> OnVibrationChanged;

protected:
    void OnDestroy() override;

private:
    void Bind(Engine::GameObject& root, const nlohmann::json& description);
    void BuildDotsBackground(const nlohmann::json& description, std::vector<std::string>& errors);
    void ShowRequestFailed();
    void PlayButtonSound();
    void OnSoundSwitched(bool on);
    void OnMusicSwitched(bool on);
    void OnVibrationSwitched(bool on);
    void RefreshLanguageName();
    void HideThenRun(std::function<void()> then);
    [[nodiscard]] std::string Format(int value) const;
    [[nodiscard]] static bool HasInternet();
    [[nodiscard]] static bool IsFirstDay();

    Engine::Ref<ExperienceUIController> experienceUIController;
    Engine::Ref<UICoinsCounter> coinsCounter;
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
    Engine::Ref<SliderSwitch> sliderSwitchOfMusic;
    Engine::Ref<SliderSwitch> sliderSwitchOfVibration;
    Engine::Ref<Engine::Text> atkText;
    Engine::Ref<Engine::Text> hpText;
    Engine::Ref<Engine::Button> privacyButton;
    Engine::Ref<Engine::Button> termsButton;
    Engine::Ref<Engine::Button> closeSettingsButton;
    Engine::Ref<Engine::Button> languagePrevious;
    Engine::Ref<Engine::Button> languageNext;
    Engine::Ref<Engine::Text> languageName;
    Engine::Ref<Engine::RectTransform> levelProgressionSlot;
    Engine::Ref<Engine::Text> coinsText;
    Engine::Ref<Engine::RectTransform> coinsIcon;
    std::string privacyPolicyUrl;
    std::string termsOfServiceUrl;

    Engine::TweenCase bottomPanelTween;
    Engine::TimerHandle firstStartTimer;
    Engine::TimerHandle requestFailedTimer;
    std::vector<Engine::Subscription> subscriptions;

    static inline MainMenuLinks links;
    static inline Engine::Ref<Engine::GameObject> dotsBackgroundCanvas;
};

}  // namespace Kelvarin
