#pragma once
// The movement input source the character reads now. One at a time; the HUD's joystick sets
// itself here, the autopilot replaces it.
#include "game/character/IControlBehavior.h"

namespace Kelvarin::Strandfire {

class Control final {
public:
    Control() = delete;
    // Null when no control exists (the character then stands still).
    [[nodiscard]] static IControlBehavior* CurrentControl() { return currentControl; }
    static void SetCurrentControl(IControlBehavior* control) { currentControl = control; }
    // Forward to the current control; nothing without one.
    static void EnableMovementControl();
    static void DisableMovementControl();

private:
    static inline IControlBehavior* currentControl = nullptr;
};

}  // namespace Kelvarin::Strandfire
