/*
 * Turns pointer events, code clicks and interactability into one visual state and writes it as a
 * tint on a target graphic. Handlers and setters change the pressed or interactable flag first and
 * then call RefreshTint, which derives the state afresh through VisualState. Since nothing stores
 * the resulting state, a refresh can run at any time and as often as needed.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Button::Awake() {
    RectTransform::Ensure(GetGameObject());
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetGameObject().GetComponent<Image>());
}

void Button::OnDisable() {
    pressed = false;
    RefreshTint();
}

void Button::SetInteractable(bool value) {
    interactable = value;
    if (!value) pressed = false;
    RefreshTint();
}

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::StateAt(GetTransform()).interactable;
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // The outgoing graphic goes back to white, since later refreshes reach only the new target and
    // its last tint would stay.
    if (Graphic* old = targetGraphic.Get(); old != nullptr && old != graphic) old->SetTint(Color::White());
    targetGraphic = Ref<Graphic>(graphic);
    RefreshTint();
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Raise();
    return true;
}

EventSystem& Button::Events() const {
    // Looked up on first use and then kept; mutable lets the const IsSelected fill it.
    if (events == nullptr) events = &EventSystem::Of(GetRuntime());
    return *events;
}

void Button::Select() {
    if (IsActiveAndEnabled()) Events().SetSelected(&GetGameObject());
}

bool Button::IsSelected() const { return Events().Selected() == &GetGameObject(); }

ButtonVisualState Button::VisualState() const {
    // The order of the tests is the priority: a selected button that is held down shows Pressed.
    if (!IsInteractable()) return ButtonVisualState::Disabled;
    if (pressed) return ButtonVisualState::Pressed;
    if (IsSelected()) return ButtonVisualState::Selected;
    return ButtonVisualState::Normal;
}

void Button::RefreshTint() {
    Graphic* graphic = targetGraphic.Get();
    if (graphic == nullptr) return;
    Color c = normalColor;
    switch (VisualState()) {
        case ButtonVisualState::Normal: break;
        case ButtonVisualState::Selected: c = selectedColor; break;
        case ButtonVisualState::Pressed: c = pressedColor; break;
        case ButtonVisualState::Disabled: c = disabledColor; break;
    }
    const float k = colorMultiplier;
    // Alpha is scaled too: at multiplier 1.5 a channel of 0.78 gives 1.17 and is clamped to 1,
    // while alpha 0.5 becomes 0.75.
    graphic->SetTint({Math::Clamp01(c.r * k), Math::Clamp01(c.g * k), Math::Clamp01(c.b * k), Math::Clamp01(c.a * k)});
}

bool Button::HandlesPointerEvent(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Up || kind == PointerEventKind::Click;
}

void Button::OnPointerDown(PointerEventData& /*data*/) {
    if (!IsInteractable()) return;
    pressed = true;
    RefreshTint();
}

// Has no interactable test, so a button disabled while held still drops its pressed flag.
void Button::OnPointerUp(PointerEventData& /*data*/) {
    pressed = false;
    RefreshTint();
}

// Click() must stay on the left: with the operands swapped, an event already used would
// short-circuit and never raise onClick.
void Button::OnPointerClick(PointerEventData& data) { data.used = Click() || data.used; }

}  // namespace Engine
