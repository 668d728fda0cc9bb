#pragma once
// Turns pointer events into UI events (see PointerHandler.h for the routing rules). One per
// runtime, created on first use; the input module feeds it with ProcessPointer each frame.
// Tests and page logic click by code with Click(screenPoint), or Button::Click().
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputEvents.h"
#include "engine/ui/PointerHandler.h"

#include <vector>

namespace Engine {

class Component;
class GameObject;
class Graphic;

class EventSystem final : public FrameSystem {
public:
    // The pointer id used by Click() so that code clicks never disturb a real pointer.
    static constexpr int CodePointerId = -100;

    explicit EventSystem(Runtime& owner);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    [[nodiscard]] static EventSystem& Of(Runtime& runtime);
    [[nodiscard]] static EventSystem& Current() { return Of(Runtime::Current()); }

    // Pixels a pressed pointer must travel before a drag begins.
    float dragThresholdPixels = 10.0f;

    void ProcessPointer(const PointerEvent& event);
    // A press and a release at one screen point (pixels, y down). True when a click handler
    // took the click (an interactable button fired, or an EventTrigger's click).
    bool Click(Vector2 screenPoint);
    // A pointer-over-UI test for world input (the joystick area, taps on the level).
    [[nodiscard]] bool IsPointerOverUi(Vector2 screenPoint);
    // True while this pointer is pressed and its press landed on a UI graphic.
    [[nodiscard]] bool IsPointerPressedOnUi(int pointerId) const;

    // Gamepad focus.
    [[nodiscard]] GameObject* Selected() const { return selected.Get(); }
    void SetSelected(GameObject* object);
    // Submits the selected object's Button; false when there is none or it is not interactable.
    bool SubmitSelected();

    // Forgets every pointer (no events are sent) and the selection.
    void Reset();

private:
    struct PointerState {
        int pointerId = 0;
        bool down = false;
        bool pressedOnUi = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Vector2 position{0.0f};
        Vector2 pressPosition{0.0f};
        Ref<GameObject> pressObject;
        Ref<Component> press;  // takes Up and, released over it, Click
        Ref<Component> drag;
    };

    [[nodiscard]] PointerState* StateOf(int pointerId);
    void Down(PointerState& p, Vector2 position);
    void Move(PointerState& p, Vector2 position);
    void Release(PointerState& p, Vector2 position, bool cancelled);
    PointerEventData MakeData(const PointerState& p, Vector2 delta, GameObject* current) const;
    [[nodiscard]] GameObject* HitObject(Vector2 position);
    [[nodiscard]] static Component* FindHandler(GameObject* from, PointerEventKind kind);

    Runtime& runtime;
    std::vector<PointerState> pointers;
    Ref<GameObject> selected;
    bool clickDispatched = false;
};

}  // namespace Engine
