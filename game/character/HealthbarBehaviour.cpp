/*
 * Draws a floating health bar by rebuilding a small list of quads and text from the current
 * fields. Initialise comes first, since it stores the health source and the UI component that the
 * rest relies on. OnHealthChanged sets the main fill at once and tweens maskFill after it, while a
 * second tween slot fades the whole bar through alpha. Each tween step writes its field and calls
 * Rebuild. While isDisabled is set, health changes are ignored.
 */
#include "game/character/HealthbarBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/WorldSpaceUi.h"
#include "engine/time/Ease.h"
#include "game/character/IHealth.h"

#include <cmath>
#include <fmt/format.h>

namespace Kelvarin::Strandfire {

Engine::GameObject& HealthbarBehaviour::Root() const {
    if (Engine::GameObject* root = healthBarTransform.Get()) return *root;
    return GetGameObject();
}

void HealthbarBehaviour::Initialise(Engine::Transform& parent, IHealth& target, bool showAlwaysValue, Engine::Vector3 offset,
                                    int levelValue, bool isSpecial) {
    parentTransform = Engine::Ref<Engine::Transform>(parent);
    targetHealth = &target;
    showAlways = showAlwaysValue;
    defaultOffset = offset;
    level = levelValue;
    special = isSpecial;
    isPanelActive = false;
    isDisabled = false;

    Engine::GameObject& root = Root();
    // Without a parent the bar does not inherit the owner's rotation or scale, but FollowUpdate
    // then has to copy the position.
    root.GetTransform().SetParent(nullptr, true);
    root.SetActive(true);
    Engine::WorldSpaceUi* worldUi = root.GetComponent<Engine::WorldSpaceUi>();
    if (worldUi == nullptr) worldUi = &root.AddComponent<Engine::WorldSpaceUi>();
    worldUi->WorldOffset = Engine::Vector3{0.0f};
    ui = Engine::Ref<Engine::WorldSpaceUi>(worldUi);

    RedrawHealth();
    // A bar that is not always shown starts transparent even at reduced health; the next
    // OnHealthChanged below full fades it in.
    alpha = showAlways ? 1.0f : 0.0f;
    isInitialised = true;
    // isInitialised has to be set before this call, which otherwise returns without placing the
    // bar.
    FollowUpdate();
    Rebuild();
}

void HealthbarBehaviour::FollowUpdate() {
    if (!isInitialised) return;
    if (Engine::Transform* parent = parentTransform.Get()) Root().GetTransform().SetPosition(parent->Position() + defaultOffset);
}

void HealthbarBehaviour::SetFillFromTarget() {
    const float maxHealth = targetHealth->MaxHealth();
    // 30 of 120 gives 0.25. Health above the maximum clamps to 1, and a maximum of 0 gives an
    // empty bar instead of a division by zero.
    fill = maxHealth > 0.0f ? Engine::Math::Clamp01(targetHealth->CurrentHealth() / maxHealth) : 0.0f;
}

void HealthbarBehaviour::SetText() {
    if (level == -1) {
        // Rounded to a whole number: 62.6 shows as 63.
        text = fmt::format("{:.0f}", targetHealth->CurrentHealth());
    } else {
        text = std::to_string(level);
    }
}

void HealthbarBehaviour::RedrawHealth() {
    if (targetHealth == nullptr) return;
    SetFillFromTarget();
    // Both fills take the same value here, so no damage trail shows, unlike in OnHealthChanged.
    maskFill = fill;
    SetText();
    Rebuild();
}

void HealthbarBehaviour::OnHealthChanged() {
    if (isDisabled || targetHealth == nullptr) return;
    SetFillFromTarget();
    // Two live tweens would both write maskFill. The replacement reads the current maskFill, so
    // quick hits in a row carry on from where the trail stands.
    maskTweenCase.Kill();
    maskTweenCase = GetRuntime()
                        .Tweens()
                        .Float([this] { return maskFill; }, fill, MaskTweenSeconds,
                               [this](float v) {
                                   maskFill = v;
                                   Rebuild();
                               },
                               this)
                        .SetEase(Engine::Ease::Type::QuintIn);
    // A level badge does not depend on health, so only the number needs refreshing.
    if (level == -1) SetText();
    if (!showAlways) {
        // isPanelActive lets the fade start once, when health first drops below full. Without it
        // each further hit would restart the fade.
        if (fill < 1.0f && !isPanelActive) {
            isPanelActive = true;
            panelTweenCase.Kill();
            panelTweenCase = GetRuntime().Tweens().Float(
                [this] { return alpha; }, 1.0f, PanelFadeSeconds,
                [this](float v) {
                    alpha = v;
                    Rebuild();
                },
                this);
        } else if (fill >= 1.0f && isPanelActive) {
            isPanelActive = false;
            panelTweenCase.Kill();
            panelTweenCase = GetRuntime().Tweens().Float(
                [this] { return alpha; }, 0.0f, PanelFadeSeconds,
                [this](float v) {
                    alpha = v;
                    Rebuild();
                },
                this);
        }
    }
    // The main fill has already jumped, so it is drawn now and does not wait for a tween step.
    Rebuild();
}

void HealthbarBehaviour::DisableBar() {
    if (isDisabled) return;
    isDisabled = true;
    // Showing, hiding and disabling share this one tween slot, so that only one of them drives
    // alpha at a time.
    panelTweenCase.Kill();
    panelTweenCase = GetRuntime()
                         .Tweens()
                         .Float([this] { return alpha; }, 0.0f, DisableFadeSeconds,
                                [this](float v) {
                                    alpha = v;
                                    Rebuild();
                                },
                                this)
                         .OnComplete([this] { Root().SetActive(false); });
}

void HealthbarBehaviour::EnableBar() {
    if (!isDisabled) return;
    isDisabled = false;
    Root().SetActive(true);
    // A fade-out still running from DisableBar would go on to deactivate the root that was just
    // switched on.
    panelTweenCase.Kill();
    panelTweenCase = GetRuntime().Tweens().Float(
        [this] { return alpha; }, 1.0f, DisableFadeSeconds,
        [this](float v) {
            alpha = v;
            Rebuild();
        },
        this);
}

// Skips the isDisabled check that DisableBar makes, so it can also cut short a fade-out already
// under way.
void HealthbarBehaviour::ForceDisable() {
    isDisabled = true;
    panelTweenCase.Kill();
    alpha = 0.0f;
    Rebuild();
    Root().SetActive(false);
}

void HealthbarBehaviour::Destroy() {
    isDisabled = true;
    // The tween callbacks capture this object, so they are stopped before anything is destroyed.
    maskTweenCase.Kill();
    panelTweenCase.Kill();
    GetRuntime().Destroy(Root());
}

// Covers destruction that does not go through Destroy, which would leave the tweens calling into a
// dead object.
void HealthbarBehaviour::OnDestroy() {
    maskTweenCase.Kill();
    panelTweenCase.Kill();
}

void HealthbarBehaviour::Rebuild() {
    Engine::WorldSpaceUi* worldUi = ui.Get();
    if (worldUi == nullptr) return;
    Engine::UiDrawList& items = worldUi->Items;
    items.Clear();
    const Engine::Vector2 half = barSize * 0.5f;
    auto faded = [this](Engine::Color c) {
        // Scales the colour's own alpha: a background at 0.85 with the bar half faded is drawn at
        // 0.425.
        c.a *= alpha;
        return c;
    };
    Engine::UiQuad back;
    back.min = -half;
    back.max = half;
    back.color = faded(backgroundColor);
    back.sprite = "rounded";
    items.Add(back);

    Engine::UiQuad mask = back;
    mask.color = faded(maskColor);
    mask.fill = Engine::UiFillMethod::Horizontal;
    mask.fillAmount = maskFill;
    items.Add(mask);

    // Copied from the mask to share its rectangle and horizontal fill. It is added later so that
    // it covers the mask: with fill 0.6 and maskFill 0.8, the trail shows between 60% and 80% of
    // the width.
    Engine::UiQuad bar = mask;
    bar.color = faded(special ? specialHealthbarColor : standartHealthbarColor);
    bar.fillAmount = fill;
    items.Add(bar);

    if (level != -1) {
        Engine::UiQuad badge;
        // A square just left of the bar. For a bar of 110 by 16 it runs from x -80.6 to -55 and
        // from y -12.8 to 12.8.
        badge.min = Engine::Vector2{-half.x - barSize.y * 1.6f, -barSize.y * 0.8f};
        badge.max = Engine::Vector2{-half.x, barSize.y * 0.8f};
        badge.color = faded(special ? specialShieldColor : standartShieldColor);
        badge.sprite = "circle";
        items.Add(badge);
    }
    Engine::UiText label;
    if (level == -1) {
        label.min = -half;
        label.max = half;
    } else {
        // Same rectangle as the badge, so the level number sits on it; change the two together.
        label.min = Engine::Vector2{-half.x - barSize.y * 1.6f, -barSize.y * 0.8f};
        label.max = Engine::Vector2{-half.x, barSize.y * 0.8f};
    }
    label.text = text;
    label.fontSize = textSize;
    label.color = faded(Engine::Color::White());
    label.bold = true;
    items.Add(label);
}

}  // namespace Kelvarin::Strandfire
