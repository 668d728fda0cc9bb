#pragma once
// The level flow's component types under the names object templates use:
//
//   {"type": "GateExitPointBehaviour", "gates": {"ref": "Doors"}, "size": 4.5,
//    "openOffset": [0, -2.6, 0], "openSeconds": 0.5, "ringColor": "#7CF2FF"}
//
// The exit gate template also needs a trigger collider on the same object as the behaviour.
//
// Pickups (the pickup's root object also carries its trigger collider):
//   {"type": "ItemDropBehaviour" | "HealDropBehaviour", "triggerRef": {"ref": "."},
//    "animator": {"ref": "Model"}, "useAutoPickup": true}
//   {"type": "WeaponCardDropBehaviour", ..., "background": {"ref": "Model/Card"}}
//   {"type": "DropIdleAnimation", "spinDegreesPerSecond": 120, "bobHeight": 0.1, "bobCyclesPerSecond": 0.8}
// The first-level tutorial's floating label (a WorldSpaceUi is added when the object has none):
//   {"type": "TutorialLabelBehaviour", "fontSize": 44, "color": "#FFD54A", "outlineColor": "#1B1F2A",
//    "outlineWidth": 4, "bobHeight": 0.25, "bobCyclesPerSecond": 1.2}
#include "engine/content/ComponentRegistry.h"

namespace Kelvarin::LevelSystem {

// Registers every type above that `registry` does not know yet (safe to call again).
void RegisterLevelComponentTypes(Engine::ComponentRegistry& registry);

}  // namespace Kelvarin::LevelSystem
