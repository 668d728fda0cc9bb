/*
 * Carries the bomb enemy from spawn to blast. Initialise resets the bomb, fuse and exploded flag,
 * Attack halts movement and starts the warning circle, and the HitFinish event leads to Explode,
 * which deals the damage and then goes through OnDeath. The exploded flag and the circle's tween
 * are shared by these steps, so an early death can clean up what Attack began.
 */
#include "game/enemies/DemoEnemyBehavior.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/time/Ease.h"
#include "game/character/CharacterBehaviour.h"
#include "game/enemies/WeaponRigBehavior.h"
#include "game/level/ActiveRoom.h"

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;

void DemoEnemyBehavior::Awake() {
    BaseEnemyBehavior::Awake();
    if (explosionCircle != nullptr) explosionCircle->SetActive(false);
}

void DemoEnemyBehavior::Initialise() {
    // Explode leaves the flag set and the bomb hidden, so an enemy initialised again needs both
    // put back before it can explode once more.
    exploded = false;
    if (bombObj != nullptr) bombObj->SetActive(true);
    BaseEnemyBehavior::Initialise();
    if (weaponRigBehavior != nullptr) weaponRigBehavior->SetEnabled(true);
    if (fuseObj != nullptr) fuseObj->SetActive(false);
}

void DemoEnemyBehavior::LightUpFuse() {
    if (fuseObj != nullptr) fuseObj->SetActive(true);
}

void DemoEnemyBehavior::Attack() {
    if (animatorRef != nullptr) animatorRef->SetTrigger(ANIMATOR_ATTACK_HASH);
    if (navMeshAgent != nullptr) {
        navMeshAgent->SetSpeed(0.0f);
        // The stop has to come before SetEnabled(false), because a disabled agent would fail this
        // check.
        if (navMeshAgent->IsActiveAndEnabled() && navMeshAgent->IsOnNavMesh()) navMeshAgent->SetStopped(true);
        navMeshAgent->SetEnabled(false);
    }
    if (explosionCircle != nullptr) {
        Engine::Transform& circle = explosionCircle->GetTransform();
        explosionCircle->SetActive(true);
        // Zero width makes the circle grow out from its centre. The target scale is a diameter, so
        // a radius of 3 ends at 6, on the vertical axis too.
        circle.SetLocalScale({0.0f, CircleStartHeight, 0.0f});
        explosionRadiusScaleCase.Kill();
        explosionRadiusScaleCase = GetRuntime()
                                       .Tweens()
                                       .Scale(circle, Engine::Vector3(2.0f * stats.explosionRadius), CircleGrowSeconds)
                                       .SetEase(Engine::Ease::Type::QuadOut);
    }
}

void DemoEnemyBehavior::OnAnimatorCallback(EnemyCallbackType callback) {
    // An event that arrives after death, or a second HitFinish after the blast, is dropped here,
    // so one life gives at most one explosion.
    if (callback == EnemyCallbackType::HitFinish && !isDead && !exploded) Explode();
}

void DemoEnemyBehavior::Explode() {
    Engine::Runtime& runtime = GetRuntime();
    const Engine::Vector3 self = GetTransform().Position();
    // Only the effect's place and the push direction use the bomb; both radius checks measure from
    // the enemy's own position.
    const Engine::Vector3 bomb = bombBone != nullptr ? bombBone->Position() : self;
    ExplosionParticle.Play(runtime, {bomb.x, ExplosionHeight, bomb.z});
    ExplosionDecalParticle.Play(runtime, self, DecalScale, M::AngleAxis(-90.0f, M::Right));
    if (bombObj != nullptr) bombObj->SetActive(false);

    const int damage = GetCurrentDamage();
    // Squared distances are compared with the squared radius, which avoids a root: radius 3 gives
    // 9, and a target exactly 3 away is still hit.
    const float radiusSqr = stats.explosionRadius * stats.explosionRadius;
    CharacterBehaviour* character = characterBehaviour.Get();
    if (character != nullptr && !CharacterBehaviour::IsDead &&
        M::SqrDistance(character->GetTransform().Position(), self) <= radiusSqr) {
        character->TakeDamage(static_cast<float>(damage));
    }
    for (LevelSystem::ILevelEnemy* other : LevelSystem::ActiveRoom::GetAliveEnemies()) {
        auto* victim = dynamic_cast<IEnemyTarget*>(other);
        // Leaves this enemy out of its own blast; its death comes from the OnDeath call below.
        if (victim == nullptr || victim == static_cast<IEnemyTarget*>(this)) continue;
        const Engine::Vector3 position = victim->TargetTransform().Position();
        if (M::SqrDistance(position, self) > radiusSqr) continue;
        victim->TakeDamage(static_cast<float>(damage), bomb, M::Normalized(M::Flat(position - bomb)));
    }

    if (explosionCircle != nullptr) explosionCircle->SetActive(false);
    // Set before OnDeath, which reads it to tell a blast from an ordinary death.
    exploded = true;
    PlaySound("explode", 1.0f, 1.0f);
    OnDeath();
    GetGameObject().SetActive(false);
}

void DemoEnemyBehavior::OnDeath() {
    // Ends the growth on either kind of death, so the tween does not go on scaling a hidden
    // circle.
    explosionRadiusScaleCase.Kill();
    if (!exploded && explosionCircle != nullptr) explosionCircle->SetActive(false);
    BaseEnemyBehavior::OnDeath();
}

void DemoEnemyBehavior::Update() {
    if (IsGameplayActive()) FollowHealthbar();
}

}  // namespace Kelvarin::Strandfire
