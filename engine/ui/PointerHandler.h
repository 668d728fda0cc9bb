#pragma once
// Pointer events as the EventSystem delivers them to UI components.
//
// Routing: a press hits the topmost raycast-target graphic; each kind of event then goes to the
// nearest component, from the hit object up through its ancestors, that handles that kind
// (so a Button inside a ScrollRect takes down/up/click while the ScrollRect takes the drag).
// When a drag starts on a handler other than the pressed one, the pressed one gets its
// PointerUp at once and no click follows. A click needs the release over the same handler.
#include "engine/math/Math.h"

#include <cstdint>

namespace Engine {

class GameObject;

enum class PointerEventKind : std::uint8_t { Down, Up, Click, BeginDrag, Drag, EndDrag };

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0.0f};       // window pixels, origin top-left, y down
    Vector2 pressPosition{0.0f};  // where the press began, same space
    Vector2 delta{0.0f};          // since this pointer's previous event, same space
    // The same point in UI world space (pixels, y up: the space of Transform::Position() of UI
    // elements and of anchored-position offsets).
    Vector2 uiPosition{0.0f};
    Vector2 uiDelta{0.0f};
    bool dragging = false;
    // Set by a handler that acted on the event (a button that fired); Click() reports it.
    bool used = false;
    // Valid during the call only.
    GameObject* pressObject = nullptr;    // hit by the press
    GameObject* currentObject = nullptr;  // under the pointer now (null over nothing)
};

// Implemented by components that take pointer events (Button, EventTrigger, ScrollRect, and
// game controls such as the joystick). Only active-and-enabled components receive events.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    [[nodiscard]] virtual bool HandlesPointerEvent(PointerEventKind kind) const = 0;
    virtual void OnPointerDown(PointerEventData& /*data*/) {}
    virtual void OnPointerUp(PointerEventData& /*data*/) {}
    virtual void OnPointerClick(PointerEventData& /*data*/) {}
    // Sent at the press to the handler that would take a drag (a scroll view stops coasting).
    virtual void OnInitializePotentialDrag(PointerEventData& /*data*/) {}
    virtual void OnBeginDrag(PointerEventData& /*data*/) {}
    virtual void OnDrag(PointerEventData& /*data*/) {}
    virtual void OnEndDrag(PointerEventData& /*data*/) {}
};

}  // namespace Engine
