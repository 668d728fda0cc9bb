/*
 * Runs the home screen: it binds a JSON layout, shows the player's numbers and campaign position,
 * and starts campaign or endless play. Create builds and binds the objects; Initialise must follow
 * to wire tabs, events, buttons and switches, and PlayShowAnimation then brings the menu up on
 * each showing. Much of the game is reached through optional functions in the links structure,
 * which have to be filled in before Initialise uses them. Level locks and texts are derived from
 * the saved position each time they are needed. Event subscriptions, timers and the bottom bar's
 * tween belong to the menu and end in OnDestroy.
 */
#include "game/ui/UIMainMenu.h"
#include "game/ui/PageLayout.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/JsonFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DeviceServices.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiJson.h"
#include "engine/ui/UiLayout.h"
#include "game/analytics/GameTracker.h"
#include "game/character/CharactersController.h"
#include "game/character/WeaponsController.h"
#include "game/core/UiTweens.h"
#include "game/core/Vibration.h"
#include "game/level/LevelController.h"
#include "game/level/LevelSave.h"
#include "game/localization/LangKeys.h"
#include "game/localization/LanguageCatalog.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/persistence/GameData.h"
#include "game/persistence/PrefsSettings.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/ExperienceController.h"
#include "game/ui/BlackFadeBehavior.h"
#include "game/ui/DotsBackground.h"
#include "game/ui/ExperienceUIController.h"
#include "game/ui/UICoinsCounter.h"
#include "game/ui/LevelProgressionPanel.h"
#include "game/ui/SaveNoticePanel.h"
#include "game/ui/SliderSwitch.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIGamepadButton.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Kelvarin {

namespace {

using PageLayout::FindComponent;
using PageLayout::FindObject;

namespace LangKeys = Game::Language::LangKeys;
using Game::Language::MultiLanguageManager;

// The saved campaign position; (0, 0) when the save is not there (the save system logs that).
struct SavedPosition {
    // Both indices count from zero. World 0, level 0 is therefore a fresh campaign, and also what
    // a missing save looks like, which keeps endless mode locked.
    int world = 0;
    int level = 0;
};

SavedPosition SavedLevel() {
    // Read again on each call rather than cached, so progress made since the menu was built is
    // seen.
    const auto* save = SaveController::GetSaveObject<LevelSystem::LevelSave>(LevelSystem::LevelSave::UniqueName);
    if (save == nullptr) return {};
    return {save->WorldIndex, save->LevelIndex};
}

std::string LangString(std::string_view key) { return MultiLanguageManager::Instance().GetLangString(key, key); }

TabLook ReadLook(const nlohmann::json& description, const char* name, std::vector<std::string>& errors) {
    TabLook look;
    // Without the tab's entry one error is enough, so the three colour reads are skipped and the
    // default look is returned.
    if (!description.contains("tabs") || !description["tabs"].contains(name)) {
        errors.push_back(fmt::format("$.tabs.{}: missing; the tab keeps white colours", name));
        return look;
    }
    const nlohmann::json& tab = description["tabs"][name];
    // Each colour fails on its own: a bad disabledColor on the weapon tab logs
    // "$.tabs.weapon.disabledColor: missing or not a colour" and the other two are still read.
    auto read = [&](const char* field, Engine::Color& out) {
        if (!tab.contains(field) || !Engine::UiJson::ReadColor(tab[field], out)) {
            errors.push_back(fmt::format("$.tabs.{}.{}: missing or not a colour", name, field));
        }
    };
    read("defaultColor", look.defaultColor);
    read("notificationColor", look.notificationColor);
    read("disabledColor", look.disabledColor);
    return look;
}

std::string ReadString(const nlohmann::json& description, const char* field, std::vector<std::string>& errors) {
    // Only the JSON type is checked, not the content. A field that is absent or of another type
    // gives an error and an empty string.
    if (description.contains(field) && description[field].is_string()) return description[field].get<std::string>();
    errors.push_back(fmt::format("$.{}: missing or not a text", field));
    return {};
}

}  // namespace

UIMainMenu* UIMainMenu::Create(const nlohmann::json& description, Engine::Transform* parent) {
    Engine::GameObject* root = PageLayout::BuildLayout(description, "layout", parent, "[Main Menu]");
    // No component is added when the layout fails, so callers have to handle a null menu.
    if (root == nullptr) return nullptr;
    UIMainMenu& menu = root->AddComponent<UIMainMenu>();
    menu.Bind(*root, description);
    return &menu;
}

UIMainMenu* UIMainMenu::Load(const std::string& filePath, Engine::Transform* parent) {
    return PageLayout::Load<UIMainMenu>(filePath, parent, "[Main Menu]");
}

void UIMainMenu::Reset() {
    // Drops the installed links and replaces the events with fresh ones, so links must be filled
    // in again afterwards and earlier subscribers are not carried over.
    links = MainMenuLinks();
    dotsBackgroundCanvas = nullptr;
    DontFadeRevealNextTime = false;
    OnVolumeChanged = Engine::Event<float>();
    OnMusicVolumeChanged = Engine::Event<float>();
    OnVibrationChanged = Engine::Event<bool>();
}

void UIMainMenu::Bind(Engine::GameObject& root, const nlohmann::json& description) {
    // Two lists are kept: paths with no usable object, and errors in the description. Both are
    // logged at the end of Bind, so one run shows the faults of the whole layout, and the menu
    // goes on with null references that later code checks.
    std::vector<std::string> missing;
    std::vector<std::string> errors;
    areaAndPowerPanel = FindObject(root, Paths::AreaAndPowerPanel, missing);
    areaText = FindComponent<Engine::Text>(root, Paths::AreaText, missing);
    recomendedPowerText = FindComponent<Engine::Text>(root, Paths::RecomendedPowerText, missing);
    levelText = FindComponent<Engine::Text>(root, Paths::LevelText, missing);
    hpText = FindComponent<Engine::Text>(root, Paths::HpText, missing);
    atkText = FindComponent<Engine::Text>(root, Paths::AtkText, missing);
    homeEndlessBestTimeText = FindComponent<Engine::Text>(root, Paths::HomeEndlessBestTimeText, missing);
    settingsButton = FindComponent<Engine::Button>(root, Paths::SettingsButton, missing);
    tapToPlayObject = FindObject(root, Paths::TapToPlay, missing);
    tapToPlayButton = FindComponent<Engine::Button>(root, Paths::TapToPlay, missing);
    classicButton = FindComponent<Engine::Button>(root, Paths::ClassicButton, missing);
    classicTipText = FindObject(root, Paths::ClassicTipText, missing);
    endlessButton = FindComponent<Engine::Button>(root, Paths::EndlessButton, missing);
    requestFailed = FindObject(root, Paths::RequestFailed, missing);
    bottomPanelRectTransform = FindComponent<Engine::RectTransform>(root, Paths::BottomPanel, missing);
    settingPanel = FindObject(root, Paths::SettingPanel, missing);
    privacyButton = FindComponent<Engine::Button>(root, Paths::PrivacyButton, missing);
    termsButton = FindComponent<Engine::Button>(root, Paths::TermsButton, missing);
    closeSettingsButton = FindComponent<Engine::Button>(root, Paths::CloseSettingsButton, missing);
    languagePrevious = FindComponent<Engine::Button>(root, Paths::LanguagePrevious, missing);
    languageNext = FindComponent<Engine::Button>(root, Paths::LanguageNext, missing);
    languageName = FindComponent<Engine::Text>(root, Paths::LanguageName, missing);
    // The slot is optional. It is looked up directly instead of through FindComponent, so its
    // absence is not logged.
    if (Engine::Transform* slot = root.GetTransform().Find(Paths::LevelProgressionSlot)) {
        levelProgressionSlot = slot->GetGameObject().GetComponent<Engine::RectTransform>();
    }

    if (Engine::GameObject* bar = FindObject(root, Paths::ExperienceBar, missing)) {
        auto* fill = FindComponent<Engine::Image>(root, Paths::ExperienceFill, missing);
        auto* badge = FindComponent<Engine::RectTransform>(root, Paths::ExperienceBadge, missing);
        auto* level = FindComponent<Engine::Text>(root, Paths::ExperienceLevel, missing);
        // The fill and the badge are passed as references and must exist. The level text goes in
        // as a pointer, so the bar is still built without it.
        if (fill != nullptr && badge != nullptr) {
            ExperienceUIController& experienceBar = bar->AddComponent<ExperienceUIController>();
            experienceBar.Configure(*fill, level, *badge, root.GetTransform());
            experienceUIController = &experienceBar;
        }
    }
    coinsText = FindComponent<Engine::Text>(root, Paths::CoinsText, missing);
    coinsIcon = FindComponent<Engine::RectTransform>(root, Paths::CoinsIcon, missing);

    auto bindSwitch = [&](const char* path) -> SliderSwitch* {
        Engine::GameObject* object = FindObject(root, path, missing);
        if (object == nullptr) return nullptr;
        // Knob and track are searched from the switch's own object, so the same two relative paths
        // serve the sound, music and vibration switches.
        auto* knob = FindComponent<Engine::RectTransform>(*object, Paths::SwitchKnob, missing);
        auto* track = FindComponent<Engine::Image>(*object, Paths::SwitchTrack, missing);
        auto* click = object->GetComponent<Engine::Button>();
        // The object itself was found, so the message names the part it lacks.
        if (click == nullptr) missing.push_back(std::string(path) + " (its button)");
        // A switch is built complete or not at all; a null result makes Initialise leave that
        // switch out.
        if (knob == nullptr || track == nullptr || click == nullptr) return nullptr;
        SliderSwitch& sliderSwitch = object->AddComponent<SliderSwitch>();
        sliderSwitch.Configure(*knob, *track, *click);
        return &sliderSwitch;
    };
    sliderSwitchOfSound = bindSwitch(Paths::SoundSwitch);
    sliderSwitchOfMusic = bindSwitch(Paths::MusicSwitch);
    sliderSwitchOfVibration = bindSwitch(Paths::VibrationSwitch);

    characterLook = ReadLook(description, "character", errors);
    weaponLook = ReadLook(description, "weapon", errors);
    privacyPolicyUrl = ReadString(description, "privacyPolicyUrl", errors);
    termsOfServiceUrl = ReadString(description, "termsOfServiceUrl", errors);
    BuildDotsBackground(description, errors);

    // Fixed words of the layout follow the player's language; a key without a text keeps the layout's own
    // words.
    PageLayout::LocalizeLabels(root, description, missing, errors);

    for (const std::string& path : missing)
        Engine::Log::ErrorF("[Main Menu]: The layout has no usable object at \"{}\"", path);
    for (const std::string& error : errors) Engine::Log::ErrorF("[Main Menu]: {}", error);
}

void UIMainMenu::BuildDotsBackground(const nlohmann::json& description, std::vector<std::string>& errors) {
    if (!description.contains("dotsBackgroundLayout")) {
        errors.push_back("$.dotsBackgroundLayout: missing; the menu has no dotted background");
        return;
    }
    // Built with no parent, so the dots are not a child of the menu and do not show or hide with
    // it. That is why they are switched on and off explicitly.
    Engine::GameObject* dotsRoot = PageLayout::BuildLayout(description, "dotsBackgroundLayout", nullptr, "[Main Menu]");
    if (dotsRoot == nullptr) return;  // logged by the layout
    // Only reported: the dots are still set up on whatever object the layout gave.
    if (dotsRoot->GetComponent<Engine::Canvas>() == nullptr) errors.push_back("$.dotsBackgroundLayout: not a canvas");
    const DotsBackground dots = DotsBackground::Bind(description.value("dotsBackground", nlohmann::json()), *dotsRoot, errors);
    dots.ApplyParams();
    // Off until PlayShowAnimation decides, by whether a level is built, if the dots are needed.
    dotsRoot->SetActive(false);
    dotsBackgroundCanvas = dotsRoot;
}

void UIMainMenu::HideDotsBackground() {
    if (Engine::GameObject* canvas = dotsBackgroundCanvas.Get()) canvas->SetActive(false);
}

void UIMainMenu::SetBlackFade(BlackFadeBehavior* curtain) { blackFade = curtain; }

void UIMainMenu::Initialise() {
    // Gives the tabs a way to hide the menu and run something afterwards, without knowing the page
    // controller.
    auto hideMenu = [this](std::function<void()> then) { HideThenRun(std::move(then)); };
    if (links.InitialiseLevelProgression) links.InitialiseLevelProgression();
    auto initialiseTab = [&](MainMenuTab& tab, const char* path, const TabLook& look) {
        Engine::Transform* found = GetGameObject().GetTransform().Find(path);
        if (found == nullptr) {
            Engine::Log::ErrorF("[Main Menu]: The layout has no usable object at \"{}\"", path);
            return;
        }
        // The badge is optional: the tab receives null and nothing is logged.
        Engine::Transform* badge = found->Find(Paths::TabBadge);
        tab.Initialise(found->GetGameObject(), badge != nullptr ? &badge->GetGameObject() : nullptr, look, hideMenu);
    };
    initialiseTab(characterTab, Paths::CharacterTab, characterLook);
    initialiseTab(weaponTab, Paths::WeaponTab, weaponLook);
    // The pages are attached after the tabs have been initialised, and the tutorials are set up
    // last because they are given the whole menu, tabs included.
    characterTab.Page = links.CharacterPage;
    characterTab.ShowHealthOverlay = links.ShowHealthOverlay;
    weaponTab.Page = links.WeaponPage;
    if (links.InitialiseOverlay) links.InitialiseOverlay();
    if (links.InitialiseUpgradeTutorials) links.InitialiseUpgradeTutorials(*this);

    if (Engine::RectTransform* bar = bottomPanelRectTransform.Get()) {
        const UIController* pages = Controller();
        if (pages != nullptr && pages->IsTablet()) {
            // Adds to the height from the layout instead of setting it, so this must run once per
            // menu or the bar keeps growing.
            bar->SetSizeDelta(bar->SizeDelta() + Engine::Vector2(0.0f, TabletBottomPanelExtraHeight));
        }
    }

    if (ExperienceUIController* bar = experienceUIController.Get()) {
        const ExperienceController* experience = ExperienceController::Instance();
        // With no experience controller the bar starts empty at the current level.
        bar->ShowAtOnce(ExperienceController::CurrentExperienceLevel(), experience != nullptr ? experience->ProgressFraction() : 0.0f);
    }
    // The counter needs both the amount text and the icon; with either missing, no coin counter
    // exists and PlayShowAnimation skips the flying coins.
    if (Engine::Text* amount = coinsText.Get(); amount != nullptr && coinsIcon.Get() != nullptr) {
        UICoinsCounter& counter = amount->GetGameObject().AddComponent<UICoinsCounter>();
        counter.Configure(*amount, *coinsIcon.Get(), [this](int value) { return Format(value); });
        coinsCounter = &counter;
    }

    // The events below only report later changes, so the first values have to be written here.
    RefreshCharacterNumbers();
    if (Engine::Text* text = levelText.Get(); text != nullptr && links.GetCurrentAreaText)
        text->text = links.GetCurrentAreaText();
    // Purchases and selections change the read-outs and the recommended power at once (the balance
    // controller, initialised before the pages, recomputes first).
    const auto refresh = [this] {
        RefreshCharacterNumbers();
        UpdateLevelText();
    };
    using Strandfire::CharactersController;
    using Strandfire::WeaponsController;
    // These events do not belong to the menu, and the handlers capture it. The subscriptions are
    // kept so that OnDestroy can end them before the menu is gone.
    subscriptions.push_back(CharactersController::OnCharacterUpgradedEvent.Subscribe(
        [refresh](Strandfire::CharacterType, Strandfire::Character&) { refresh(); }));
    subscriptions.push_back(CharactersController::OnCharacterSelectedEvent.Subscribe(
        [refresh](Strandfire::CharacterType, Strandfire::Character&) { refresh(); }));
    subscriptions.push_back(WeaponsController::OnWeaponUpgraded.Subscribe(refresh));
    subscriptions.push_back(WeaponsController::OnNewWeaponSelected.Subscribe(refresh));

    // Still in the first world, so the label that otherwise holds the best endless time explains
    // the lock instead. UpdateLevelText and ClickInfiniteLevel apply the same world rule and must
    // change together with this one.
    if (SavedLevel().world == 0) {
        if (Engine::Text* text = homeEndlessBestTimeText.Get()) text->text = LangString(LangKeys::Level10Unlock);
        if (Engine::Button* button = endlessButton.Get()) button->SetInteractable(false);
    }

    if (Engine::GameObject* message = requestFailed.Get()) message->SetActive(false);
    // A brand-new player goes into the first level without pressing anything. The save is tested
    // when the timer fires, not now, and PlayButton does not start a level that is already in
    // play.
    firstStartTimer = GetRuntime().Timers().After(
        FirstStartDelaySeconds, Engine::TimeBase::Game,
        [this] {
            if (IsFirstStart()) PlayButton();
        },
        this);

    // The switches start from what the audio system and the vibration module use now: the start-up
    // applied the stored settings to both before the menu exists.
    const Engine::AudioSystem& audio = Engine::AudioSystem::Get(GetRuntime());
    if (SliderSwitch* sound = sliderSwitchOfSound.Get()) {
        // Set before the click handler is attached, so showing the starting state cannot write a
        // setting. Any volume other than zero counts as on.
        sound->InitSlideSwitch(audio.SfxVolume() != 0.0f);
        sound->clickSlideSwitch = [this](bool on) { OnSoundSwitched(on); };
    }
    if (SliderSwitch* music = sliderSwitchOfMusic.Get()) {
        music->InitSlideSwitch(audio.MusicVolume() != 0.0f);
        music->clickSlideSwitch = [this](bool on) { OnMusicSwitched(on); };
    }
    if (SliderSwitch* vibration = sliderSwitchOfVibration.Get()) {
        vibration->InitSlideSwitch(Vibration::IsEnabled());
        vibration->clickSlideSwitch = [this](bool on) { OnVibrationSwitched(on); };
    }
    if (Engine::GameObject* panel = settingPanel.Get()) panel->SetActive(false);

    // Skips buttons the layout lacks and keeps each subscription, since the handler calls back
    // into this menu.
    auto onClick = [this](Engine::Button* button, void (UIMainMenu::*handler)()) {
        if (button != nullptr)
            subscriptions.push_back(button->onClick.Subscribe([this, handler] { (this->*handler)(); }));
    };
    onClick(tapToPlayButton.Get(), &UIMainMenu::PlayButton);
    // Both buttons start the campaign; the classic one is the one disabled at the end of the
    // campaign worlds.
    onClick(classicButton.Get(), &UIMainMenu::PlayButton);
    onClick(endlessButton.Get(), &UIMainMenu::ClickInfiniteLevel);
    onClick(settingsButton.Get(), &UIMainMenu::SettingsButton);
    onClick(closeSettingsButton.Get(), &UIMainMenu::CloseSettingPanel);
    onClick(privacyButton.Get(), &UIMainMenu::OpenPrivacyPolicy);
    onClick(termsButton.Get(), &UIMainMenu::OpenTermsOfService);
    if (Engine::Button* button = languagePrevious.Get())
        subscriptions.push_back(button->onClick.Subscribe([this] { StepLanguage(-1); }));
    if (Engine::Button* button = languageNext.Get())
        subscriptions.push_back(button->onClick.Subscribe([this] { StepLanguage(1); }));
    RefreshLanguageName();

    // Reachable with a gamepad: the menu's buttons while the menu shows, the settings panel's while it is open.
    auto tag = [](Engine::Button* button, UIGamepadButtonTag group) {
        // A button that already carries the component keeps its existing group and does not get a
        // second one.
        if (button != nullptr && button->GetGameObject().GetComponent<UIGamepadButton>() == nullptr)
            button->GetGameObject().AddComponent<UIGamepadButton>().Configure(*button, group);
    };
    tag(tapToPlayButton.Get(), UIGamepadButtonTag::MainMenu);
    tag(classicButton.Get(), UIGamepadButtonTag::MainMenu);
    tag(endlessButton.Get(), UIGamepadButtonTag::MainMenu);
    tag(settingsButton.Get(), UIGamepadButtonTag::MainMenu);
    // The menu holds no button references for the tabs or the switches, so they are found again by
    // path.
    for (const char* path : {Paths::CharacterTab, Paths::WeaponTab}) {
        if (Engine::Transform* t = GetTransform().Find(path)) tag(t->GetGameObject().GetComponent<Engine::Button>(), UIGamepadButtonTag::MainMenu);
    }
    for (const char* path : {Paths::SoundSwitch, Paths::MusicSwitch, Paths::VibrationSwitch}) {
        if (Engine::Transform* t = GetTransform().Find(path)) tag(t->GetGameObject().GetComponent<Engine::Button>(), UIGamepadButtonTag::Settings);
    }
    tag(privacyButton.Get(), UIGamepadButtonTag::Settings);
    tag(termsButton.Get(), UIGamepadButtonTag::Settings);
    tag(closeSettingsButton.Get(), UIGamepadButtonTag::Settings);
    tag(languagePrevious.Get(), UIGamepadButtonTag::Settings);
    tag(languageNext.Get(), UIGamepadButtonTag::Settings);
}

void UIMainMenu::RefreshLanguageName() {
    // In its own name: a player lost in a language they cannot read still recognises theirs.
    if (Engine::Text* text = languageName.Get()) {
        text->text = std::string(Game::Language::LanguageCatalog::OwnName(MultiLanguageManager::Instance().MLang()));
    }
}

bool UIMainMenu::PickLanguage(const std::string& code) {
    MultiLanguageManager& languages = MultiLanguageManager::Instance();
    // Choosing the current language changes nothing: no save, no sound, and false is returned.
    if (code == languages.MLang()) return false;
    if (!languages.SetLanguage(code)) return false;  // logged
    // Stored only after the language was accepted, so a code that failed to load does not replace
    // the saved choice.
    if (links.UserSettings != nullptr) links.UserSettings->Set<std::string>(PrefsSettings::Key::Language, code);
    PlayButtonSound();
    return true;
}

bool UIMainMenu::StepLanguage(int step) {
    const std::vector<std::string> codes = MultiLanguageManager::Instance().AvailableLanguages();
    if (codes.empty()) return false;
    const auto at = std::find(codes.begin(), codes.end(), MultiLanguageManager::Instance().MLang());
    const int count = static_cast<int>(codes.size());
    // A current language that is not in the list counts as the first entry, so stepping forward
    // from it picks the second.
    const int current = at != codes.end() ? static_cast<int>(at - codes.begin()) : 0;
    // The remainder of a negative number is negative in C++, hence the added count. With 5
    // languages, stepping -1 from 0 gives (-1 + 5) % 5 = 4, and +1 from 4 gives 0.
    const int next = ((current + step) % count + count) % count;
    return PickLanguage(codes[static_cast<size_t>(next)]);
}

void UIMainMenu::RefreshTexts() {
    UpdateLevelText();
    if (Engine::Text* text = levelText.Get(); text != nullptr && links.GetCurrentAreaText) text->text = links.GetCurrentAreaText();
    // The label has two meanings: the unlock hint in the first world, the best endless time after
    // it. Choosing again here keeps the one that fits the save.
    if (SavedLevel().world == 0) {
        if (Engine::Text* text = homeEndlessBestTimeText.Get()) text->text = LangString(LangKeys::Level10Unlock);
    } else {
        UpdateHomeEndlessBestTimeText(Game::GameData::GameData::wuJinBestTime.Value());
    }
    RefreshLanguageName();
}

void UIMainMenu::OnDestroy() {
    // Subscriptions, timers and the tween hold callbacks into this menu, so all of them stop here
    // before one can run on a destroyed object.
    subscriptions.clear();
    Engine::TimerService& timers = GetRuntime().Timers();
    timers.Cancel(firstStartTimer);
    timers.Cancel(requestFailedTimer);
    bottomPanelTween.Kill();
}

void UIMainMenu::PlayShowAnimation() {
    if (links.OfferUpgradeTutorials) links.OfferUpgradeTutorials();
    characterTab.OnWindowOpened();
    weaponTab.OnWindowOpened();
    // The strip belongs to the HUD but is seen here: it moves into the menu's slot first.
    if (LevelProgressionPanel* strip = UIGame::LevelProgressionPanelStatic()) strip->PlaceIn(levelProgressionSlot.Get());
    if (links.ShowLevelProgression) links.ShowLevelProgression();

    // Ends a slide that is still running, such as the one an endless start begins, so two tweens
    // do not move the bar against each other.
    bottomPanelTween.Kill();
    if (Engine::RectTransform* bar = bottomPanelRectTransform.Get()) {
        // Starts from the hidden position wherever the bar was left, so each showing plays the
        // full slide. The page counts as opened only when the slide ends.
        bar->SetAnchoredPosition(BottomPanelHiddenPosition);
        bottomPanelTween = UiTweens::AnchoredPosition(*bar, Engine::Vector2(0.0f), BottomPanelSlideSeconds)
                               .SetEase(Engine::Ease::Type::CubicOut)
                               .OnComplete([this] { ReportPageOpened(); });
    } else {
        // With no bar there is no slide to wait for, and the page must still be reported as
        // opened.
        ReportPageOpened();
    }
    if (Engine::GameObject* play = tapToPlayObject.Get()) play->SetActive(true);

    // The flag holds for one showing: it skips the curtain's reveal once and clears itself.
    if (DontFadeRevealNextTime) {
        DontFadeRevealNextTime = false;
    } else if (BlackFadeBehavior* curtain = blackFade.Get()) {
        curtain->Reveal(true);
    }

    // In the first world the label is left alone, so the unlock hint stays.
    if (SavedLevel().world > 0) UpdateHomeEndlessBestTimeText(Game::GameData::GameData::wuJinBestTime.Value());
    if (links.EnableGamepadGroup) links.EnableGamepadGroup(GamepadGroup);
    // See DotsBackgroundCanvas: the dots only stand in for a missing room.
    if (Engine::GameObject* dots = dotsBackgroundCanvas.Get()) dots->SetActive(!links.IsLevelBuilt());
    // Coins paid while the menu was away (a level's reward, a run's takings) fly in from the middle.
    const auto* page = GetGameObject().GetComponent<Engine::RectTransform>();
    if (UICoinsCounter* counter = coinsCounter.Get(); counter != nullptr && page != nullptr) {
        // Corners 0 and 2 are diagonal, so half their sum is the page's centre: (0, 0) and (1080,
        // 1920) give (540, 960).
        const auto corners = page->WorldCorners();
        (void)counter->FlyPaidCoins(GetTransform(), Engine::Vector2((corners[0] + corners[2]) * 0.5f));
    }
    SaveNoticePanel::ShowIfPending(GetTransform().Parent());
}

void UIMainMenu::PlayHideAnimation() {
    // The menu is reported closed at once, with no slide to wait for. Closing the settings panel
    // here keeps it from being open at the next showing and takes its buttons from the gamepad.
    ReportPageClosed();
    if (Engine::GameObject* play = tapToPlayObject.Get()) play->SetActive(false);
    CloseSettingPanel();
}

bool UIMainMenu::HasInternet() {
    // An installed link takes precedence over the device's own answer.
    return links.IsInternetReachable ? links.IsInternetReachable() : Engine::DeviceServices::IsInternetReachable();
}

// Without a day counter this is false, so the first-day events are not sent.
bool UIMainMenu::IsFirstDay() { return links.GameDayIndex && links.GameDayIndex() == 0; }

bool UIMainMenu::IsFirstStart() {
    const SavedPosition saved = SavedLevel();
    return saved.world == 0 && saved.level == 0;
}

void UIMainMenu::PlayButtonSound() { Engine::AudioSystem::Get(GetRuntime()).Play(ButtonSound); }

void UIMainMenu::ShowRequestFailed() {
    PageLayout::ShowForSeconds(requestFailed.Get(), RequestFailedSeconds, requestFailedTimer, *this);
}

void UIMainMenu::PlayButton() {
    // Taken before anything starts, so the connection rule and the tracked event use the same
    // position, the one the player pressed play on.
    const SavedPosition saved = SavedLevel();
    // The first level of every world can be played offline.
    if (!HasInternet() && saved.level != 0) {
        // Reached when offline inside a world: saved level 3 is refused, while level 0 of the same
        // world goes on to start.
        ShowRequestFailed();
    } else {
        if (LevelSystem::LevelController::IsGameplayActive()) {
            // Play has begun without the button (the first-level tutorial starts its own): a second
            // start would run the level's start twice.
        } else if (links.OnGameStarted) {
            links.OnGameStarted(false);
        } else {
            Engine::Log::Error("[Main Menu]: No level controller is linked; play cannot start");
        }
        PlayButtonSound();
        GameTracker::TrackerEvent("level_start");
        // Reported counting from one: saved world 1, level 4 becomes "level_start_2_5". Widening
        // before the addition keeps the largest int from overflowing.
        GameTracker::TrackerEvent(fmt::format("level_start_{}_{}", static_cast<long long>(saved.world) + 1,
                                                  static_cast<long long>(saved.level) + 1));
        if (IsFirstDay()) GameTracker::TrackerEvent("level_start_d0");
    }
    if (links.ShowTopContent) links.ShowTopContent(GameType::Classic, 1);
    CloseSettingPanel();
    if (links.ResetReviveCounter) links.ResetReviveCounter();
    if (links.ShowBanner) links.ShowBanner();
}

void UIMainMenu::ClickInfiniteLevel() {
    // Unlike the campaign, endless mode has no offline exception. The connection is tested before
    // the world lock, so an offline player sees the failure message either way.
    if (!HasInternet()) {
        ShowRequestFailed();
        return;
    }
    // Endless mode opens after the first world.
    if (SavedLevel().world < 1) return;

    GameTracker::TrackerEvent("level_start_wujin");
    if (IsFirstDay()) GameTracker::TrackerEvent("level_start_wujin_d0");
    if (links.HideLevelProgression) links.HideLevelProgression();
    // Every run has its own revive, whatever a campaign death used up before.
    if (links.ResetReviveCounter) links.ResetReviveCounter();

    // The bar may still be sliding in from the last showing; that tween has to end before the
    // opposite one starts.
    bottomPanelTween.Kill();
    if (Engine::RectTransform* bar = bottomPanelRectTransform.Get()) {
        bottomPanelTween = UiTweens::AnchoredPosition(*bar, BottomPanelHiddenPosition, BottomPanelSlideSeconds)
                               .SetEase(Engine::Ease::Type::CubicOut)
                               .OnComplete([this] {
                                   // The tabs are told they are closed only once the bar has slid
                                   // out of view.
                                   characterTab.OnWindowClosed();
                                   weaponTab.OnWindowClosed();
                               });
    }

    // The level standing behind the menu is removed before the endless one is loaded in its place.
    if (links.UnloadLevel) links.UnloadLevel();
    const int worlds = links.CampaignWorldsCount ? links.CampaignWorldsCount() : 1;
    if (links.LoadWuJinLevel) {
        // Endless play uses the first level of the last campaign world: 3 worlds load index 2.
        // With no count linked, one world is assumed and index 0 is loaded.
        links.LoadWuJinLevel(worlds - 1, 0);
        // Announced once loaded: a resumed run comes back at its own wave.
        if (links.ShowTopContent) links.ShowTopContent(GameType::Endless, links.WuJinWave ? links.WuJinWave() : 1);
    } else {
        Engine::Log::Error(
            "[Main Menu]: No level controller is linked; the "
            "endless level cannot load");
    }

    // Kept as a function because it has two callers: the curtain receives it as a callback, and
    // without a curtain it runs directly.
    auto start = [this] {
        if (links.OnGameStarted) links.OnGameStarted(false);
        PlayButtonSound();
    };
    if (BlackFadeBehavior* curtain = blackFade.Get()) {
        curtain->Hide(true, start);
    } else {
        start();
    }
    CloseSettingPanel();
}

void UIMainMenu::SettingsButton() {
    if (Engine::GameObject* panel = settingPanel.Get()) panel->SetActive(true);
    // The panel's buttons join the gamepad's reachable ones only while it is open;
    // CloseSettingPanel takes them out again.
    UIGamepadButton::EnableTag(UIGamepadButtonTag::Settings);
    PlayButtonSound();
}

void UIMainMenu::CloseSettingPanel() {
    // May be called with the panel already closed, as the play and hide paths do; the result is
    // the same.
    if (Engine::GameObject* panel = settingPanel.Get()) panel->SetActive(false);
    UIGamepadButton::DisableTag(UIGamepadButtonTag::Settings);
}

bool UIMainMenu::OnBackPressed() {
    // Back closes the settings panel as its close button does; on the bare menu there is nothing to go back to.
    Engine::GameObject* panel = settingPanel.Get();
    // False leaves the back press to the caller, as the menu did nothing with it.
    if (panel == nullptr || !panel->ActiveSelf()) return false;
    // Going through the button gives the same effects as a real click, sound included if it has
    // one. If the click is not taken, the panel is closed directly so back still works.
    if (Engine::Button* close = closeSettingsButton.Get(); close != nullptr && close->Click()) return true;
    CloseSettingPanel();
    return true;
}

void UIMainMenu::OpenPrivacyPolicy() { (void)Engine::UrlOpener::Get(GetRuntime()).Open(privacyPolicyUrl); }

void UIMainMenu::OpenTermsOfService() { (void)Engine::UrlOpener::Get(GetRuntime()).Open(termsOfServiceUrl); }

void UIMainMenu::OnSoundSwitched(bool on) {
    const float volume = on ? 1.0f : 0.0f;
    // The choice is stored, then applied, then announced, so a listener that reads the setting or
    // the audio system finds the new value. The music and vibration handlers keep the same order.
    if (links.UserSettings != nullptr) links.UserSettings->Set<float>(PrefsSettings::Key::Volume, volume);
    Engine::AudioSystem::Get(GetRuntime()).SetSfxVolume(volume);
    OnVolumeChanged.Raise(volume);
}

void UIMainMenu::OnMusicSwitched(bool on) {
    // The switch has no levels between: on stores full volume, off stores zero.
    const float volume = on ? 1.0f : 0.0f;
    if (links.UserSettings != nullptr) links.UserSettings->Set<float>(PrefsSettings::Key::Music, volume);
    Engine::AudioSystem::Get(GetRuntime()).SetMusicVolume(volume);
    OnMusicVolumeChanged.Raise(volume);
}

void UIMainMenu::OnVibrationSwitched(bool on) {
    if (links.UserSettings != nullptr) links.UserSettings->Set<bool>(PrefsSettings::Key::Vibration, on);
    Vibration::SetEnabled(on);
    OnVibrationChanged.Raise(on);
}

void UIMainMenu::HideThenRun(std::function<void()> then) {
    if (UIController* pages = Controller()) {
        // The follow-up is handed to the controller along with the hide request.
        pages->HidePage<UIMainMenu>(std::move(then));
    } else if (then) {
        then();
    }
}

std::string UIMainMenu::Format(int value) const {
    // Without a linked formatter the plain digits are shown.
    return links.FormatNumber ? links.FormatNumber(value) : std::to_string(value);
}

void UIMainMenu::UpdateLevelText() {
    const SavedPosition saved = SavedLevel();
    // Without this link both captions keep the words they already have.
    if (links.GetCurrentAreaText) {
        const std::string caption = links.GetCurrentAreaText();
        if (Engine::Text* text = areaText.Get()) text->text = caption;
        if (Engine::Text* text = levelText.Get()) text->text = caption;
    }
    if (Engine::Text* text = recomendedPowerText.Get(); text != nullptr && links.GetRecommendedPower) {
        // The cast drops the fraction, so 149.9 is shown as 149.
        text->text = Format(static_cast<int>(links.GetRecommendedPower()));
    }
    // Looked up on each refresh, so endless mode opens as soon as the save reaches the second
    // world.
    if (Engine::Button* button = endlessButton.Get()) button->SetInteractable(saved.world > 0);
    // The button and the tip are opposites: once the saved world reaches the limit, the button is
    // disabled and the tip takes over.
    const bool classicLeft = saved.world < ClassicWorldLimit;
    if (Engine::Button* button = classicButton.Get()) button->SetInteractable(classicLeft);
    if (Engine::GameObject* tip = classicTipText.Get()) tip->SetActive(!classicLeft);
}

void UIMainMenu::RefreshCharacterNumbers() {
    UpdateHp(links.GetMaxHealth());
    UpdateAtk(links.GetTotalDamage());
}

void UIMainMenu::UpdateHp(float maxHealth) {
    // Fractions are cut off, not rounded, before formatting; the damage read-out does the same.
    if (Engine::Text* text = hpText.Get()) text->text = " " + Format(static_cast<int>(maxHealth));
}

void UIMainMenu::UpdateAtk(std::optional<float> firstDamage) {
    // With no damage value the old text stays, rather than showing a misleading zero.
    if (!firstDamage) return;
    if (Engine::Text* text = atkText.Get()) text->text = " " + Format(static_cast<int>(*firstDamage));
}

void UIMainMenu::UpdateHomeEndlessBestTimeText(int bestTime) {
    if (Engine::Text* text = homeEndlessBestTimeText.Get()) {
        text->text = LangString(LangKeys::Best) + " " + ConvertSecondsToTimeString(bestTime);
    }
}

std::string UIMainMenu::ConvertSecondsToTimeString(long long seconds) {
    // Negative times and those above the limit give the fixed error text; the limit itself is
    // still formatted.
    if (seconds < 0 || seconds > MaxTimeSeconds) return TimeErrorText;
    // Units appear as they are needed, without zero padding: 59 gives "59s" and 60 gives "1m0s".
    if (seconds < 60) return fmt::format("{}s", seconds);
    if (seconds < 3600) return fmt::format("{}m{}s", seconds / 60, seconds % 60);
    // The remainder is taken before the division: 3725 % 3600 = 125, and 125 / 60 = 2, so 3725
    // gives "1h2m5s".
    return fmt::format("{}h{}m{}s", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

}  // namespace Kelvarin
