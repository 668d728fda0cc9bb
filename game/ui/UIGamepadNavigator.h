#pragma once
// Moves a focus among the buttons a gamepad can reach and presses the focused one: the d-pad goes to
// the nearest reachable button in its direction, A (South) presses it as a click would.
//
// Reachable: a UIGamepadButton whose group is live and which is in focus (a tour takes the others out), on
// an active object, interactable, and the topmost
// thing under its centre (so a panel that covers a page, like the settings or pause panel, leaves only
// its own buttons). The Game group is left out: in play the d-pad and stick steer the character and
// Start pauses. While the gamepad is the input in use the focus lands on the reachable button nearest
// the screen centre by itself and a frame is drawn around it.
//
// It lives beside the page controller (UIController::Create adds it) and reads the runtime's input.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/input/InputCodes.h"
#include "engine/math/Math.h"

#include <vector>

namespace Engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Kelvarin {

class UIGamepadButton;

class UIGamepadNavigator final : public Engine::Behaviour {
public:
    // Pixels between a focused button and its frame, and the frame's thickness.
    static constexpr float FrameMargin = 6.0f;
    static constexpr float FrameThickness = 5.0f;
    static constexpr int FrameSortOrder = 90;  // over the pages, under the curtain

    // The buttons a gamepad can reach now, in hierarchy order.
    [[nodiscard]] std::vector<UIGamepadButton*> Reachable() const;
    [[nodiscard]] Engine::Button* Focused() const;
    // Focuses the reachable button nearest `direction` (screen space, y down) from the focused one;
    // with no valid focus it focuses the default one. False when nothing could be focused.
    bool Move(Engine::Vector2 direction);
    // Presses the focused button (focusing the default one first when none is); true when it clicked.
    bool PressFocused();
    // The frame drawn around the focus (its object is active only while shown).
    [[nodiscard]] Engine::RectTransform* FocusFrame() const { return frame.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void OnGamepadButton(Engine::GamepadButton button, bool down);
    [[nodiscard]] bool IsReachable(const UIGamepadButton& candidate) const;
    [[nodiscard]] UIGamepadButton* DefaultFocus(const std::vector<UIGamepadButton*>& reachable) const;
    void Focus(UIGamepadButton* candidate);
    void BuildFrame();
    void PlaceFrame();

    Engine::Ref<UIGamepadButton> focused;
    Engine::Ref<Engine::GameObject> frameRoot;
    Engine::Ref<Engine::RectTransform> frame;
    Engine::Subscription buttonSubscription;
};

}  // namespace Kelvarin
