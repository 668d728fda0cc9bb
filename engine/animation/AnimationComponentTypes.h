#pragma once
// The animation module's component types for object templates:
//   {"type": "Animator", "controller": "Gate", "speed": 1, "updateMode": "Normal",
//    "overrideClips": {"Character Shot": "Minigun Shot"}}
//   {"type": "TwoBoneIKConstraint", "root": {"ref": "Model/ArmL"}, "mid": {"ref": "Model/ArmL/Elbow"},
//    "tip": {"ref": "Model/ArmL/Elbow/Hand"}, "target": {"ref": "Gun/GripL"}, "hint": null, "weight": 1,
//    "targetPositionWeight": 1, "targetRotationWeight": 1}
// When an AnimatorControllerLibrary is current (load it before the templates), the controller and
// clip names are checked while the templates load, so a typo fails at start-up.
#include "engine/content/ComponentRegistry.h"

namespace Engine {

void RegisterAnimationComponentTypes(ComponentRegistry& registry);

}  // namespace Engine
