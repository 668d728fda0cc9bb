/*
 * Carries out what the boss's state machine decides and what its animation clips report. The
 * machine-facing methods mostly set the agent and start a clip; the bombs, the kick's damage and
 * the landing follow when the clip's events arrive in OnAnimatorCallback. A volley lives in
 * shotsAmount and bombPoint, which PerformHit fills and ThrowBomb uses up event by event. isDead
 * tells whether the boss can fight or be hurt right now, while hasDied marks the one real death.
 * Initialise has to run before Enter, and the landing event has to come before the boss can take
 * damage.
 */
#include "game/enemies/BossBomberBehaviour.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/pool/ObjectPool.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/HealthbarBehaviour.h"
#include "game/enemies/BossBombBehaviour.h"
#include "game/enemies/EnemyPools.h"
#include "game/enemies/WeaponRigBehavior.h"

#include <limits>

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;

// Missing transforms fall back to the boss's own, so the effects and throws further down use these
// pointers without a null check. The particle name is read here, so the template's shootParticle
// must be filled in before this runs.
void BossBomberBehaviour::Awake() {
    BaseEnemyBehavior::Awake();
    shootFire = NamedParticle(shootParticle);
    if (bossCollider != nullptr) bossCollider->SetEnabled(false);
    if (shootPointTransform == nullptr) shootPointTransform = &GetTransform();
    if (leftFootTransform == nullptr) leftFootTransform = &GetTransform();
    if (rightFootTransform == nullptr) rightFootTransform = &GetTransform();
    if (backTransform == nullptr) backTransform = &GetTransform();
}

// The timers' callbacks capture this object, so pending ones are cancelled before it goes away.
void BossBomberBehaviour::OnDestroy() {
    GetRuntime().Timers().Cancel(screamTimer);
    GetRuntime().Timers().Cancel(punchTimer);
    GetRuntime().Timers().Cancel(deathFallTimer);
    BaseEnemyBehavior::OnDestroy();
}

void BossBomberBehaviour::Initialise() {
    BaseEnemyBehavior::Initialise();
    // FixedUpdate divides by this value. A move speed of 0 would make it 0, hence the fallback to
    // 1.
    sqrSpeed = stats.moveSpeed * stats.moveSpeed;
    if (sqrSpeed <= 0.0f) sqrSpeed = 1.0f;
    if (weaponTransform != nullptr && weaponHolderTransform != nullptr) {
        weaponTransform->SetParent(weaponHolderTransform, false);
        weaponTransform->SetLocalPositionAndRotation(Engine::Vector3{0.0f}, M::Identity());
    }
    // Hidden until the entrance: nothing may hit or target it.
    isDead = true;
    // hasDied is cleared although isDead has just been set: OnEnterFall refuses to wake a boss
    // with hasDied set, and OnDeath would return at once.
    hasLanded = false;
    hasDied = false;
    shotsAmount = 0;
    if (graphicsObject != nullptr) graphicsObject->SetActive(false);
    if (healthbarBehaviour != nullptr) healthbarBehaviour->ForceDisable();
    for (WeaponRigBehavior* rig : weapons) rig->SetEnabled(true);
    SetWeaponShown(false);
    (void)BombPool();
}

// The infinity makes range tests fail by themselves: without a player KickHit sees a distance
// beyond any finite kick range. With a player 3 units off in x and 4 in z the result is 5,
// whatever the height difference.
float BossBomberBehaviour::DistanceToPlayer() const {
    const Engine::Transform* player = Target();
    if (player == nullptr) return std::numeric_limits<float>::infinity();
    // On the ground plane: the agent's height on the mesh must not move the band's edges.
    return M::Magnitude(M::Flat(GetTransform().Position() - player->Position()));
}

void BossBomberBehaviour::SetWeaponShown(bool shown) {
    if (weaponTransform != nullptr) weaponTransform->GetGameObject().SetActive(shown);
}

Engine::ObjectPool* BossBomberBehaviour::BombPool() { return EnemyPools::BulletPool(GetRuntime(), stats.bombTemplate); }

// Does nothing while no camera shake callback is linked.
void BossBomberBehaviour::Shake(float seconds, float gain) const {
    if (const auto& shake = CharacterBehaviour::Links().ShakeCamera) shake(ShakeFade, ShakeFade, seconds, gain);
}

// --- entrance

void BossBomberBehaviour::Enter() {
    // isDead stays true during the fall, so TakeDamage still returns early; only the landing event
    // ends that.
    if (graphicsObject != nullptr) graphicsObject->SetActive(true);
    if (healthbarBehaviour != nullptr) healthbarBehaviour->EnableBar();
    if (animatorRef != nullptr) animatorRef->Play(ANIMATOR_ENTER_HASH, 0, 0.0f);
}

// Clearing isDead makes the boss hittable, so a landing event that arrives after death must not
// get past the first test.
void BossBomberBehaviour::OnEnterFall() {
    if (hasDied) return;
    isDead = false;
    hasLanded = true;
    if (bossCollider != nullptr) bossCollider->SetEnabled(true);
    if (healthbarBehaviour != nullptr) healthbarBehaviour->EnableBar();
    Engine::Runtime& runtime = GetRuntime();
    EnterFallParticle.Play(runtime, GetTransform().Position());
    Shake(ShakeSeconds, ShakeGain);
    PlaySound("jumpLanding", 1.0f);
    if (CharacterBehaviour* character = characterBehaviour.Get()) character->TryAddClosestEnemy(*this);
    SetWeaponShown(true);
    // Cancelling first keeps a repeated landing event from leaving two screams pending.
    runtime.Timers().Cancel(screamTimer);
    screamTimer = runtime.Timers().After(ScreamDelay, Engine::TimeBase::Game, [this] {
        screamTimer = {};
        PlaySound("bossScream", 0.6f);
    }, this);
}

// --- fighting

void BossBomberBehaviour::Idle() {
    if (navMeshAgent != nullptr && navMeshAgent->IsActiveAndEnabled()) {
        (void)navMeshAgent->SetDestination(GetTransform().Position());
        // A stopped agent is also what makes FixedUpdate turn the boss toward the player by hand.
        navMeshAgent->SetStopped(true);
    }
    if (animatorRef != nullptr) animatorRef->SetBool(ANIMATOR_RUN_HASH, false);
}

// Undoes the stop set by Idle or PerformKick. The destination is the player's position at this
// moment, so following a moving player takes repeated calls. ThrowBomb also calls this after a
// volley's last shot.
void BossBomberBehaviour::ChasePlayer() {
    if (navMeshAgent != nullptr && navMeshAgent->IsActiveAndEnabled()) {
        navMeshAgent->SetStopped(false);
        (void)navMeshAgent->SetDestination(TargetPosition());
    }
    if (animatorRef != nullptr) animatorRef->SetBool(ANIMATOR_RUN_HASH, true);
}

// Only loads the volley and starts the clip; no bomb leaves here. Each Hit event then throws one,
// so with shotsPerAttempt at 3 the first three events throw and a fourth is ignored.
void BossBomberBehaviour::PerformHit() {
    Idle();
    LookAtTarget();
    shotsAmount = stats.shotsPerAttempt;
    if (animatorRef != nullptr) {
        animatorRef->SetBool(ANIMATOR_SHOOTING_HASH, true);
        animatorRef->SetTrigger(ANIMATOR_ATTACK_HASH);
    }
    // The first bomb goes to where the player stands now, not to where they are when the clip's
    // first Hit event comes.
    bombPoint = TargetPosition();
}

void BossBomberBehaviour::ThrowBomb() {
    if (shotsAmount < 1) return;  // a late event after the volley ended
    Engine::Runtime& runtime = GetRuntime();
    shootFire.Play(runtime, shootPointTransform->Position());
    if (Engine::ObjectPool* pool = BombPool()) {
        Engine::GameObject* object = pool->GetPooledObject();
        BossBombBehaviour* bomb = object != nullptr ? object->GetComponent<BossBombBehaviour>() : nullptr;
        if (bomb != nullptr) {
            const Engine::Vector3 from = shootPointTransform->Position();
            const Engine::Vector3 toTarget = bombPoint - from;
            // A target right at the muzzle gives no direction to look along, so the bomb then
            // takes the boss's own rotation.
            object->GetTransform().SetPositionAndRotation(
                from, M::SqrMagnitude(toTarget) > M::Epsilon ? M::LookRotation(toTarget) : GetTransform().Rotation());
            const float damage = runtime.Rng().Range(stats.bombDamageMin, stats.bombDamageMax);
            // Initialise precedes Launch so that the bomb has its fuse, damage and radius before
            // it starts to fly.
            bomb->Initialise(this, stats.bombExplosionDuration, damage, stats.bombExplosionRadius);
            bomb->Launch(bombPoint, yBombMovementCurve, BombFlightSeconds);
        }
    }
    // Counted even when the pool gave no bomb; otherwise the volley would not run out.
    --shotsAmount;
    Engine::Random& rng = runtime.Rng();
    // Aims the next bomb one event ahead, so a player who keeps moving leaves the spot behind. The
    // + 1 makes the upper bound inclusive for the whole-number roll. With the player at x 10, z 5
    // and rolls of -4 and 3, the next bomb goes to x 6, z 8.
    bombPoint = TargetPosition() + Engine::Vector3(static_cast<float>(rng.Range(BombScatterMin, BombScatterMax + 1)), 0.0f,
                                                   static_cast<float>(rng.Range(BombScatterMin, BombScatterMax + 1)));
    // The last shot sends the boss running again at once, even if the attack state is still
    // waiting for its cool-down.
    if (shotsAmount < 1) {
        ChasePlayer();
        if (animatorRef != nullptr) animatorRef->SetBool(ANIMATOR_SHOOTING_HASH, false);
    }
    PlaySound("shoot2", 0.3f);
}

// Fades from the maximum at the blast to the minimum near bombShakeDistance, then drops to 0
// instead of staying at the minimum. With a minimum of 0.1, a maximum of 0.5 and a distance
// setting of 10, a blast 5 away gives 0.1 + 0.5 * 0.4 = 0.3 s, and one at 10 or more gives none. A
// distance setting of 0 gives the maximum everywhere, and so does a hit on the player.
float BossBomberBehaviour::BombShakeDuration(float distanceToPlayer, bool playerHitted) const {
    if (playerHitted) return stats.bombShakeDurationMax;
    const float k = stats.bombShakeDistance == 0.0f ? 0.0f : M::Clamp(distanceToPlayer / stats.bombShakeDistance, 0.0f, 1.0f);
    const float t = 1.0f - k;
    if (t == 0.0f) return 0.0f;
    return stats.bombShakeDurationMin + t * (stats.bombShakeDurationMax - stats.bombShakeDurationMin);
}

// Handles only the camera; the bomb deals its own damage. The distance here includes height,
// unlike DistanceToPlayer.
void BossBomberBehaviour::OnBombExploded(BossBombBehaviour& bomb, bool playerHitted) {
    const Engine::Transform* player = Target();
    const float distance =
        player != nullptr ? M::Distance(player->Position(), bomb.GetTransform().Position()) : std::numeric_limits<float>::infinity();
    const float seconds = BombShakeDuration(distance, playerHitted);
    if (seconds > 0.0f) Shake(seconds, ShakeGain);
}

// Starts the kick clip; the damage waits for its BossKick event. The punch sound runs on its own
// timer and plays whether or not the kick connects.
void BossBomberBehaviour::PerformKick() {
    LookAtTarget();
    if (navMeshAgent != nullptr && navMeshAgent->IsActiveAndEnabled()) navMeshAgent->SetStopped(true);
    if (animatorRef != nullptr) {
        animatorRef->SetBool(ANIMATOR_RUN_HASH, false);
        animatorRef->SetBool(ANIMATOR_SHOOTING_HASH, false);
        animatorRef->SetTrigger(ANIMATOR_KICK_HASH);
    }
    Engine::TimerService& timers = GetRuntime().Timers();
    timers.Cancel(punchTimer);
    punchTimer = timers.After(PunchSoundDelay, Engine::TimeBase::Game, [this] {
        punchTimer = {};
        PlaySound("punch1", 1.0f);
    }, this);
}

// The range is measured again at the moment of impact, so a player who backed off during the
// wind-up takes nothing and no particle plays. A player with 100 maximum health loses 50, however
// much is left.
void BossBomberBehaviour::KickHit() {
    if (DistanceToPlayer() > stats.kickDistance) return;
    KickParticle.Play(GetRuntime(), leftFootTransform->Position());
    if (CharacterBehaviour* character = characterBehaviour.Get()) character->TakeDamage(character->MaxHealth() * 0.5f);
}

// OnDeath's timer calls this too, for the BossDeathFall case. The kick and throw cases test isDead
// because a clip's event may still arrive once the boss has died.
void BossBomberBehaviour::OnAnimatorCallback(EnemyCallbackType callback) {
    Engine::Runtime& runtime = GetRuntime();
    switch (callback) {
        case EnemyCallbackType::BossLeftStep: StepParticle.Play(runtime, leftFootTransform->Position()); break;
        case EnemyCallbackType::BossRightStep: StepParticle.Play(runtime, rightFootTransform->Position()); break;
        case EnemyCallbackType::BossDeathFall:
            DeathFallParticle.Play(runtime, backTransform->Position());
            Shake(ShakeSeconds, ShakeGain);
            break;
        case EnemyCallbackType::BossEnterFall: OnEnterFall(); break;
        case EnemyCallbackType::BossEnterFallFinished:
            if (hasDied) break;
            OnEntered.Raise();
            if (CharacterBehaviour* character = characterBehaviour.Get()) character->TryAddClosestEnemy(*this);
            break;
        case EnemyCallbackType::BossKick:
            if (!isDead) KickHit();
            break;
        case EnemyCallbackType::Hit:
            if (!isDead) ThrowBomb();
            break;
        default: break;
    }
}

void BossBomberBehaviour::FixedUpdate() {
    BaseEnemyBehavior::FixedUpdate();
    if (!IsGameplayActive() || isDead) return;
    const float step = GetRuntime().GetTime().fixedDeltaTime;
    // Turns the boss by hand only while its agent is stopped or inactive. Flattening the direction
    // keeps the body upright, and the length test skips a player standing on the same spot.
    if (navMeshAgent != nullptr && (!navMeshAgent->IsActiveAndEnabled() || navMeshAgent->IsStopped())) {
        const Engine::Vector3 direction = M::Flat(TargetPosition() - GetTransform().Position());
        if (M::SqrMagnitude(direction) > M::Epsilon) {
            Engine::Transform& self = GetTransform();
            // The clamp keeps a long step from turning past the player: 0.01 s covers half of the
            // remaining turn, 0.02 s or more all of it.
            self.SetRotation(M::Slerp(self.Rotation(), M::LookRotation(direction), M::Clamp(step * TurnRate, 0.0f, 1.0f)));
        }
    }
    FollowHealthbar();
    if (animatorRef != nullptr && navMeshAgent != nullptr) {
        // Both sides are squared, so half the move speed reads as 0.25, not 0.5.
        animatorRef->SetFloat(ANIMATOR_SPEED_HASH, M::SqrMagnitude(navMeshAgent->Velocity()) / sqrSpeed);
    }
}

// --- damage and death

void BossBomberBehaviour::TakeDamage(float damage, Engine::Vector3 projectilePosition, Engine::Vector3 projectileDirection) {
    if (isDead) return;
    BaseEnemyBehavior::TakeDamage(damage, projectilePosition, projectileDirection);
    // isDead is tested again because the base call may have killed the boss, and a hit animation
    // must not follow the death.
    if (!isDead && GetRuntime().GetTime().time >= hitAnimationTime) HitAnimation();
}

// Guarded by hasDied because a second pass would drop the resources and report the kill twice.
void BossBomberBehaviour::OnDeath() {
    if (hasDied) return;
    hasDied = true;
    isDead = true;
    Engine::Runtime& runtime = GetRuntime();
    if (StateMachine != nullptr) StateMachine->StopMachine();
    if (navMeshAgent != nullptr) navMeshAgent->SetEnabled(false);
    if (healthbarBehaviour != nullptr) healthbarBehaviour->DisableBar();
    if (bossCollider != nullptr) bossCollider->SetEnabled(false);
    if (baseHitCollider != nullptr) baseHitCollider->SetEnabled(false);
    float deathFallSeconds = -1.0f;
    if (animatorRef != nullptr) {
        animatorRef->SetBool(ANIMATOR_SHOOTING_HASH, false);
        animatorRef->SetBool(ANIMATOR_RUN_HASH, false);
        animatorRef->Play(ANIMATOR_DEATH_HASH, 0, 0.0f);
        // Read from the controller's data, since the animator is switched off just below and will
        // not send the event itself.
        deathFallSeconds = DeathFallSeconds();
        // The ragdoll takes the parts over: an animator writing their poses would pull the loose
        // bodies back every frame.
        animatorRef->SetEnabled(false);
    }
    // The "Death" state no longer runs, so its fall moment (dust and shake) comes on the clip's time.
    runtime.Timers().Cancel(deathFallTimer);
    if (deathFallSeconds >= 0.0f) {
        deathFallTimer = runtime.Timers().After(deathFallSeconds, Engine::TimeBase::Game, [this] {
            deathFallTimer = {};
            OnAnimatorCallback(EnemyCallbackType::BossDeathFall);
        }, this);
    }
    shotsAmount = 0;
    runtime.Timers().Cancel(punchTimer);
    PlaySound("bossScream", 0.6f);
    DropResources();
    if (Links().OnEnemyKilled) Links().OnEnemyKilled(*this);
    OnDiedEvent.Raise(*this);
    IEnemyTarget::OnEnemyDiedEvent.Raise(*this);
    HasTakenDamage = false;
    for (WeaponRigBehavior* rig : weapons) rig->SetEnabled(false);
    StartRagdoll();
}

// Searches only the first layer, the one OnDeath plays the state on. The event's time is divided
// by the state's speed: an event at 1.2 s in a state running at 1.5 comes after 0.8 s. A speed of
// 0 or less counts as 1, and on -1 OnDeath sets no timer.
float BossBomberBehaviour::DeathFallSeconds() const {
    const Engine::AnimatorController* controller = animatorRef != nullptr ? animatorRef->Controller() : nullptr;
    if (controller == nullptr || controller->Layers.empty()) return -1.0f;
    for (const Engine::AnimatorState& state : controller->Layers.front().States) {
        if (state.Hash != ANIMATOR_DEATH_HASH || state.Clip == nullptr) continue;
        const float speed = state.Speed > 0.0f ? state.Speed : 1.0f;
        for (const Engine::AnimationClipEvent& event : state.Clip->Events) {
            if (event.FunctionName == "BossDeathFall") return event.Time / speed;
        }
    }
    return -1.0f;
}

}  // namespace Kelvarin::Strandfire
