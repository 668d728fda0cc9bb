/*
 * Fires one pooled bullet for each hand's animation event. Attack only sets the animator trigger;
 * the clip's RightHit and LeftHit events then call Fire with that hand's point and particle, and
 * HitFinish reports the attack as finished.
 */
#include "game/enemies/CowboyEnemyBehavior.h"

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "game/enemies/EnemyBulletBehavior.h"
#include "game/enemies/EnemyPools.h"

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;

void CowboyEnemyBehavior::Awake() {
    BaseEnemyBehavior::Awake();
    leftGunFire = NamedParticle(leftGunFireParticle);
    rightGunFire = NamedParticle(rightGunFireParticle);
    // OnAnimatorCallback dereferences both points unchecked, so a missing one falls back to the
    // cowboy's own transform.
    if (leftShootPoint == nullptr) leftShootPoint = &GetTransform();
    if (rightShootPoint == nullptr) rightShootPoint = &GetTransform();
}

void CowboyEnemyBehavior::Initialise() {
    BaseEnemyBehavior::Initialise();
    (void)EnemyPools::BulletPool(GetRuntime(), stats.bulletTemplate);
}

void CowboyEnemyBehavior::Attack() {
    if (animatorRef != nullptr) animatorRef->SetTrigger(ANIMATOR_SHOOT_HASH);
}

void CowboyEnemyBehavior::OnAnimatorCallback(EnemyCallbackType callback) {
    switch (callback) {
        case EnemyCallbackType::RightHit: Fire(*rightShootPoint, rightGunFire); break;
        case EnemyCallbackType::LeftHit: Fire(*leftShootPoint, leftGunFire); break;
        case EnemyCallbackType::HitFinish: InvokeOnAttackFinished(); break;
        default: break;
    }
}

void CowboyEnemyBehavior::Fire(Engine::Transform& shootPoint, NamedParticle& particle) {
    Engine::ObjectPool* pool = EnemyPools::BulletPool(GetRuntime(), stats.bulletTemplate);
    if (pool == nullptr) return;
    EnemyBulletBehavior* bullet = EnemyPools::TakeBullet(*pool, shootPoint);
    if (bullet == nullptr) return;
    const Engine::Vector3 from = shootPoint.Position();
    Engine::Vector3 aim = TargetPosition();
    // Keeps the shot level: with the gun at height 1.4 and the player at 0, the aim point is
    // raised to 1.4.
    aim.y = from.y;
    // With the player straight above or below the gun no direction is left to look along, so the
    // bullet keeps the rotation it has.
    if (M::SqrDistance(aim, from) > M::Epsilon) bullet->GetTransform().SetRotation(M::LookRotation(aim - from));
    bullet->Initialise(static_cast<float>(GetCurrentDamage()), stats.bulletSpeed, BulletSelfDestroyDistance);
    particle.Play(GetRuntime(), from);
    PlaySound("enemyShot", 1.0f);
}

void CowboyEnemyBehavior::FixedUpdate() {
    BaseEnemyBehavior::FixedUpdate();
    FollowHealthbar();
}

}  // namespace Kelvarin::Strandfire
