/*
 * Fires one pooled bullet per attack, paced by the animation. Attack only sets the trigger; the
 * animator's events come back through OnAnimatorCallback, where Hit releases the bullet and the
 * two finish events are passed on to whoever waits for the attack or the reload to end. Awake has
 * to run before the first shot, because it prepares the muzzle and the muzzle effect that Fire
 * uses.
 */
#include "game/enemies/RangeEnemyBehaviour.h"

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "game/enemies/EnemyBulletBehavior.h"
#include "game/enemies/EnemyPools.h"

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;

void RangeEnemyBehaviour::Awake() {
    BaseEnemyBehavior::Awake();
    gunFire = NamedParticle(gunFireParticle);
    // Fire dereferences the muzzle unchecked, so an unset one falls back to the enemy's own
    // transform.
    if (shootPointTransform == nullptr) shootPointTransform = &GetTransform();
}

void RangeEnemyBehaviour::Initialise() {
    BaseEnemyBehavior::Initialise();
    (void)EnemyPools::BulletPool(GetRuntime(), stats.bulletTemplate);
}

void RangeEnemyBehaviour::TakeDamage(float damage, Engine::Vector3 projectilePosition, Engine::Vector3 projectileDirection) {
    if (isDead) return;
    BaseEnemyBehavior::TakeDamage(damage, projectilePosition, projectileDirection);
}

void RangeEnemyBehaviour::Attack() {
    if (animatorRef != nullptr) animatorRef->SetTrigger(ANIMATOR_SHOOT_HASH);
}

void RangeEnemyBehaviour::OnAnimatorCallback(EnemyCallbackType callback) {
    switch (callback) {
        case EnemyCallbackType::Hit: Fire(); break;
        case EnemyCallbackType::HitFinish: InvokeOnAttackFinished(); break;
        case EnemyCallbackType::ReloadFinished: InvokeOnReloadFinished(); break;
        default: break;
    }
}

void RangeEnemyBehaviour::Fire() {
    Engine::ObjectPool* pool = EnemyPools::BulletPool(GetRuntime(), stats.bulletTemplate);
    if (pool == nullptr) return;
    EnemyBulletBehavior* bullet = EnemyPools::TakeBullet(*pool, *shootPointTransform);
    if (bullet == nullptr) return;
    // Height is dropped so the bullet flies level, along the body's facing and not towards the
    // player's current position.
    const Engine::Vector3 facing = M::Normalized(M::Flat(GetTransform().Forward()));
    bullet->GetTransform().SetRotation(M::LookRotation(facing));
    bullet->Initialise(static_cast<float>(GetCurrentDamage()), stats.bulletSpeed, BulletSelfDestroyDistance);
    gunFire.Play(GetRuntime(), shootPointTransform->Position());
    PlaySound("enemyShot", 1.0f);
}

void RangeEnemyBehaviour::FixedUpdate() {
    BaseEnemyBehavior::FixedUpdate();
    if (IsGameplayActive()) FollowHealthbar();
}

}  // namespace Kelvarin::Strandfire
