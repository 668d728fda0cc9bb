/*
 * Runs the suggestion page as a chain of tweens. SetData stores the progressions and sprite names
 * and has to come before the show. PlayShowAnimation resets the parts and grows the panel,
 * OnPanelGrown moves bar and picture from the old progression to the new, and OnFilled shows the
 * continue text and, from 1 on, the unlocked look. ContinueButton asks the page controller to hide
 * the page, or hides it directly when there is none.
 */
#include "game/ui/UICharacterSuggestion.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterData.h"
#include "game/core/UiTweens.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/ui/PageLayout.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGamepadButton.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Kelvarin {

namespace {

using PageLayout::FindComponent;
using PageLayout::FindObject;
using PageLayout::SetActive;

constexpr const char* LogPrefix = "[UI Character Suggestion]";

// A fill past either end draws the same as the end itself.
float Fill(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

std::optional<UICharacterSuggestion::Progression> UICharacterSuggestion::Progressions(int a, int b, int c,
                                                                                    int xpAmount) {
    // Both characters open at the same experience: there is no way between them to show.
    if (b == a) return std::nullopt;
    const float span = static_cast<float>(b - a);
    return Progression{static_cast<float>(c - a) / span, static_cast<float>(c + xpAmount - a) / span};
}

// Rounds down, so 0.999 reads 99%. Values past 1 are kept: 1.25 reads 125% although the bar stops
// at full.
std::string UICharacterSuggestion::PercentText(float progression) {
    // A hair of tolerance so that 29 / 100 reads 29 %, not the 28.99999 % a float makes of it.
    const double percent = std::floor(static_cast<double>(progression) * 100.0 + 1e-4);
    return fmt::format("{}%", static_cast<long long>(percent));
}

UICharacterSuggestion* UICharacterSuggestion::Create(const nlohmann::json& description, Engine::Transform* parent) {
    // Bind is private; the lambda may call it because it is written inside a member of the class.
    return PageLayout::CreatePage<UICharacterSuggestion>(description, parent, LogPrefix,
                                       [&](auto& page, Engine::GameObject& root) { page.Bind(root, description); });
}

UICharacterSuggestion* UICharacterSuggestion::Load(const std::string& filePath, Engine::Transform* parent) {
    return PageLayout::Load<UICharacterSuggestion>(filePath, parent, LogPrefix);
}

void UICharacterSuggestion::Bind(Engine::GameObject& root, const nlohmann::json& description) {
    std::vector<std::string> missing;
    std::vector<std::string> errors;
    panelRectTransform = FindComponent<Engine::RectTransform>(root, Paths::Panel, missing);
    nextCharacterText = FindObject(root, Paths::NextCharacterText, missing);
    characterUnlockedText = FindObject(root, Paths::CharacterUnlockedText, missing);
    characterImage = FindComponent<Engine::Image>(root, Paths::CharacterImage, missing);
    characterFillImage = FindComponent<Engine::Image>(root, Paths::CharacterFillImage, missing);
    lightBeamImage = FindObject(root, Paths::LightBeam, missing);
    fillbarObject = FindObject(root, Paths::Fillbar, missing);
    fillbarImage = FindComponent<Engine::Image>(root, Paths::FillbarImage, missing);
    persentageText = FindComponent<Engine::Text>(root, Paths::PersentageText, missing);
    unlockedTextObject = FindObject(root, Paths::UnlockedText, missing);
    continueText = FindObject(root, Paths::ContinueText, missing);
    continueButton = FindComponent<Engine::Button>(root, Paths::ContinueButton, missing);

    // Can add to both lists, so it runs before the loops that log them.
    PageLayout::LocalizeLabels(root, description, missing, errors);
    for (const std::string& path : missing)
        Engine::Log::ErrorF("{}: The layout has no usable object at \"{}\"", LogPrefix, path);
    for (const std::string& error : errors) Engine::Log::ErrorF("{}: {}", LogPrefix, error);

    // Ties the button to the page's gamepad tag, which OnFilled enables and PlayHideAnimation
    // disables.
    if (Engine::Button* button = continueButton.Get()) {
        button->GetGameObject().AddComponent<UIGamepadButton>().Configure(*button,
                                                                          UIGamepadButtonTag::CharacterSuggestion);
    }
}

// Meant to run once: a second call would subscribe again, and one click would then run
// ContinueButton twice.
void UICharacterSuggestion::Initialise() {
    if (Engine::Button* button = continueButton.Get())
        subscriptions.push_back(button->onClick.Subscribe([this] { ContinueButton(); }));
}

void UICharacterSuggestion::OnDestroy() {
    subscriptions.clear();
    KillTransitions();
}

// Runs before a new show, on hiding and on destruction. The completion callbacks capture this and
// would otherwise carry the old chain on.
void UICharacterSuggestion::KillTransitions() {
    panelTween.Kill();
    barTween.Kill();
    pictureTween.Kill();
    beamTween.Kill();
}

// A character without stages is logged but still sets data, with the character's own locked sprite
// and no preview picture.
void UICharacterSuggestion::SetData(float last, float current, const Strandfire::Character& characterData) {
    const auto& stages = characterData.Stages();
    if (stages.empty()) {
        Engine::Log::ErrorF("{}: Character {} has no stages to show", LogPrefix, characterData.Name());
        SetData(last, current, std::string(), characterData.LockedSprite());
        return;
    }
    SetData(last, current, stages.back().previewSprite, stages.back().lockedSprite);
}

// Only stores; the screen changes at the next PlayShowAnimation. The values stay afterwards, so
// another show without new data repeats them.
void UICharacterSuggestion::SetData(float last, float current, std::string preview, std::string locked) {
    lastProgression = last;
    currentProgression = current;
    previewSprite = std::move(preview);
    lockedSprite = std::move(locked);
    hasData = true;
}

void UICharacterSuggestion::PlayShowAnimation() {
    KillTransitions();
    // Logged only: the page still opens, with both progressions at their default of 0.
    if (!hasData) Engine::Log::ErrorF("{}: Shown without a character to suggest", LogPrefix);
    SetActive(nextCharacterText.Get(), true);
    SetActive(characterUnlockedText.Get(), false);
    SetActive(lightBeamImage.Get(), false);
    SetActive(unlockedTextObject.Get(), false);
    SetActive(continueText.Get(), false);
    SetActive(fillbarObject.Get(), true);
    Engine::RectTransform* panel = panelRectTransform.Get();
    if (panel != nullptr) panel->SetSizeDelta({0.0f, PanelClosedHeight});

    if (Engine::Image* image = characterImage.Get()) image->sprite = previewSprite;
    if (Engine::Image* image = characterFillImage.Get()) {
        image->sprite = lockedSprite;
        // The locked picture covers what is still missing, so it is the bar's complement: at 0.25
        // the bar is filled to 0.25 and the locked picture to 0.75.
        image->fillAmount = Fill(1.0f - lastProgression);
    }
    if (Engine::Image* bar = fillbarImage.Get()) bar->fillAmount = Fill(lastProgression);
    // The text shows the final value from the start: going from 0.25 to 0.5 it reads 50% while the
    // bar is still at a quarter.
    if (Engine::Text* text = persentageText.Get()) text->text = PercentText(currentProgression);
    UIGamepadButton::DisableTag(UIGamepadButtonTag::Game);
    ReportPageOpened();

    if (panel != nullptr) {
        // BackOut carries the panel a little past its open height before it settles. The fills
        // wait for its completion; without a panel they start at once.
        panelTween = UiTweens::SizeDelta(*panel, {0.0f, PanelOpenHeight}, PanelGrowSeconds)
                         .SetEase(Engine::Ease::Type::BackOut)
                         .OnComplete([this] { OnPanelGrown(); });
    } else {
        OnPanelGrown();
    }
}

// OnFilled hangs on one path only: the bar's tween if there is a bar, else the picture's, else a
// direct call. The continue text therefore appears whichever of the two images exists, and the
// step does not run twice.
void UICharacterSuggestion::OnPanelGrown() {
    Engine::Image* bar = fillbarImage.Get();
    Engine::Image* picture = characterFillImage.Get();
    if (picture != nullptr) {
        // Same duration and ease as the bar, so the two stay complementary on the way: the picture
        // goes from 0.75 to 0.5 while the bar goes from 0.25 to 0.5.
        pictureTween = UiTweens::ImageFill(*picture, Fill(1.0f - currentProgression), FillSeconds)
                           .SetEase(Engine::Ease::Type::CubicOut);
    }
    if (bar != nullptr) {
        barTween = UiTweens::ImageFill(*bar, Fill(currentProgression), FillSeconds)
                       .SetEase(Engine::Ease::Type::CubicOut)
                       .OnComplete([this] { OnFilled(); });
    } else if (picture != nullptr) {
        pictureTween.OnComplete([this] { OnFilled(); });
    } else {
        OnFilled();
    }
}

void UICharacterSuggestion::OnFilled() {
    SetActive(continueText.Get(), true);
    // Compares the unclamped progression, so 1.25 counts as unlocked too. Hiding the fill bar also
    // hides the percentage, which lies below it in the layout.
    if (currentProgression >= 1.0f) {
        SetActive(nextCharacterText.Get(), false);
        SetActive(fillbarObject.Get(), false);
        SetActive(characterUnlockedText.Get(), true);
        SetActive(unlockedTextObject.Get(), true);
        if (Engine::GameObject* beam = lightBeamImage.Get()) {
            beam->SetActive(true);
            Engine::Transform& transform = beam->GetTransform();
            // Set to zero before the tween, as an earlier show may have left the beam at full
            // size.
            transform.SetLocalScale(Engine::Vector3(0.0f));
            beamTween = GetRuntime().Tweens().Scale(transform, Engine::Vector3(1.0f), LightBeamSeconds)
                            .SetEase(Engine::Ease::Type::BackOut);
        }
    }
    // Enabled only now, so the gamepad button does not skip the panel and fill animations.
    UIGamepadButton::EnableTag(UIGamepadButtonTag::CharacterSuggestion);
}

void UICharacterSuggestion::ContinueButton() {
    Engine::AudioSystem::Get(GetRuntime()).Play(ButtonSound);
    if (UIController* pages = Controller()) {
        pages->HidePage<UICharacterSuggestion>();
    } else {
        PlayHideAnimation();
    }
}

void UICharacterSuggestion::PlayHideAnimation() {
    // The continue button can be clicked while the fills still run. Without the kill, OnFilled
    // would enable the gamepad tag again after the page has closed.
    KillTransitions();
    UIGamepadButton::DisableTag(UIGamepadButtonTag::CharacterSuggestion);
    // The page closes at once, with no closing tween, and is reported closed before the link tells
    // the outside.
    ReportPageClosed();
    links.OnCharacterSugessionClosed();
}

// Back goes through the button's click, so it plays the same sound and closes the same way;
// without a button it reports the press as not handled.
bool UICharacterSuggestion::OnBackPressed() {
    Engine::Button* button = continueButton.Get();
    return button != nullptr && button->Click();
}

}  // namespace Kelvarin
