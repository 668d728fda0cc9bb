/*
 * Runs a melee swing from start to finish and the slowdown that goes with it. Attack() marks the
 * swing as running, slows the enemy and triggers the animation; the animation's Hit event deals
 * the damage and HitFinish frees the enemy for the next swing. The slowdown has its own timer,
 * counted down in FixedUpdate(), so it may end before or after the swing.
 */
#include "game/enemies/MeleeEnemyBehaviour.h"

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/character/CharacterBehaviour.h"

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;

void MeleeEnemyBehaviour::TakeDamage(float damage, Engine::Vector3 projectilePosition, Engine::Vector3 projectileDirection) {
    if (isDead) return;
    BaseEnemyBehavior::TakeDamage(damage, projectilePosition, projectileDirection);
    // Death is tested again because the base call may have just killed the enemy;
    // `hitAnimationTime` holds back the flinch until its time has come.
    if (!isDead && GetRuntime().GetTime().time >= hitAnimationTime) HitAnimation();
}

void MeleeEnemyBehaviour::Attack() {
    if (isHitting) return;
    isHitting = true;
    ApplySlowDown();
    PlaySound("enemyMeleeHit", 0.5f);
    if (animatorRef != nullptr) animatorRef->SetTrigger(ANIMATOR_ATTACK_HASH);
}

void MeleeEnemyBehaviour::OnAnimatorCallback(EnemyCallbackType callback) {
    if (callback == EnemyCallbackType::Hit) {
        CharacterBehaviour* character = characterBehaviour.Get();
        if (character == nullptr || CharacterBehaviour::IsDead) return;
        const float reach = stats.hitRadius;
        // Reach is measured when the blow lands, not when the swing starts. With a hit radius of
        // 2, a player who has backed off to 2.5 (6.25 against 4) takes no damage.
        if (M::SqrDistance(character->GetTransform().Position(), GetTransform().Position()) > reach * reach) return;
        character->TakeDamage(static_cast<float>(GetCurrentDamage()));
        const Engine::Transform& at = hitParticlePosition != nullptr ? *hitParticlePosition : GetTransform();
        MeleeHitParticle.Play(GetRuntime(), at.Position());
    } else if (callback == EnemyCallbackType::HitFinish) {
        // Cleared before the event goes out, since Attack() ignores calls while it is set.
        isHitting = false;
        InvokeOnAttackFinished();
    }
}

void MeleeEnemyBehaviour::ApplySlowDown() {
    isSlowRunning = true;
    IsWalking = true;
    slowRunningTimer = stats.slowDownDuration.Random(GetRuntime().Rng());
    if (navMeshAgent != nullptr) navMeshAgent->SetSpeed(stats.slowDownSpeedMult * stats.moveSpeed);
}

void MeleeEnemyBehaviour::DisableSlowDown() {
    isSlowRunning = false;
    IsWalking = false;
    if (navMeshAgent != nullptr) navMeshAgent->SetSpeed(stats.moveSpeed);
}

void MeleeEnemyBehaviour::FixedUpdate() {
    BaseEnemyBehavior::FixedUpdate();
    if (isDead || !IsGameplayActive()) return;
    if (isSlowRunning) {
        // Counts only while the enemy lives and gameplay is active, so a pause does not use up the
        // slowdown.
        slowRunningTimer -= GetRuntime().GetTime().fixedDeltaTime;
        if (slowRunningTimer <= 0.0f) DisableSlowDown();
    }
    FollowHealthbar();
}

}  // namespace Kelvarin::Strandfire
