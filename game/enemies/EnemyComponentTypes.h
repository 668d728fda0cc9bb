#pragma once
// The enemies' component types under the names object templates use:
//
//   every enemy behaviour ("RangeEnemyBehaviour", "MeleeEnemyBehaviour", "DemoEnemyBehavior",
//   "SniperEnemyBehavior", "RifleEnemyBehavior", "CowboyEnemyBehavior", "GrenaderEnemyBehavior",
//   "ShotgunerEnemyBehavior"):
//     {"healthBarOffset": [0, 2.4, 0], "rightHandBone": {"ref": "Model/ArmRight/Hand"},
//      "leftHandBone": {...}, "weapons": [{"ref": "Pistol"}], "model": {"ref": "Model"},
//      "eliteScale": 1.2, "eliteColor": "#F2C230", "eliteTinted": [{"ref": "Model/Torso"}],
//      "eliteParts": [{"ref": "Model/Crest"}], ...the type's own refs and particle names...}
//   each machine ("RangeStateMachine", ..., "ShotgunnerStateMachine"): {"startState": 0}
//   {"type": "EnemyAnimationCallback", "ragdollSizeMultiplier": 1}
//   {"type": "WeaponRigBehavior", "rigType": "OneHanded", "primaryHandType": "Right",
//    "primaryHandAnchor": {"ref": "Pistol/Grip"}, "offHandAnchor": null, "stickToPrimaryHand": false}
//   {"type": "EnemyBulletBehavior", "trailRenderer": {"ref": "."}}
//   {"type": "GrenadeBehavior", "angle": 45, "gravity": 150, "explosionRadius": 2.5,
//    "sphereRenderer": {"ref": "Marker"}, "startColor": "#FF8C3326", "endColor": "#FF261A73",
//    "easing": "QuadOut", "angularVelocityMin": [-360, -360, -360], "angularVelocityMax": [360, 360, 360]}
#include "engine/content/ComponentRegistry.h"

namespace Kelvarin::Strandfire {

// Registers every type above that `registry` does not know yet (safe to call again).
void RegisterEnemyComponentTypes(Engine::ComponentRegistry& registry);

}  // namespace Kelvarin::Strandfire
