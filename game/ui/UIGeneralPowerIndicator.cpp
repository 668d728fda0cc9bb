/*
 * Shows a power number that fades in and out through a canvas group, and can highlight a change.
 * Bind comes first, since the other methods work on the parts it stores and skip those that are
 * null. InitPowerIcon picks which of the two read-outs is visible, while the texts are written for
 * both. Fades share one tween handle and delayed highlights another, so a new request cancels the
 * one before it instead of running beside it.
 */
#include "game/ui/UIGeneralPowerIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/time/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/character/CharactersController.h"
#include "game/character/WeaponsController.h"
#include "game/core/UiTweens.h"
#include "game/persistence/CurrenciesHelper.h"

namespace Kelvarin {

void UIGeneralPowerIndicator::Bind(const Parts& parts) {
    hptext = parts.hptext;
    atktext = parts.atktext;
    arrowImage = parts.arrowImage;
    PowerIcon = parts.PowerIcon;
    canvasGroup = parts.canvasGroup;
    hp = parts.hp;
    atk = parts.atk;
    hpColor = parts.hpColor;
    atkColor = parts.atkColor;
    instance = this;
    if (Engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 0.0f;
    if (Engine::GameObject* arrow = arrowImage.Get()) arrow->SetActive(false);
}

void UIGeneralPowerIndicator::OnDestroy() {
    // Hide's completion and the delayed highlight both capture this object directly, so neither
    // may outlive it.
    fadeTweenCase.Kill();
    textTweenCase.Kill();
}

void UIGeneralPowerIndicator::InitPowerIcon(std::string_view type) {
    // The match is exact: "hp" selects health, while "HP" or an empty type selects attack.
    showingHealth = type == HealthType;
    if (Engine::Image* icon = PowerIcon.Get()) {
        icon->sprite = showingHealth ? hp : atk;
        icon->color = showingHealth ? hpColor : atkColor;
    }
    if (Engine::Text* text = hptext.Get()) text->GetGameObject().SetActive(showingHealth);
    if (Engine::Text* text = atktext.Get()) text->GetGameObject().SetActive(!showingHealth);
}

void UIGeneralPowerIndicator::WriteTexts() {
    using Strandfire::CharactersController;
    using Strandfire::WeaponsController;
    // Both texts are written even though one is hidden, so a later InitPowerIcon can swap them
    // without a new update.
    if (Engine::Text* text = hptext.Get()) text->text = " " + CurrenciesHelper::Format(CharactersController::MaxHp());
    if (Engine::Text* text = atktext.Get())
        text->text = " " + CurrenciesHelper::Format(WeaponsController::GetTotalDamage().firstValue);
}

void UIGeneralPowerIndicator::UpdateText(bool highlight) {
    // A waiting highlight is dropped first. Two highlighted updates at 0.0 s and 0.3 s therefore
    // give one change, at 0.8 s, and a plain update is not followed by an older highlight.
    textTweenCase.Kill();
    if (!highlight) {
        WriteTexts();
        return;
    }
    textTweenCase = GetRuntime().Tweens().DelayedCall(
        HighlightDelaySeconds,
        [this] {
            WriteTexts();
            if (Engine::GameObject* arrow = arrowImage.Get()) arrow->SetActive(true);
            Pulse(hptext.Get());
            Pulse(atktext.Get());
        },
        Engine::TimeBase::Game, this);
}

void UIGeneralPowerIndicator::Pulse(Engine::Text* text) {
    if (text == nullptr) return;
    Engine::Transform& transform = text->GetTransform();
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    // The tweens run on after this call, so they hold Refs and look both objects up again; either
    // may be gone by then. The arrow hides 0.6 + 0.4 = 1.0 s after the numbers change.
    Engine::Ref<UIGeneralPowerIndicator> self(this);
    Engine::Ref<Engine::Text> target(text);
    tweens.Scale(transform, PulseScale, PulseUpSeconds).SetEase(Engine::Ease::Type::SineIn).OnComplete([self, target] {
        Engine::Text* t = target.Get();
        if (t == nullptr) return;
        t->GetRuntime()
            .Tweens()
            .Scale(t->GetTransform(), 1.0f, PulseDownSeconds)
            .SetEase(Engine::Ease::Type::SineOut)
            .OnComplete([self] {
                UIGeneralPowerIndicator* indicator = self.Get();
                if (indicator == nullptr) return;
                if (Engine::GameObject* arrow = indicator->arrowImage.Get()) arrow->SetActive(false);
            });
    });
}

void UIGeneralPowerIndicator::Show() {
    UpdateText(false);
    GetGameObject().SetActive(true);
    // An earlier Hide may still be fading, and its completion would deactivate the object that was
    // just shown.
    fadeTweenCase.Kill();
    if (Engine::CanvasGroup* group = canvasGroup.Get()) fadeTweenCase = UiTweens::CanvasGroupAlpha(*group, 1.0f, FadeSeconds);
}

void UIGeneralPowerIndicator::ShowImmediately() {
    UpdateText(false);
    fadeTweenCase.Kill();
    GetGameObject().SetActive(true);
    if (Engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1.0f;
}

void UIGeneralPowerIndicator::Hide() {
    Engine::Log::Info("hide");
    fadeTweenCase.Kill();
    Engine::CanvasGroup* group = canvasGroup.Get();
    // Without a canvas group there is nothing to fade, so the object goes off at once.
    if (group == nullptr) {
        GetGameObject().SetActive(false);
        return;
    }
    fadeTweenCase = UiTweens::CanvasGroupAlpha(*group, 0.0f, FadeSeconds).OnComplete([this] { GetGameObject().SetActive(false); });
}

void UIGeneralPowerIndicator::Clear() { fadeTweenCase.Kill(); }

}  // namespace Kelvarin
