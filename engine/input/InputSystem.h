#pragma once
// The input state of one runtime: pointers (mouse and touch), keyboard, gamepad, the movement
// axis they feed, the back key and the current input type.
//
// Raw input arrives through the Inject* calls (from the SDL sink in a window, from code in
// tests) and is queued; the frame's input step (OnFrameBegin) applies the queue in order, raises
// the events below and fixes this frame's state. Queries therefore answer the same thing for the
// whole frame, and a press and release inside one frame still show as Down and Up.
#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputCodes.h"
#include "engine/input/InputEvents.h"
#include "engine/math/Math.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

namespace Engine {

struct InputSettings {
    // Radial dead zone of the sticks: a deflection at or below it reads as zero.
    float stickDeadZone = 0.2f;
    // An analog trigger counts as a pressed button above this value (0..1).
    float triggerThreshold = 0.5f;
    // The type before any device has been used.
    InputType initialType = InputType::Touch;
};

// The gamepad motor behind Rumble(); the SDL sink provides it while a controller is open.
class RumbleDevice {
public:
    virtual ~RumbleDevice() = default;
    // Strengths 0..1 for the low- and high-frequency motors. False when nothing can rumble.
    virtual bool Rumble(float lowFrequency, float highFrequency, int durationMs) = 0;
};

struct RumbleRequest {
    float lowFrequency = 0.0f;
    float highFrequency = 0.0f;
    int durationMs = 0;
};

// Sees every raw input in the order the input step applies it, after the Inject* checks (a bad
// pointer id never arrives, values are clamped). Injecting the same calls before the same frame
// applies the same input again: a session recorder writes these down and a replay injects them.
class InputTap {
public:
    virtual ~InputTap() = default;
    virtual void OnPointer(int pointerId, PointerPhase phase, Vector2 positionPixels) = 0;
    virtual void OnKey(Key key, bool down) = 0;
    virtual void OnGamepadButton(GamepadButton button, bool down) = 0;
    virtual void OnStick(GamepadStick stick, Vector2 value) = 0;
    virtual void OnTrigger(GamepadTrigger trigger, float value) = 0;
    virtual void OnGamepadCount(int connected) = 0;
    virtual void OnFocusLost() = 0;
};

class InputSystem final : public FrameSystem {
public:
    // Input runs before every other system of the frame.
    static constexpr int FrameOrder = -1000;
    // Pointer ids 0 (mouse) .. MaxPointers - 1 (touches from 1).
    static constexpr int MaxPointers = 11;

    // The runtime's input system, created and joined to its frame on first use.
    [[nodiscard]] static InputSystem& Get(Runtime& runtime);
    // Null when the runtime has none yet.
    [[nodiscard]] static InputSystem* Find(const Runtime& runtime);

    // The process-wide rumble motor (one window, one open controller at a time). Null clears it.
    // The device must outlive its registration.
    static void SetRumbleDevice(RumbleDevice* device);

    explicit InputSystem(InputSettings settings = {});
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    void Configure(const InputSettings& settings);
    [[nodiscard]] const InputSettings& Settings() const { return settings; }
    // Forgets every held key, button, pointer and stick, the queue and the frame's edges; the input
    // type returns to the initial one. Subscribers stay. Raises nothing.
    void Reset();

    // --- raw input, applied at the next input step in the order given
    void InjectPointer(int pointerId, PointerPhase phase, Vector2 positionPixels);
    // Key repeats are not presses: inject only real transitions.
    void InjectKey(Key key, bool down);
    void InjectGamepadButton(GamepadButton button, bool down);
    // Each axis -1..1, x right, y UP (the sink flips SDL's downward y).
    void InjectStick(GamepadStick stick, Vector2 value);
    // 0..1; drives the trigger's button through the threshold.
    void InjectTrigger(GamepadTrigger trigger, float value);
    void InjectGamepadCount(int connected);
    // The window lost focus: every held key and button is released and every pointer cancelled.
    void InjectFocusLost();

    // One tap at a time; null removes it. The tap must outlive its registration. Reset() keeps it.
    void SetTap(InputTap* newTap) { tap = newTap; }

    // The input step of the frame.
    void OnFrameBegin() override;

    // --- pointers
    [[nodiscard]] bool IsPointerDown(int pointerId) const;
    [[nodiscard]] bool GetPointerDown(int pointerId) const;  // went down this frame
    [[nodiscard]] bool GetPointerUp(int pointerId) const;    // went up (or was cancelled) this frame
    [[nodiscard]] bool IsAnyPointerDown() const;
    // Last known position in pixels (the mouse also moves while no button is held).
    [[nodiscard]] Vector2 PointerPosition(int pointerId) const;
    // Every pointer event applied in this frame's input step, in order. Valid until the next step.
    [[nodiscard]] const std::vector<PointerEvent>& PointerEventsThisFrame() const { return framePointerEvents; }

    // --- keyboard
    [[nodiscard]] bool GetKey(Key key) const;
    [[nodiscard]] bool GetKeyDown(Key key) const;
    [[nodiscard]] bool GetKeyUp(Key key) const;

    // --- gamepad
    [[nodiscard]] bool GetButton(GamepadButton button) const;
    [[nodiscard]] bool GetButtonDown(GamepadButton button) const;
    [[nodiscard]] bool GetButtonUp(GamepadButton button) const;
    // After the dead zone: zero inside it, normalised beyond length 1, raw in between.
    [[nodiscard]] Vector2 Stick(GamepadStick stick) const;
    [[nodiscard]] float Trigger(GamepadTrigger trigger) const;
    [[nodiscard]] int ConnectedGamepads() const { return gamepadCount; }

    // WASD, the arrow keys, the d-pad and the left stick together: x right, y forward, length <= 1.
    [[nodiscard]] Vector2 MovementAxis() const { return movementAxis; }
    // Escape, or the gamepad's Back, Start or East button, went down this frame: back on a page,
    // pause (and resume) in play.
    [[nodiscard]] bool BackPressed() const { return backPressedThisFrame; }

    [[nodiscard]] InputType CurrentInputType() const { return inputType; }
    [[nodiscard]] InputDevice LastDevice() const { return lastDevice; }

    // Vibrates the open game controller; nothing happens without one. Strengths are clamped to 0..1.
    void Rumble(float lowFrequency, float highFrequency, int durationMs);
    [[nodiscard]] const RumbleRequest& LastRumble() const { return lastRumble; }

    // Raised during the input step, in the order the input arrived.
    Event<const PointerEvent&> pointerEvents;
    Event<Key, bool> keyEvents;                      // key, down
    Event<GamepadButton, bool> gamepadButtonEvents;  // button, down
    Event<InputType> onInputTypeChanged;             // once per switch
    Event<> backPressed;
    Event<int> gamepadCountChanged;

private:
    enum class RawKind : std::uint8_t { Pointer, Key, Button, Stick, Trigger, GamepadCount, FocusLost };
    struct RawInput {
        RawKind kind;
        std::uint8_t code;  // pointer id, key, button, stick, trigger
        std::uint8_t phase; // PointerPhase, or 1/0 for down/up
        int count;
        Vector2 value;
    };
    struct PointerState {
        bool down = false;
        bool downThisFrame = false;
        bool upThisFrame = false;
        Vector2 position{0.0f, 0.0f};
    };

    void Apply(const RawInput& raw);
    static void Tell(InputTap& listener, const RawInput& raw);
    void ApplyPointer(int id, PointerPhase phase, Vector2 position);
    void ApplyKey(Key key, bool down);
    void ApplyButton(GamepadButton button, bool down);
    void ApplyFocusLost();
    void UseDevice(InputDevice device);
    [[nodiscard]] Vector2 ApplyDeadZone(Vector2 raw) const;
    void UpdateMovementAxis();

    InputSettings settings;
    std::vector<RawInput> queue;
    std::vector<RawInput> applying;  // swapped with the queue so handlers may inject
    std::vector<PointerEvent> framePointerEvents;

    std::array<PointerState, MaxPointers> pointers{};
    std::bitset<KeyCount> keysHeld;
    std::bitset<KeyCount> keysDown;
    std::bitset<KeyCount> keysUp;
    std::bitset<GamepadButtonCount> buttonsHeld;
    std::bitset<GamepadButtonCount> buttonsDown;
    std::bitset<GamepadButtonCount> buttonsUp;
    std::array<Vector2, 2> sticksRaw{};
    std::array<float, 2> triggers{};
    int gamepadCount = 0;

    Vector2 movementAxis{0.0f, 0.0f};
    bool backPressedThisFrame = false;
    InputType inputType = InputType::Touch;
    InputDevice lastDevice = InputDevice::None;
    RumbleRequest lastRumble;
    bool loggedBadPointer = false;
    InputTap* tap = nullptr;  // borrowed, may be null
};

}  // namespace Engine
