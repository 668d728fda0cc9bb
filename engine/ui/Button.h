#pragma once
// A clickable element. Pointer clicks and code (Click, Submit) both go through IsInteractable:
// the button's own switch, its object active, and every canvas group above it interactable.
// Colour transition: the target graphic's tint (not its colour) is set at once to the normal,
// selected, pressed or disabled colour times `colorMultiplier`; state changes of canvas groups
// reach the tint in the button's LateUpdate.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerHandler.h"

namespace Engine {

class EventSystem;
class Graphic;

enum class ButtonVisualState { Normal, Selected, Pressed, Disabled };

class Button final : public Behaviour, public PointerHandler {
public:
    Event<> onClick;

    Color normalColor = Color::White();
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;

    [[nodiscard]] bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    [[nodiscard]] bool IsInteractable() const;

    // The graphic whose tint shows the state; defaults to the Image on the same object.
    [[nodiscard]] Graphic* TargetGraphic() const { return targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);

    // Clicks from code (tests, page logic). False, and no event, when not interactable.
    bool Click();
    // The gamepad's press of the selected button: same rule as Click.
    bool Submit() { return Click(); }
    // Makes this the EventSystem's selected object (gamepad focus).
    void Select();
    [[nodiscard]] bool IsSelected() const;
    [[nodiscard]] bool IsPressed() const { return pressed; }
    [[nodiscard]] ButtonVisualState VisualState() const;
    // Applies the tint of the current state now.
    void RefreshTint();

    [[nodiscard]] bool HandlesPointerEvent(PointerEventKind kind) const override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override { RefreshTint(); }
    void OnDisable() override;
    void LateUpdate() override { RefreshTint(); }

private:
    [[nodiscard]] EventSystem& Events() const;

    Ref<Graphic> targetGraphic;
    mutable EventSystem* events = nullptr;
    bool interactable = true;
    bool pressed = false;
};

}  // namespace Engine
