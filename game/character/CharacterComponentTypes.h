#pragma once
// The player character's component types under the names object templates use:
//
//   {"type": "CharacterBehaviour", "healthBarOffset": [0, 2.6, 0], "defaultRange": 8,
//    "targetRingActiveColor": "#FF5A4D", "targetRingDisabledColor": "#8C8C8C",
//    "targetRingSpecialColor": "#FFCC33",
//    "movementSettings": {"rotationSpeed": 10, "moveSpeed": 5, "acceleration": 0,
//                         "animationMultiplier": {"firstValue": 0.8, "secondValue": 1.2}},
//    "movementAimingSettings": { ...the same keys... }}
//   {"type": "CharacterGraphics", "leftLeg": {"ref": "HipLeft"}, "rightLeg": {"ref": "HipRight"},
//    "strideDegrees": 32, "armSwingDegrees": 0, "strideCyclesPerSecond": 2.2, "bobHeight": 0.05,
//    "wudi": {"ref": "Shield"}}
//   {"type": "EnemyDetector", "checkDelay": 1}            (with a SphereCollider trigger)
//   {"type": "HealthbarBehaviour", "barSize": [110, 16], "textSize": 18,
//    "standartHealthbarColor": "#5CD95C", "specialHealthbarColor": "#F2BF33"}
//   {"type": "AimRingBehavior", "width": 0.12, "detalisation": 360, "stripeLength": 0.8,
//    "gapLength": 0.5, "rotationSpeed": 12}
//   {"type": "RagdollBehavior", "explosionForce": 700, "explosionRadius": 100}
//   {"type": "PedestalBehavior", "playerPosition": {"ref": "Top"}}
//   Guns (every gun also takes "characterShootAnimation", "shootPoint", "leftHandHolder",
//   "rightHandHolder" refs, "upgradeParticleOffset", "upgradeParticleSize", "targetLayers":
//   ["Enemy", "Obstacle"] and "shootParticle"):
//   {"type": "MiniGunBehavior", "barrelTransform": {"ref": "Barrels"}, "bulletDisableTime": 1,
//    "fireRotationSpeed": 24, "bulletStreamAngles": [0], "isPro": false}
//   {"type": "ShotgunBehavior", "bulletDisableTime": 0.6, "isPro": false}
//   {"type": "TeslaGunBehavior", "lightningLoopParticle": {"ref": "Loop"},
//    "targetsHitGoal": {"firstValue": 3, "secondValue": 3}, "stunDuration": 0.3}
//   {"type": "LavaGunBehavior" | "LavaGunProBehavior", "graphicsTransform": {"ref": "Tube"},
//    "explosionRadius": 2.5, "bulletHeight": {"firstValue": 1.5, "secondValue": 3.5}}
//   Bullets: {"type": "MinigunBulletBehavior" | "MinigunProBulletBehavior" | "TeslaBulletBehavior" |
//    "LavaBulletBehavior" | "LavaProBulletBehavior", "hitLayers": ["Enemy", "Obstacle"]}
//   {"type": "ShotgunBulletBehavior", "hitLayers": [..], "graphicsTransform": {"ref": "Look"}}
//   CharacterGraphics also takes the holders "minigunHolderTransform", "shootGunHolderTransform",
//   "rocketHolderTransform", "teslaHolderTransform", the hand targets "leftHandController",
//   "rightHandController" with "leftHandExtraRotation" / "rightHandExtraRotation", and the shot
//   kick "shotKickDegrees", "shotKickRecovery".
//   {"type": "Joystick", "deadZone": 0.1, "handleRange": 1, "background": {"ref": "Background"},
//    "handle": {"ref": "Background/Handle"}, "tutorialPointer": {"ref": "Hint"}}
#include "engine/content/ComponentRegistry.h"

namespace Kelvarin::Strandfire {

// Registers every type above that `registry` does not know yet (safe to call again).
void RegisterCharacterComponentTypes(Engine::ComponentRegistry& registry);

}  // namespace Kelvarin::Strandfire
