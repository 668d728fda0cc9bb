#pragma once
// The bosses' component types under the names object templates use:
//
//   {"type": "BossBomberBehaviour", ...every enemy's fields (see EnemyComponentTypes.h)...,
//    "graphicsObject": {"ref": "Model"}, "weaponHolderTransform": {"ref": "Model/.../Holder"},
//    "weaponTransform": {"ref": "Launcher"}, "shootPointTransform": {"ref": "Launcher/Muzzle"},
//    "shootParticle": "Enemy Gun Fire", "leftFootTransform": {...}, "rightFootTransform": {...},
//    "backTransform": {...}, "bossCollider": {...},
//    "yBombMovementCurve": [[0, 0], [0.4, -1.5], [1, 1]]}      (time, ease value) points
//   {"type": "BossStateMachine", "startState": 0}
//   {"type": "BossBombBehaviour"}
//   {"type": "BossSniperBehavior", ...every enemy's fields..., "shootingPoint": {...},
//    "gunFireParticle": "Enemy Gun Fire", "laserRenderers": [{"ref": "Laser/Segment0"}, ...],
//    "collisionLayers": ["Obstacle", "Player"], "yellowLaserColor": "#FFD23FCC",
//    "redLaserColor": "#FF2020F0", "auraParticle": {"ref": "Aura"},
//    "fallbackPositions": [[-5, 0, 0], [5, 0, 0]]}
//   {"type": "BossSniperStateMachine", "startState": 0}
//   {"type": "BossSniperBulletBehavior", "trailRenderer": {"ref": "."}}
#include "engine/content/ComponentRegistry.h"

namespace Kelvarin::Strandfire {

// Registers every type above that `registry` does not know yet (safe to call again). Needs the
// enemies' own types (RegisterEnemyComponentTypes) for the animation relay and weapon rigs.
void RegisterBossComponentTypes(Engine::ComponentRegistry& registry);

}  // namespace Kelvarin::Strandfire
