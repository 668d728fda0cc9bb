#pragma once
// A source of movement input for the character: the touch joystick, the keyboard and gamepad
// stick behind it, or the autopilot. The character reads whichever one Control holds.
#include "engine/core/Event.h"
#include "engine/math/Math.h"

namespace Kelvarin::Strandfire {

class IControlBehavior {
public:
    virtual ~IControlBehavior() = default;
    // x right, z forward (y unused); length at most 1.
    [[nodiscard]] virtual Engine::Vector3 MovementInput() const = 0;
    [[nodiscard]] virtual bool IsMovementInputNonZero() const = 0;
    virtual void EnableMovementControl() = 0;
    virtual void DisableMovementControl() = 0;
    virtual void ResetControl() = 0;
    // Raised when input starts after a rest (first touch of a drag, first stick push).
    Engine::Event<> OnMovementInputActivated;
};

}  // namespace Kelvarin::Strandfire
