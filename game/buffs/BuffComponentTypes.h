#pragma once
// The chest behaviours under the names object templates use:
//
//   {"type": "InGameChestBehavior", "animatorRef": {"ref": "."}, "particle": {"ref": "Particle"},
//    "fillCircleHolder": {"ref": "FillCircle"}, "openDuration": 3, "circleSize": 96,
//    "circleColor": "#FFD54A", "circleBackColor": "#00000073"}
//   {"type": "CollapsedChestBehavior", ...the same fields}
//   {"type": "RewardedChestBehavior", "animatorRef": {"ref": "."}, "particle": {"ref": "Halo"},
//    "adHolder": {"ref": "AdHolder"}}
//
// The chest's zone is a trigger collider on the same object as the behaviour.
#include "engine/content/ComponentRegistry.h"

namespace Kelvarin::Buffer {

// Registers every type above that `registry` does not know yet (safe to call again).
void RegisterBuffComponentTypes(Engine::ComponentRegistry& registry);

}  // namespace Kelvarin::Buffer
