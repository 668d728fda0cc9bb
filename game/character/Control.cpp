/*
 * Passes the movement on/off switch to the registered input source, and does nothing while none is
 * set.
 */
#include "game/character/Control.h"

namespace Kelvarin::Strandfire {

void Control::EnableMovementControl() {
    if (currentControl != nullptr) currentControl->EnableMovementControl();
}

void Control::DisableMovementControl() {
    if (currentControl != nullptr) currentControl->DisableMovementControl();
}

}  // namespace Kelvarin::Strandfire
