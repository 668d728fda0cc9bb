/*
 * Fires the sniper's bullet and runs its laser beam. Attack only sets the animator's trigger; the
 * bullet leaves when the Hit callback comes back, and HitFinish then reports the attack as over.
 * The beam is a separate object that is switched on, recoloured and hidden, and AimLaser has to be
 * called again whenever the sniper turns or moves. Awake fills in the missing references the other
 * methods rely on.
 */
#include "game/enemies/SniperEnemyBehavior.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/EnemyBulletBehavior.h"
#include "game/enemies/EnemyPools.h"

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;

void SniperEnemyBehavior::Awake() {
    BaseEnemyBehavior::Awake();
    gunFire = NamedParticle(gunFireParticle);
    // Falls back to the sniper's own transform, because Fire and AimLaser use weaponExit without a
    // null check.
    if (weaponExit == nullptr) weaponExit = &GetTransform();
    if (laserRenderer == nullptr && laserTransform != nullptr) {
        laserRenderer = laserTransform->GetGameObject().GetComponent<Engine::MeshRenderer>();
    }
    // Only the laser's own renderer: it must not flash with the body.
    std::erase(meshRenderers, laserRenderer);
    DisableLaser();
}

// Hides a laser left over from earlier use and asks for the bullet pool early; Fire looks it up
// again by the same template.
void SniperEnemyBehavior::Initialise() {
    BaseEnemyBehavior::Initialise();
    DisableLaser();
    (void)EnemyPools::BulletPool(GetRuntime(), stats.bulletTemplate);
}

void SniperEnemyBehavior::Attack() {
    if (animatorRef != nullptr) animatorRef->SetTrigger(ANIMATOR_SHOOT_HASH);
}

void SniperEnemyBehavior::OnAnimatorCallback(EnemyCallbackType callback) {
    if (callback == EnemyCallbackType::Hit) {
        Fire();
    } else if (callback == EnemyCallbackType::HitFinish) {
        InvokeOnAttackFinished();
    }
}

void SniperEnemyBehavior::Fire() {
    Engine::ObjectPool* pool = EnemyPools::BulletPool(GetRuntime(), stats.bulletTemplate);
    if (pool == nullptr) return;
    EnemyBulletBehavior* bullet = EnemyPools::TakeBullet(*pool, *weaponExit);
    if (bullet == nullptr) return;
    // Uses the body's facing rather than the weapon exit's, the same direction AimLaser draws.
    bullet->GetTransform().SetRotation(M::LookRotation(GetTransform().Forward()));
    bullet->Initialise(static_cast<float>(GetCurrentDamage()), stats.bulletSpeed, BulletSelfDestroyDistance);
    gunFire.Play(GetRuntime(), weaponExit->Position());
    PlaySound("enemySniperShoot", 1.0f);
}

void SniperEnemyBehavior::EnableLaser() {
    if (laserTransform == nullptr) return;
    laserTransform->GetGameObject().SetActive(true);
    // Set on each showing, since MakeLaserRed leaves the renderer red.
    if (laserRenderer != nullptr) laserRenderer->SetColor("_BaseColor", alertColor);
}

void SniperEnemyBehavior::MakeLaserRed() {
    if (laserRenderer != nullptr) laserRenderer->SetColor("_BaseColor", redColor);
}

void SniperEnemyBehavior::DisableLaser() {
    if (laserTransform != nullptr) laserTransform->GetGameObject().SetActive(false);
}

bool SniperEnemyBehavior::IsLaserShown() const {
    return laserTransform != nullptr && laserTransform->GetGameObject().ActiveSelf();
}

void SniperEnemyBehavior::AimLaser() {
    if (laserTransform == nullptr) return;
    static const int obstacleMask = Engine::LayerMask::GetMask({"Obstacle"});
    const Engine::Vector3 forward = GetTransform().Forward();
    const Engine::Vector3 exit = weaponExit->Position();
    // Starts 2 units behind the exit, so an obstacle the muzzle already pokes into can still be
    // hit.
    const auto hit = Engine::Physics::Raycast(exit - forward * LaserBackOffset, forward, LaserLength, obstacleMask);
    const Engine::Vector3 end = hit ? hit->point : exit + forward * LaserLength;
    // The beam is placed by its centre: with the exit at z 0 and the end at z 10 it sits at z 5
    // with a z scale of 10, which spans the gap for a mesh one unit long.
    laserTransform->SetPositionAndRotation((exit + end) * 0.5f, M::LookRotation(forward));
    laserTransform->SetLocalScale({LaserThickness, LaserThickness, M::Distance(exit, end)});
}

void SniperEnemyBehavior::Update() {
    if (IsGameplayActive()) FollowHealthbar();
}

}  // namespace Kelvarin::Strandfire
