/*
 * Fires a fan of pooled pellets at the player when the animator reports Hit; Attack itself only
 * sets the trigger. The first pellet flies straight at the target and the others are turned to
 * either side of it. HitFinish ends the attack, while the reload event merely plays an effect at
 * the muzzle.
 */
#include "game/enemies/ShotgunerEnemyBehavior.h"

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "game/enemies/EnemyBulletBehavior.h"
#include "game/enemies/EnemyPools.h"

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;

void ShotgunerEnemyBehavior::Awake() {
    BaseEnemyBehavior::Awake();
    shootBurst = NamedParticle(shootParticle);
    reloadBurst = NamedParticle(reloadParticle);
    if (shootPoint == nullptr) shootPoint = &GetTransform();
}

void ShotgunerEnemyBehavior::Initialise() {
    BaseEnemyBehavior::Initialise();
    (void)EnemyPools::BulletPool(GetRuntime(), stats.bulletTemplate);
}

void ShotgunerEnemyBehavior::Attack() {
    if (animatorRef != nullptr) animatorRef->SetTrigger(ANIMATOR_SHOOT_HASH);
}

void ShotgunerEnemyBehavior::OnAnimatorCallback(EnemyCallbackType callback) {
    switch (callback) {
        case EnemyCallbackType::Hit: FireVolley(); break;
        case EnemyCallbackType::HitFinish: InvokeOnAttackFinished(); break;
        case EnemyCallbackType::ReloadFinished: reloadBurst.Play(GetRuntime(), shootPoint->Position()); break;
        default: break;
    }
}

void ShotgunerEnemyBehavior::FireVolley() {
    Engine::Runtime& runtime = GetRuntime();
    Engine::ObjectPool* pool = EnemyPools::BulletPool(runtime, stats.bulletTemplate);
    if (pool == nullptr) return;
    Engine::Random& rng = runtime.Rng();
    const int count = stats.bulletsCount.Random(rng);
    const float damage = static_cast<float>(GetCurrentDamage());
    const Engine::Vector3 from = shootPoint->Position();
    Engine::Vector3 aim = TargetPosition();
    // Levels the target with the muzzle, so pellets fly flat whatever the height difference.
    aim.y = from.y;
    for (int i = 0; i < count; ++i) {
        EnemyBulletBehavior* bullet = EnemyPools::TakeBullet(*pool, *shootPoint);
        if (bullet == nullptr) return;
        Engine::Transform& t = bullet->GetTransform();
        // With the player on top of the muzzle there is no direction to look along, so the pellet
        // keeps the rotation it was taken with.
        if (M::SqrDistance(aim, from) > M::Epsilon) t.SetRotation(M::LookRotation(aim - from));
        bullet->Initialise(damage, stats.bulletSpeed, stats.attackDistance + ExtraPelletDistance);
        if (i == 0) continue;
        // Between a quarter and half of the spread angle: at 40 degrees, each extra pellet turns
        // 10 to 20 degrees left or right, which leaves a gap on both sides of the straight one.
        const float magnitude = rng.Range(stats.spreadAngle * 0.25f, stats.spreadAngle * 0.5f);
        const float yaw = rng.Range(0, 2) == 1 ? magnitude : -magnitude;
        t.SetRotation(t.Rotation() * M::AngleAxis(yaw, M::Up));
    }
    shootBurst.Play(runtime, from);
    PlaySound("shotShotgun", 1.0f);
}

void ShotgunerEnemyBehavior::FixedUpdate() {
    BaseEnemyBehavior::FixedUpdate();
    FollowHealthbar();
}

}  // namespace Kelvarin::Strandfire
