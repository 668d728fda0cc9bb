/*
 * Adds a trail and hit bursts to the basic bullet. Initialise, an enemy hit and an obstacle hit
 * all end in ClearTrail, so no streak is carried from one flight into the next.
 */
#include "game/character/MinigunBulletBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Kelvarin::Strandfire {

void MinigunBulletBehavior::Awake() {
    PlayerBulletBehavior::Awake();
    // The trail is optional: ClearTrail checks for null, so a bullet without one still works.
    trailRenderer = GetGameObject().GetComponent<Engine::TrailRenderer>();
}

void MinigunBulletBehavior::ClearTrail() {
    if (trailRenderer != nullptr) trailRenderer->Clear();
}

void MinigunBulletBehavior::Initialise(float bulletDamage, float bulletSpeed, IEnemyTarget* target, float autoDisableTime,
                                       bool disableOnHit) {
    PlayerBulletBehavior::Initialise(bulletDamage, bulletSpeed, target, autoDisableTime, disableOnHit);
    ClearTrail();
}

void MinigunBulletBehavior::OnEnemyHitted(IEnemyTarget* /*enemy*/) {
    hitParticle.Play(GetRuntime(), GetTransform().Position());
    ClearTrail();
}

void MinigunBulletBehavior::OnObstacleHitted() {
    PlayerBulletBehavior::OnObstacleHitted();
    wallHitParticle.Play(GetRuntime(), GetTransform().Position());
    ClearTrail();
}

}  // namespace Kelvarin::Strandfire
