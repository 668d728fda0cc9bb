/*
 * Queues raw input from the Inject* calls and, once per frame in OnFrameBegin, turns it into held
 * state, one-frame edges and events. Each queued entry goes first to the tap, if there is one, and
 * then through Apply, which hands it to the Apply* method for its kind or updates sticks, triggers
 * and the gamepad count directly. The movement axis is rebuilt after the whole batch, so the
 * queries between steps only read stored state. Everything is per runtime except the rumble device
 * pointer, which the whole process shares.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Engine {
namespace {

// One window and one open controller per process, like SDL's own device list.
RumbleDevice* rumbleDevice = nullptr;

// A starting capacity, not a limit: a busier frame simply makes the vectors grow.
constexpr size_t QueueReserve = 256;

bool HeldAny(const std::bitset<KeyCount>& keys, Key a, Key b) {
    return keys.test(static_cast<size_t>(a)) || keys.test(static_cast<size_t>(b));
}

// Opposite directions held together cancel: both true gives 1 - 1 = 0.
float Axis(bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

}  // namespace

// Ownership passes to the runtime on the first call, and later calls find that same instance.
// FrameOrder is handed over so the input step comes before systems that read its results.
InputSystem& InputSystem::Get(Runtime& runtime) {
    if (InputSystem* existing = Find(runtime)) return *existing;
    auto owned = std::make_unique<InputSystem>();
    return static_cast<InputSystem&>(runtime.AdoptSystem(std::move(owned), FrameOrder));
}

InputSystem* InputSystem::Find(const Runtime& runtime) { return runtime.GetSystem<InputSystem>(); }

void InputSystem::SetRumbleDevice(RumbleDevice* device) { rumbleDevice = device; }

// The input type starts at the configured one, so a first device of that same type raises no
// change event: with Touch as the initial type, the first mouse press is silent.
InputSystem::InputSystem(InputSettings initialSettings) : settings(initialSettings), inputType(initialSettings.initialType) {
    queue.reserve(QueueReserve);
    applying.reserve(QueueReserve);
    framePointerEvents.reserve(QueueReserve);
}

// The axis is recomputed at once because the dead zone may have changed; otherwise it would
// reflect the old settings until the next step. A new initialType takes effect only at the next
// Reset.
void InputSystem::Configure(const InputSettings& newSettings) {
    settings = newSettings;
    UpdateMovementAxis();
}

// Settings, the tap and the bad-pointer log flag survive. Clearing lastRumble only forgets the
// record; no call is made to the device.
void InputSystem::Reset() {
    queue.clear();
    applying.clear();
    framePointerEvents.clear();
    pointers = {};
    keysHeld.reset();
    keysDown.reset();
    keysUp.reset();
    buttonsHeld.reset();
    buttonsDown.reset();
    buttonsUp.reset();
    sticksRaw = {};
    triggers = {};
    gamepadCount = 0;
    movementAxis = {0.0f, 0.0f};
    backPressedThisFrame = false;
    inputType = settings.initialType;
    lastDevice = InputDevice::None;
    lastRumble = {};
}

// ---------------------------------------------------------------- injection

void InputSystem::InjectPointer(int pointerId, PointerPhase phase, Vector2 positionPixels) {
    if (pointerId < 0 || pointerId >= MaxPointers) {
        // Logged once per instance, so a source that keeps sending a bad id cannot flood the log.
        if (!loggedBadPointer) {
            loggedBadPointer = true;
            Log::ErrorF("[Input]: pointer id {} is outside 0..{}; ignored", pointerId, MaxPointers - 1);
        }
        return;
    }
    queue.push_back({RawKind::Pointer, static_cast<std::uint8_t>(pointerId), static_cast<std::uint8_t>(phase), 0,
                     positionPixels});
}

void InputSystem::InjectKey(Key key, bool down) {
    // The key later becomes a bitset index in ApplyKey, so the values that are not real keys are
    // stopped here.
    if (key == Key::Unknown || key == Key::Count) return;
    queue.push_back({RawKind::Key, static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(down), 0, {}});
}

void InputSystem::InjectGamepadButton(GamepadButton button, bool down) {
    if (button == GamepadButton::Count) return;
    queue.push_back({RawKind::Button, static_cast<std::uint8_t>(button), static_cast<std::uint8_t>(down), 0, {}});
}

void InputSystem::InjectStick(GamepadStick stick, Vector2 value) {
    // The clamp is per axis, so a corner such as (1, 1) with length 1.41 still gets through;
    // ApplyDeadZone shortens it when the stick is read.
    value.x = Math::Clamp(value.x, -1.0f, 1.0f);
    value.y = Math::Clamp(value.y, -1.0f, 1.0f);
    queue.push_back({RawKind::Stick, static_cast<std::uint8_t>(stick), 0, 0, value});
}

void InputSystem::InjectTrigger(GamepadTrigger trigger, float value) {
    queue.push_back({RawKind::Trigger, static_cast<std::uint8_t>(trigger), 0, 0, {Math::Clamp01(value), 0.0f}});
}

void InputSystem::InjectGamepadCount(int connected) {
    queue.push_back({RawKind::GamepadCount, 0, 0, std::max(0, connected), {}});
}

void InputSystem::InjectFocusLost() { queue.push_back({RawKind::FocusLost, 0, 0, 0, {}}); }

// ---------------------------------------------------------------- the input step

void InputSystem::OnFrameBegin() {
    // The previous frame's edges and events must go before anything is applied, or a press would
    // read as new for a second frame. Held state is kept.
    framePointerEvents.clear();
    for (auto& p : pointers) {
        p.downThisFrame = false;
        p.upThisFrame = false;
    }
    keysDown.reset();
    keysUp.reset();
    buttonsDown.reset();
    buttonsUp.reset();
    backPressedThisFrame = false;

    // Input injected by a handler during this step waits for the next one.
    applying.swap(queue);
    for (const RawInput& raw : applying) {
        // The tap is told before Apply, so it also sees input that Apply then ignores, such as a
        // second down for a held key.
        if (tap != nullptr) Tell(*tap, raw);
        Apply(raw);
    }
    // Clearing keeps the capacity, and the next swap makes this buffer the queue, so the two
    // vectors take turns without reallocating.
    applying.clear();
    // Runs after the batch, so a handler called during the step still reads the previous value
    // from MovementAxis().
    UpdateMovementAxis();
}

void InputSystem::Apply(const RawInput& raw) {
    switch (raw.kind) {
        case RawKind::Pointer:
            ApplyPointer(raw.code, static_cast<PointerPhase>(raw.phase), raw.value);
            break;
        case RawKind::Key:
            ApplyKey(static_cast<Key>(raw.code), raw.phase != 0);
            break;
        case RawKind::Button:
            ApplyButton(static_cast<GamepadButton>(raw.code), raw.phase != 0);
            break;
        case RawKind::Stick: {
            sticksRaw[raw.code] = raw.value;
            // Only a deflection beyond the dead zone counts as using the gamepad, so a slightly
            // drifting stick does not switch the input type.
            if (glm::length(raw.value) > settings.stickDeadZone) UseDevice(InputDevice::Gamepad);
            break;
        }
        case RawKind::Trigger: {
            const float previous = triggers[raw.code];
            triggers[raw.code] = raw.value.x;
            const GamepadButton button =
                raw.code == static_cast<std::uint8_t>(GamepadTrigger::Left) ? GamepadButton::LeftTrigger : GamepadButton::RightTrigger;
            // Only crossing the threshold makes a button event. With 0.5, going from 0.4 to 0.6
            // presses, 0.6 to 0.9 does nothing, and falling to exactly 0.5 releases.
            const bool wasDown = previous > settings.triggerThreshold;
            const bool isDown = raw.value.x > settings.triggerThreshold;
            if (wasDown != isDown) ApplyButton(button, isDown);
            break;
        }
        case RawKind::GamepadCount:
            if (raw.count != gamepadCount) {
                gamepadCount = raw.count;
                gamepadCountChanged.Raise(gamepadCount);
            }
            break;
        case RawKind::FocusLost:
            ApplyFocusLost();
            break;
    }
}

void InputSystem::Tell(InputTap& listener, const RawInput& raw) {
    switch (raw.kind) {
        case RawKind::Pointer: listener.OnPointer(raw.code, static_cast<PointerPhase>(raw.phase), raw.value); break;
        case RawKind::Key: listener.OnKey(static_cast<Key>(raw.code), raw.phase != 0); break;
        case RawKind::Button: listener.OnGamepadButton(static_cast<GamepadButton>(raw.code), raw.phase != 0); break;
        case RawKind::Stick: listener.OnStick(static_cast<GamepadStick>(raw.code), raw.value); break;
        case RawKind::Trigger: listener.OnTrigger(static_cast<GamepadTrigger>(raw.code), raw.value.x); break;
        case RawKind::GamepadCount: listener.OnGamepadCount(raw.count); break;
        case RawKind::FocusLost: listener.OnFocusLost(); break;
    }
}

// Down, a move while held, and the release of a held pointer reach the bottom and are recorded and
// raised. An Up or Cancel for a pointer that is not down is dropped without touching its position.
void InputSystem::ApplyPointer(int id, PointerPhase phase, Vector2 position) {
    PointerState& p = pointers[static_cast<size_t>(id)];
    switch (phase) {
        case PointerPhase::Down:
            p.down = true;
            p.downThisFrame = true;
            UseDevice(id == 0 ? InputDevice::Mouse : InputDevice::Touch);
            break;
        case PointerPhase::Move:
            p.position = position;
            if (!p.down) return;  // a hovering mouse moves the position only
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            if (!p.down) return;
            p.down = false;
            p.upThisFrame = true;
            break;
    }
    p.position = position;
    const PointerEvent event{id, phase, position};
    framePointerEvents.push_back(event);
    pointerEvents.Raise(event);
}

void InputSystem::ApplyKey(Key key, bool down) {
    const auto index = static_cast<size_t>(key);
    // A repeated state is dropped, so key repeat makes no second edge, event or back press. A
    // press and release in one step set both keysDown and keysUp and leave the key not held.
    if (keysHeld.test(index) == down) return;
    keysHeld.set(index, down);
    (down ? keysDown : keysUp).set(index);
    if (down) UseDevice(InputDevice::Keyboard);
    keyEvents.Raise(key, down);
    if (down && key == Key::Escape) {
        backPressedThisFrame = true;
        backPressed.Raise();
    }
}

void InputSystem::ApplyButton(GamepadButton button, bool down) {
    const auto index = static_cast<size_t>(button);
    // Triggers arrive here too, so a trigger and an injected button event with the same code share
    // one held bit.
    if (buttonsHeld.test(index) == down) return;
    buttonsHeld.set(index, down);
    (down ? buttonsDown : buttonsUp).set(index);
    if (down) UseDevice(InputDevice::Gamepad);
    gamepadButtonEvents.Raise(button, down);
    if (down && (button == GamepadButton::Back || button == GamepadButton::East || button == GamepadButton::Start)) {
        backPressedThisFrame = true;
        backPressed.Raise();
    }
}

// Releases go through the normal Apply* methods, so listeners get the Cancel and up events and the
// up edges are set, just as for real releases.
void InputSystem::ApplyFocusLost() {
    for (int i = 0; i < MaxPointers; ++i) {
        if (pointers[static_cast<size_t>(i)].down) ApplyPointer(i, PointerPhase::Cancel, pointers[static_cast<size_t>(i)].position);
    }
    for (int k = 0; k < KeyCount; ++k) {
        if (keysHeld.test(static_cast<size_t>(k))) ApplyKey(static_cast<Key>(k), false);
    }
    for (int b = 0; b < GamepadButtonCount; ++b) {
        if (buttonsHeld.test(static_cast<size_t>(b))) ApplyButton(static_cast<GamepadButton>(b), false);
    }
    // Zeroed triggers also reset the threshold comparison: one still pulled to 0.9 counts as a new
    // press at its next report.
    sticksRaw = {};
    triggers = {};
}

void InputSystem::UseDevice(InputDevice device) {
    lastDevice = device;
    // The keyboard counts as Gamepad here. Going from mouse to touch, or from keyboard to
    // controller, updates lastDevice but raises no event.
    const InputType type = (device == InputDevice::Mouse || device == InputDevice::Touch) ? InputType::Touch : InputType::Gamepad;
    if (type == inputType) return;
    inputType = type;
    onInputTypeChanged.Raise(type);
}

// Values between the dead zone and 1 are not rescaled. With a dead zone of 0.2, (0.15, 0) gives
// zero, (0.3, 0) stays 0.3, and (1, 1) becomes about (0.71, 0.71).
Vector2 InputSystem::ApplyDeadZone(Vector2 raw) const {
    const float magnitude = glm::length(raw);
    if (magnitude <= settings.stickDeadZone) return {0.0f, 0.0f};
    if (magnitude > 1.0f) return raw / magnitude;
    return raw;
}

void InputSystem::UpdateMovementAxis() {
    const auto button = [this](GamepadButton b) { return buttonsHeld.test(static_cast<size_t>(b)); };
    const float keyX = Axis(HeldAny(keysHeld, Key::A, Key::Left), HeldAny(keysHeld, Key::D, Key::Right));
    const float keyY = Axis(HeldAny(keysHeld, Key::S, Key::Down), HeldAny(keysHeld, Key::W, Key::Up));
    const float padX = Axis(button(GamepadButton::DpadLeft), button(GamepadButton::DpadRight));
    const float padY = Axis(button(GamepadButton::DpadDown), button(GamepadButton::DpadUp));
    // Digital sources saturate per axis so holding D and Right is not faster than D alone.
    const Vector2 digital{Math::Clamp(keyX + padX, -1.0f, 1.0f), Math::Clamp(keyY + padY, -1.0f, 1.0f)};
    Vector2 axis = digital + ApplyDeadZone(sticksRaw[static_cast<size_t>(GamepadStick::Left)]);
    const float magnitude = glm::length(axis);
    // Limits diagonals and mixed sources: W and D give (1, 1), which becomes about (0.71, 0.71),
    // while a half-tilted stick alone keeps its length of 0.5.
    if (magnitude > 1.0f) axis /= magnitude;
    movementAxis = axis;
}

// ---------------------------------------------------------------- queries

bool InputSystem::IsPointerDown(int pointerId) const {
    return pointerId >= 0 && pointerId < MaxPointers && pointers[static_cast<size_t>(pointerId)].down;
}

bool InputSystem::GetPointerDown(int pointerId) const {
    return pointerId >= 0 && pointerId < MaxPointers && pointers[static_cast<size_t>(pointerId)].downThisFrame;
}

bool InputSystem::GetPointerUp(int pointerId) const {
    return pointerId >= 0 && pointerId < MaxPointers && pointers[static_cast<size_t>(pointerId)].upThisFrame;
}

bool InputSystem::IsAnyPointerDown() const {
    return std::any_of(pointers.begin(), pointers.end(), [](const PointerState& p) { return p.down; });
}

// An id out of range reads as the origin, the same as a pointer that has not reported a position
// yet.
Vector2 InputSystem::PointerPosition(int pointerId) const {
    if (pointerId < 0 || pointerId >= MaxPointers) return {0.0f, 0.0f};
    return pointers[static_cast<size_t>(pointerId)].position;
}

bool InputSystem::GetKey(Key key) const { return key < Key::Count && keysHeld.test(static_cast<size_t>(key)); }
bool InputSystem::GetKeyDown(Key key) const { return key < Key::Count && keysDown.test(static_cast<size_t>(key)); }
bool InputSystem::GetKeyUp(Key key) const { return key < Key::Count && keysUp.test(static_cast<size_t>(key)); }

bool InputSystem::GetButton(GamepadButton button) const {
    return button < GamepadButton::Count && buttonsHeld.test(static_cast<size_t>(button));
}
bool InputSystem::GetButtonDown(GamepadButton button) const {
    return button < GamepadButton::Count && buttonsDown.test(static_cast<size_t>(button));
}
bool InputSystem::GetButtonUp(GamepadButton button) const {
    return button < GamepadButton::Count && buttonsUp.test(static_cast<size_t>(button));
}

Vector2 InputSystem::Stick(GamepadStick stick) const { return ApplyDeadZone(sticksRaw[static_cast<size_t>(stick)]); }

// The raw analog value, with no threshold or dead zone applied; GetButton gives the pressed state.
float InputSystem::Trigger(GamepadTrigger trigger) const { return triggers[static_cast<size_t>(trigger)]; }

void InputSystem::Rumble(float lowFrequency, float highFrequency, int durationMs) {
    // The clamped request is stored even when no device is registered, so LastRumble() shows what
    // was asked for, not whether anything vibrated.
    lastRumble = {Math::Clamp01(lowFrequency), Math::Clamp01(highFrequency), std::max(0, durationMs)};
    if (rumbleDevice != nullptr) {
        (void)rumbleDevice->Rumble(lastRumble.lowFrequency, lastRumble.highFrequency, lastRumble.durationMs);
    }
}

}  // namespace Engine
