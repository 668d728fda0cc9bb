#pragma once
// How a character model moves: one set while no target exists, one while aiming.
#include "game/core/DuoFloat.h"

namespace Kelvarin::Strandfire {

struct MovementSettings {
    float RotationSpeed = 10.0f;  // blend factor per second of the turn towards the input
    float MoveSpeed = 5.0f;       // units per second
    float Acceleration = 0.0f;    // kept with the data; movement has no ramp
    DuoFloat AnimationMultiplier;
};

}  // namespace Kelvarin::Strandfire
