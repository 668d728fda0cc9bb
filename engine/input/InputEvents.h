#pragma once
// Input as the platform layer delivers it, device independent. Pointer positions are window
// pixels, origin top-left, y down (the same space as UiDrawList).
#include "engine/math/Math.h"

#include <cstdint>

namespace Engine {

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerEvent {
    int pointerId = 0;  // 0 the mouse; touches from 1
    PointerPhase phase = PointerPhase::Down;
    Vector2 position;   // pixels
};

// Which kind of device the player used last (keyboard counts with the gamepad: no pointer).
enum class InputType { Touch, Gamepad };

// The device behind the last input that counted for the input type. Finer than InputType for
// callers that tell a keyboard from a gamepad (keyboard hints, the game's own three-way type).
enum class InputDevice { None, Mouse, Touch, Keyboard, Gamepad };

}  // namespace Engine
