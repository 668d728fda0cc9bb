#pragma once
// Device-independent names of keys and gamepad controls. Keys are physical positions
// (scancodes), so WASD stays under the same fingers on every keyboard layout.
#include <cstdint>

namespace Engine {

enum class Key : std::uint8_t {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Up, Down, Left, Right,
    Escape, Space, Return, Tab, Backspace,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// Face buttons by position (South is A on an Xbox pad, cross on a PlayStation pad).
// The analog triggers count as buttons past InputSettings::triggerThreshold.
enum class GamepadButton : std::uint8_t {
    South, East, West, North,
    LeftShoulder, RightShoulder, LeftTrigger, RightTrigger,
    Back, Start, LeftStick, RightStick,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};

enum class GamepadStick : std::uint8_t { Left, Right };
enum class GamepadTrigger : std::uint8_t { Left, Right };

inline constexpr int KeyCount = static_cast<int>(Key::Count);
inline constexpr int GamepadButtonCount = static_cast<int>(GamepadButton::Count);

}  // namespace Engine
