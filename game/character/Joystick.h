#pragma once
// The on-screen joystick: a press on its area starts a drag, the finger's offset from the press
// point, in background half-sizes, is the movement input. Keyboard and gamepad players feed the
// same MovementInput from the engine's movement axis; the source follows the last device used.
//
// Sits on the joystick's UI object (a raycast-target graphic of the HUD). `background` and
// `handle` are its two images; the background's size and the canvas scale factor set the
// drag's full deflection.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"
#include "game/character/IControlBehavior.h"

#include <functional>

namespace Engine {
class RectTransform;
class Graphic;
class Canvas;
}  // namespace Engine

namespace Kelvarin::Strandfire {

class Joystick final : public Engine::Behaviour, public Engine::PointerHandler, public IControlBehavior {
public:
    // Where the input came from last.
    enum class Source { None, Pointer, Axis };

    // Designer data.
    float deadZone = 0.1f;
    float handleRange = 1.0f;
    Engine::Ref<Engine::RectTransform> background;
    Engine::Ref<Engine::RectTransform> handle;
    Engine::Ref<Engine::Graphic> backgroundGraphic;
    Engine::Ref<Engine::Graphic> handleGraphic;
    Engine::Color idleColor{1.0f, 1.0f, 1.0f, 0.45f};
    Engine::Color activeColor{1.0f, 1.0f, 1.0f, 0.9f};
    // The first-use hint (pointer and its animation), hidden at the first press.
    Engine::Ref<Engine::GameObject> tutorialPointer;
    // Used when the joystick has no canvas above it (tests); a canvas' own factor wins.
    float fallbackScaleFactor = 1.0f;
    // Makes itself the current control when it wakes.
    bool becomeCurrentControl = true;
    // True when a world object under the finger (window pixels) takes the press first, e.g. a
    // tappable object of the room; the joystick then ignores it. Unset: every press drags.
    std::function<bool(Engine::Vector2 screenPosition)> isWorldObjectUnderPointer;

    // Builds the joystick on a HUD touch area: this component on the area's object and a
    // background ring with a handle (no raycast targets, so presses reach the area) in the lower
    // middle of it. `canvas` may be null (the factor is then looked up above the area).
    static Joystick& CreateOn(Engine::RectTransform& area, Engine::Canvas* canvas, float backgroundSize = 300.0f);
    // The background follows the press point (a floating stick) and goes back on release.
    bool floatingBackground = true;

    // The drag formula: offset / (background size * 0.5 * scale factor) per axis; zero at or
    // below the dead zone, normalised beyond length 1, raw in between.
    [[nodiscard]] static Engine::Vector2 ComputeInput(Engine::Vector2 fingerOffset, Engine::Vector2 backgroundSize,
                                                      float canvasScaleFactor, float deadZoneValue);

    // --- IControlBehavior
    [[nodiscard]] Engine::Vector3 MovementInput() const override { return {input.x, 0.0f, input.y}; }
    [[nodiscard]] bool IsMovementInputNonZero() const override;
    void EnableMovementControl() override;
    void DisableMovementControl() override;
    void ResetControl() override;

    [[nodiscard]] Engine::Vector2 Input() const { return input; }
    [[nodiscard]] Source CurrentSource() const { return source; }
    [[nodiscard]] bool IsPointerHeld() const { return pointerHeld; }
    // The handle's offset from the background's centre, in canvas units.
    [[nodiscard]] Engine::Vector2 HandleOffset() const { return handleOffset; }

    // --- pointer events (the UI event system calls them; tests may too)
    [[nodiscard]] bool HandlesPointerEvent(Engine::PointerEventKind kind) const override;
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;

    // Applies one pointer position (UI space, pixels, y up) of the held drag.
    void DragTo(Engine::Vector2 uiPosition);
    void PressAt(Engine::Vector2 uiPosition);
    void Release();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    [[nodiscard]] Engine::Vector2 BackgroundSize() const;
    [[nodiscard]] float ScaleFactor() const;
    void ApplyHandle();
    void SetColors(bool active);

    Engine::Vector2 input{0.0f};
    Engine::Vector2 pressPoint{0.0f};
    Engine::Vector2 handleOffset{0.0f};
    Engine::Vector2 defaultBackgroundPosition{0.0f};
    Engine::Ref<Engine::Canvas> explicitCanvas;
    Source source = Source::None;
    bool pointerHeld = false;
    bool axisHeld = false;
    bool controlEnabled = true;
    bool tutorialHidden = false;
};

}  // namespace Kelvarin::Strandfire
