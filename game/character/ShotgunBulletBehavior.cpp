/*
 * Adds the stun, the hit particles and trail clearing to the base bullet, which still handles
 * flight, damage and deactivation.
 */
#include "game/character/ShotgunBulletBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/character/IEnemyTarget.h"

namespace Kelvarin::Strandfire {

void ShotgunBulletBehavior::Awake() {
    PlayerBulletBehavior::Awake();
    trailRenderer = GetGameObject().GetComponent<Engine::TrailRenderer>();
}

Engine::Transform& ShotgunBulletBehavior::GraphicsTransform() {
    return graphicsTransform != nullptr ? *graphicsTransform : GetTransform();
}

void ShotgunBulletBehavior::ClearTrail() {
    if (trailRenderer != nullptr) trailRenderer->Clear();
}

void ShotgunBulletBehavior::Initialise(float bulletDamage, float bulletSpeed, IEnemyTarget* target, float autoDisableTime,
                                       bool disableOnHit) {
    PlayerBulletBehavior::Initialise(bulletDamage, bulletSpeed, target, autoDisableTime, disableOnHit);
    // A reused pellet has jumped from where its last flight ended to the muzzle; the old trail
    // would draw a streak between them.
    ClearTrail();
}

void ShotgunBulletBehavior::OnEnemyHitted(IEnemyTarget* enemy) {
    hitParticle.Play(GetRuntime(), GetTransform().Position());
    if (enemy != nullptr) enemy->Stun(StunSeconds);
    ClearTrail();
}

void ShotgunBulletBehavior::OnObstacleHitted() {
    PlayerBulletBehavior::OnObstacleHitted();
    // The base call has already deactivated the pellet; its transform still gives the place of
    // impact.
    wallHitParticle.Play(GetRuntime(), GetTransform().Position());
    ClearTrail();
}

}  // namespace Kelvarin::Strandfire
