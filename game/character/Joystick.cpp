/*
 * Turns a finger drag, or the keyboard or gamepad axis, into a movement vector of length at most 1
 * and moves the handle to match. A press stores its point, drags are measured from there, and
 * release goes through ResetControl. Update polls the axis only while no pointer is held, so a
 * press takes precedence. Both routes raise OnMovementInputActivated when input starts from rest.
 */
#include "game/character/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/character/Control.h"

namespace Kelvarin::Strandfire {

using Engine::Vector2;

Vector2 Joystick::ComputeInput(Vector2 fingerOffset, Vector2 backgroundSize, float canvasScaleFactor,
                               float deadZoneValue) {
    // The offset is measured in units of the scaled half size. A background of 200 at scale 1.5
    // gives 150, so an offset of (75, 0) becomes (0.5, 0), and (300, 0) becomes 2 and is cut to
    // (1, 0).
    const Vector2 full = backgroundSize * 0.5f * canvasScaleFactor;
    // A background without a size would cause a division by zero, so it counts as no input.
    if (full.x <= 0.0f || full.y <= 0.0f) return Vector2{0.0f};
    const Vector2 value = fingerOffset / full;
    const float length = glm::length(value);
    if (length <= deadZoneValue) return Vector2{0.0f};
    if (length > 1.0f) return value / length;
    return value;
}

Joystick& Joystick::CreateOn(Engine::RectTransform& area, Engine::Canvas* canvas, float backgroundSize) {
    Engine::GameObject& areaObject = area.GetGameObject();
    // One joystick per area: a repeated call returns the first one and ignores the canvas and size
    // passed in.
    if (Joystick* existing = areaObject.GetComponent<Joystick>()) return *existing;
    Engine::Runtime& runtime = areaObject.GetRuntime();
    Engine::GameObject& bgObject = runtime.CreateObject("JoystickBackground", &areaObject.GetTransform());
    Engine::RectTransform& bg = Engine::RectTransform::Ensure(bgObject);
    bg.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    bg.SetPivot({0.5f, 0.5f});
    bg.SetSizeDelta({backgroundSize, backgroundSize});
    // The centre sits one full size from the anchored edge, so a ring of 200 spans 100 to 300.
    bg.SetAnchoredPosition({0.0f, backgroundSize});
    auto& bgImage = bgObject.AddComponent<Engine::Image>();
    bgImage.sprite = "ring";
    // The images do not take pointer hits, which leaves the presses to the area object that
    // carries the joystick.
    bgImage.raycastTarget = false;

    Engine::GameObject& handleObject = runtime.CreateObject("JoystickHandle", &bgObject.GetTransform());
    Engine::RectTransform& handleRect = Engine::RectTransform::Ensure(handleObject);
    handleRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    handleRect.SetPivot({0.5f, 0.5f});
    handleRect.SetSizeDelta({backgroundSize * 0.4f, backgroundSize * 0.4f});
    auto& handleImage = handleObject.AddComponent<Engine::Image>();
    handleImage.sprite = "circle";
    handleImage.raycastTarget = false;

    // References go in before it wakes (it takes the idle colours and the default position then).
    const bool wasActive = areaObject.ActiveSelf();
    areaObject.SetActive(false);
    Joystick& joystick = areaObject.AddComponent<Joystick>();
    joystick.background = Engine::Ref<Engine::RectTransform>(bg);
    joystick.handle = Engine::Ref<Engine::RectTransform>(handleRect);
    joystick.backgroundGraphic = Engine::Ref<Engine::Graphic>(bgImage);
    joystick.handleGraphic = Engine::Ref<Engine::Graphic>(handleImage);
    joystick.explicitCanvas = Engine::Ref<Engine::Canvas>(canvas);
    // Puts back the earlier state, so an area that was inactive stays inactive.
    areaObject.SetActive(wasActive);
    return joystick;
}

void Joystick::Awake() {
    // ResetControl returns a floating background to this position, so the reference must be set
    // before waking.
    if (Engine::RectTransform* bg = background.Get()) defaultBackgroundPosition = bg->AnchoredPosition();
    if (becomeCurrentControl) Control::SetCurrentControl(this);
    SetColors(false);
}

void Joystick::OnDestroy() {
    // Another source may have replaced this one, and its registration must survive.
    if (Control::CurrentControl() == this) Control::SetCurrentControl(nullptr);
}

bool Joystick::IsMovementInputNonZero() const { return pointerHeld || axisHeld; }

void Joystick::EnableMovementControl() {
    controlEnabled = true;
    GetGameObject().SetActive(true);
}

void Joystick::DisableMovementControl() {
    controlEnabled = false;
    // A drag in progress is dropped here; otherwise its input would still be held when the control
    // is enabled again.
    ResetControl();
    GetGameObject().SetActive(false);
}

void Joystick::ResetControl() {
    input = Vector2{0.0f};
    pointerHeld = false;
    axisHeld = false;
    handleOffset = Vector2{0.0f};
    ApplyHandle();
    SetColors(false);
    if (Engine::RectTransform* bg = background.Get()) bg->SetAnchoredPosition(defaultBackgroundPosition);
}

bool Joystick::HandlesPointerEvent(Engine::PointerEventKind kind) const {
    using K = Engine::PointerEventKind;
    return kind == K::Down || kind == K::Up || kind == K::Drag || kind == K::BeginDrag;
}

void Joystick::OnPointerDown(Engine::PointerEventData& data) {
    // Returning here leaves the event unused, and because pointerHeld stays false, the drags and
    // the release that follow are ignored too.
    if (isWorldObjectUnderPointer && isWorldObjectUnderPointer(data.position)) return;
    PressAt(data.uiPosition);
    data.used = true;
}

void Joystick::OnDrag(Engine::PointerEventData& data) { DragTo(data.uiPosition); }

void Joystick::OnPointerUp(Engine::PointerEventData& /*data*/) { Release(); }

void Joystick::PressAt(Vector2 uiPosition) {
    if (!controlEnabled) return;
    if (!tutorialHidden) {
        tutorialHidden = true;
        if (Engine::GameObject* hint = tutorialPointer.Get()) hint->SetActive(false);
    }
    // Must be read before pointerHeld is set, or it would be false on each press. A press that
    // takes over from a held axis does not raise the event again.
    const bool wasResting = !IsMovementInputNonZero();
    pressPoint = uiPosition;
    pointerHeld = true;
    if (Engine::RectTransform* bg = background.Get(); bg != nullptr && floatingBackground) {
        // Only x and y follow the finger; z is kept.
        bg->GetTransform().SetPosition(Engine::Vector3{uiPosition.x, uiPosition.y, bg->GetTransform().Position().z});
    }
    axisHeld = false;
    source = Source::Pointer;
    input = Vector2{0.0f};
    handleOffset = Vector2{0.0f};
    ApplyHandle();
    SetColors(true);
    if (wasResting) OnMovementInputActivated.Raise();
}

void Joystick::DragTo(Vector2 uiPosition) {
    if (!pointerHeld) return;
    // Measured from the press point and not from the background's centre, so the press itself
    // gives zero input even when the background does not float.
    input = ComputeInput(uiPosition - pressPoint, BackgroundSize(), ScaleFactor(), deadZone);
    // With a background of 200 and a handleRange of 1, an input of (0.5, 0) moves the handle by
    // 50.
    handleOffset = input * (BackgroundSize() * 0.5f) * handleRange;
    ApplyHandle();
}

void Joystick::Release() {
    if (!pointerHeld) return;
    ResetControl();
}

void Joystick::Update() {
    if (!controlEnabled || pointerHeld) return;
    Engine::InputSystem* inputSystem = Engine::InputSystem::Find(GetRuntime());
    if (inputSystem == nullptr) return;
    const Engine::InputDevice device = inputSystem->LastDevice();
    const bool axisDevice = device == Engine::InputDevice::Keyboard || device == Engine::InputDevice::Gamepad;
    // Any other last device reads as a zero axis, so switching away from keyboard or gamepad ends
    // the held input below.
    const Vector2 axis = axisDevice ? inputSystem->MovementAxis() : Vector2{0.0f};
    const bool held = glm::dot(axis, axis) > 0.0f;
    if (held) {
        const bool wasResting = !axisHeld;
        // A diagonal (1, 1) is shortened to about (0.71, 0.71), while a light stick push such as
        // (0.3, 0) keeps its strength.
        input = glm::length(axis) > 1.0f ? glm::normalize(axis) : axis;
        axisHeld = true;
        source = Source::Axis;
        handleOffset = input * (BackgroundSize() * 0.5f) * handleRange;
        ApplyHandle();
        if (wasResting) {
            SetColors(true);
            OnMovementInputActivated.Raise();
        }
    } else if (axisHeld) {
        // Runs once when the axis comes to rest, because the reset clears axisHeld.
        ResetControl();
    }
}

Vector2 Joystick::BackgroundSize() const {
    if (const Engine::RectTransform* bg = background.Get()) return bg->Size();
    if (const auto* own = GetGameObject().GetComponent<Engine::RectTransform>()) return own->Size();
    return Vector2{0.0f};
}

float Joystick::ScaleFactor() const {
    // The canvas given at creation wins, then the nearest one among the parents, then the fixed
    // fallback.
    if (const Engine::Canvas* canvas = explicitCanvas.Get()) return canvas->ScaleFactor();
    if (const Engine::Canvas* canvas = GetGameObject().GetComponentInParent<Engine::Canvas>()) return canvas->ScaleFactor();
    return fallbackScaleFactor;
}

void Joystick::ApplyHandle() {
    if (Engine::RectTransform* h = handle.Get()) h->SetAnchoredPosition(handleOffset);
}

void Joystick::SetColors(bool active) {
    const Engine::Color color = active ? activeColor : idleColor;
    if (Engine::Graphic* g = backgroundGraphic.Get()) g->color = color;
    if (Engine::Graphic* g = handleGraphic.Get()) g->color = color;
}

}  // namespace Kelvarin::Strandfire
