/*
 * Turns animation events into grenade throws. Attack() only raises the shooting flag on the
 * animator; the Hit event then launches a pooled grenade through Throw(), and HitFinish lowers the
 * flag and reports the attack as finished. The grenade in the hand is hidden by a successful throw
 * and shown again at HitFinish.
 */
#include "game/enemies/GrenaderEnemyBehavior.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/pool/ObjectPool.h"
#include "game/enemies/EnemyPools.h"
#include "game/enemies/GrenadeBehavior.h"

namespace Kelvarin::Strandfire {

void GrenaderEnemyBehavior::Awake() {
    BaseEnemyBehavior::Awake();
    // Throw() dereferences this pointer without a test, so the enemy's own transform stands in
    // when none is set.
    if (grenadeStartPosition == nullptr) grenadeStartPosition = &GetTransform();
}

void GrenaderEnemyBehavior::Initialise() {
    BaseEnemyBehavior::Initialise();
    if (grenadeObject != nullptr) grenadeObject->SetActive(true);
    (void)EnemyPools::GrenadePool(GetRuntime(), stats.grenadeTemplate, stats.eliteGrenadeTemplate);
}

void GrenaderEnemyBehavior::Attack() {
    if (animatorRef != nullptr) animatorRef->SetBool(ANIMATOR_SHOOTING_HASH, true);
}

void GrenaderEnemyBehavior::OnAnimatorCallback(EnemyCallbackType callback) {
    if (callback == EnemyCallbackType::Hit) {
        Throw();
    } else if (callback == EnemyCallbackType::HitFinish) {
        // The flag is lowered before the finish is announced; a listener that attacks again at
        // once would otherwise have its new flag wiped.
        if (animatorRef != nullptr) animatorRef->SetBool(ANIMATOR_SHOOTING_HASH, false);
        InvokeOnAttackFinished();
        if (grenadeObject != nullptr) grenadeObject->SetActive(true);
    }
}

void GrenaderEnemyBehavior::Throw() {
    Engine::ObjectPool* pool = EnemyPools::GrenadePool(GetRuntime(), stats.grenadeTemplate, stats.eliteGrenadeTemplate);
    if (pool == nullptr) return;
    Engine::GameObject* object = pool->GetPooledObjectByIndex(IsElite() ? EliteGrenadeIndex : RegularGrenadeIndex);
    auto* grenade = object != nullptr ? object->GetComponent<GrenadeBehavior>() : nullptr;
    if (grenade == nullptr) return;
    // The tuning goes first because Throw() computes the whole arc from it.
    grenade->SetTuning(stats.grenadeAngle, stats.grenadeGravity, stats.grenadeExplosionRadius);
    grenade->Throw(grenadeStartPosition->Position(), TargetPosition(), static_cast<float>(GetCurrentDamage()));
    if (grenadeObject != nullptr) grenadeObject->SetActive(false);
}

void GrenaderEnemyBehavior::FixedUpdate() {
    BaseEnemyBehavior::FixedUpdate();
    if (IsGameplayActive()) FollowHealthbar();
}

}  // namespace Kelvarin::Strandfire
