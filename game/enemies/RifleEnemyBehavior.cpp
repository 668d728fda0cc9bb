/*
 * Turns an attack into a delayed shot with a visible warning. Attack locks the aim, draws the line
 * and starts a timer; the timer sets the animator trigger, the Hit event fires the bullet, and
 * HitFinish unlocks the aim and reports the end. The lock therefore spans the whole sequence, and
 * death cuts it short by cancelling the timer and clearing the lock and the line.
 */
#include "game/enemies/RifleEnemyBehavior.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "game/enemies/EnemyBulletBehavior.h"
#include "game/enemies/EnemyPools.h"

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;

void RifleEnemyBehavior::Awake() {
    BaseEnemyBehavior::Awake();
    gunFire = NamedParticle(gunFireParticle);
    if (shootingPoint == nullptr) shootingPoint = &GetTransform();
    HideAimLine();
}

void RifleEnemyBehavior::Initialise() {
    BaseEnemyBehavior::Initialise();
    HideAimLine();
    (void)EnemyPools::BulletPool(GetRuntime(), stats.bulletTemplate);
}

void RifleEnemyBehavior::Attack() {
    aimLocked = true;
    ShowAimLine();
    Engine::TimerService& timers = GetRuntime().Timers();
    // Drops a shot still pending from an earlier call, so that two quick attacks can't both set
    // the trigger.
    timers.Cancel(shotTimer);
    shotTimer = timers.After(
        aimLineDuration, Engine::TimeBase::Game,
        [this] {
            // The timer has run out, so its handle is cleared before anything else happens.
            shotTimer = {};
            if (!isDead && animatorRef != nullptr) animatorRef->SetTrigger(ANIMATOR_SHOOT_HASH);
        },
        this);
}

void RifleEnemyBehavior::OnAnimatorCallback(EnemyCallbackType callback) {
    if (callback == EnemyCallbackType::Hit) {
        Fire();
    } else if (callback == EnemyCallbackType::HitFinish) {
        aimLocked = false;
        HideAimLine();
        InvokeOnAttackFinished();
    }
}

void RifleEnemyBehavior::ShowAimLine() {
    if (aimLine == nullptr) return;
    // Built on the first call and then shared by all riflemen.
    static const int obstacleMask = Engine::LayerMask::GetMask({"Obstacle"});
    const Engine::Vector3 from = shootingPoint->Position();
    const Engine::Vector3 forward = M::Normalized(M::Flat(GetTransform().Forward()));
    const auto hit = Engine::Physics::Raycast(from, forward, aimLineLength, obstacleMask);
    // With a length of 12, an obstacle 5 units ahead ends the line at 5; with nothing in the way
    // it runs the full 12.
    const Engine::Vector3 to = hit ? hit->point : from + forward * aimLineLength;
    aimLine->GetGameObject().SetActive(true);
    aimLine->SetPositionCount(2);
    aimLine->SetPosition(0, from);
    aimLine->SetPosition(1, to);
}

void RifleEnemyBehavior::HideAimLine() {
    if (aimLine != nullptr) aimLine->GetGameObject().SetActive(false);
}

bool RifleEnemyBehavior::IsAimLineShown() const {
    return aimLine != nullptr && aimLine->GetGameObject().ActiveSelf();
}

void RifleEnemyBehavior::Fire() {
    // Comes before the early returns below, so the line disappears even when no bullet can be had.
    HideAimLine();
    Engine::ObjectPool* pool = EnemyPools::BulletPool(GetRuntime(), stats.bulletTemplate);
    if (pool == nullptr) return;
    EnemyBulletBehavior* bullet = EnemyPools::TakeBullet(*pool, *shootingPoint);
    if (bullet == nullptr) return;
    // Uses the same flattened facing as ShowAimLine; the shot matches the drawn line only while
    // the body doesn't turn in between.
    bullet->GetTransform().SetRotation(M::LookRotation(M::Normalized(M::Flat(GetTransform().Forward()))));
    bullet->Initialise(static_cast<float>(GetCurrentDamage()), stats.bulletSpeed, BulletSelfDestroyDistance);
    gunFire.Play(GetRuntime(), shootingPoint->Position());
    PlaySound("enemyShot", 1.0f);
}

void RifleEnemyBehavior::OnDeath() {
    GetRuntime().Timers().Cancel(shotTimer);
    shotTimer = {};
    aimLocked = false;
    HideAimLine();
    BaseEnemyBehavior::OnDeath();
}

void RifleEnemyBehavior::FixedUpdate() {
    BaseEnemyBehavior::FixedUpdate();
    FollowHealthbar();
}

}  // namespace Kelvarin::Strandfire
