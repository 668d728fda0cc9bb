#pragma once
// BaseEnemyBehavior: what every enemy shares. Identity (type, tier, level), hit points and damage
// from the per-level table, range tests against the player and the sight ray, damage with
// knock-back, hit flash and floating numbers, stuns, death into a ragdoll with drops, and the thin
// movement calls the states use. The decisions live in the state machine on the same object;
// each enemy type derives from this and carries out its attack on animation events.
//
// The enemy template's root carries: this behaviour (a subclass), a NavMeshAgent, a trigger
// CapsuleCollider on the "Enemy" layer, a kinematic Rigidbody and the type's state machine. Below
// it: the "Model" child with the Animator and the EnemyAnimationCallback, whose part bodies are
// the ragdoll, and a HealthbarBehaviour.
//
// Lifecycle: Awake (creation: dead until initialised, agent off) -> SetEnemyData / SetLevel /
// SetPathPoints / ResetDrop from the room -> Initialise (room start: health, bar, machine) ->
// OnNavMeshUpdated (agent on) -> death (OnDeath) or room end (OnRoomDone, Unload).
//
// A stun also freezes the enemy: its machine and animator pause and its agent halts until the
// stun ends, so a stunned enemy neither walks nor finishes a swing.
#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/time/TimerService.h"
#include "engine/time/TweenCase.h"
#include "game/character/IEnemyTarget.h"
#include "game/character/IHealth.h"
#include "game/enemies/EnemyBehaviourLinks.h"
#include "game/enemies/EnemyCallbackType.h"
#include "game/enemies/EnemyData.h"
#include "game/enemies/EnemyType.h"
#include "game/enemies/IStateMachine.h"
#include "game/level/DropData.h"
#include "game/level/ILevelEnemy.h"
#include "game/level/INavMeshAgent.h"

#include <string_view>
#include <vector>

namespace Engine {
class Animator;
class CapsuleCollider;
class Collider;
class GameObject;
class MeshRenderer;
class NavMeshAgent;
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Kelvarin::Strandfire {

class CharacterBehaviour;
class EnemyAnimationCallback;
class HealthbarBehaviour;
class WeaponRigBehavior;

// The elite look: the model grows and the listed parts take the elite colours; `eliteParts`
// (crests, plates) show only on elites.
struct EliteCase {
    float modelScale = 1.2f;
    Engine::Color bodyColor{0.95f, 0.75f, 0.2f, 1.0f};
    std::vector<Engine::MeshRenderer*> tintedParts;
    std::vector<Engine::GameObject*> eliteParts;
    // Shown under a live elite only (the ring on the floor); they go when it falls.
    std::vector<Engine::GameObject*> markers;
};

class BaseEnemyBehavior : public Engine::Behaviour,
                          public IEnemyTarget,
                          public IHealth,
                          public LevelSystem::ILevelEnemy,
                          public LevelSystem::INavMeshAgent {
public:
    static constexpr int ANIMATOR_RUN_HASH = Engine::AnimatorHash("Running");
    static constexpr int ANIMATOR_SPEED_HASH = Engine::AnimatorHash("Movement Speed");
    static constexpr int ANIMATOR_HIT_HASH = Engine::AnimatorHash("Hit");
    static constexpr int ANIMATOR_HIT_INDEX_HASH = Engine::AnimatorHash("Hit Index");
    static constexpr int ANIMATOR_AIM_HASH = Engine::AnimatorHash("Aim");
    static constexpr float ANIMATOR_HIT_COOLDOWN = 0.08f;
    static constexpr Engine::Color HIT_OVERLAY_COLOR{0.6f, 0.6f, 0.6f, 1.0f};
    static constexpr std::string_view EmissionColorProperty = "_EmissionColor";

    // The fixed rules of a hit and a death.
    static constexpr float KnockBackDistance = 0.15f;  // times hitOffsetMult
    static constexpr float KnockBackSeconds = 0.1f;
    static constexpr float KnockBackShrink = 0.8f;
    static constexpr float KnockBackRecoveryDelay = 0.5f;  // real seconds after the last hit
    static constexpr float HitFlashInterval = 0.11f;      // real seconds
    static constexpr float HitFlashSeconds = 0.32f;
    static constexpr float HitTextInterval = 0.18f;       // real seconds
    static constexpr float RagdollFreezeSeconds = 2.0f;
    static constexpr float ChaseVisionRange = 9999.0f;
    static constexpr float SightRayHeight = 1.0f;
    static constexpr int SightLayerMask = 328;  // Obstacle, Player, Enemy

    // --- designer data (the template)
    Engine::Animator* animatorRef = nullptr;
    HealthbarBehaviour* healthbarBehaviour = nullptr;
    EnemyAnimationCallback* enemyAnimationCallback = nullptr;
    // The parts that flash when hit (every MeshRenderer below the model when left empty).
    std::vector<Engine::MeshRenderer*> meshRenderers;
    Engine::Collider* baseHitCollider = nullptr;
    EliteCase eliteCase;
    std::vector<WeaponRigBehavior*> weapons;
    Engine::Transform* rightHandBone = nullptr;
    Engine::Transform* leftHandBone = nullptr;
    // The model whose part bodies become the ragdoll (the "Model" child when unset).
    Engine::Transform* modelTransform = nullptr;
    Engine::Vector3 healthBarOffset{0.0f, 2.4f, 0.0f};
    EnemyTier tier = EnemyTier::Regular;

    // --- class-wide
    // Raised on every enemy death, after its drops and the kill count.
    static inline Engine::Event<BaseEnemyBehavior&> OnDiedEvent;
    // Start as DefaultLinks(): drops and kills go to the level's services.
    [[nodiscard]] static EnemyBehaviourLinks& Links() { return links; }
    [[nodiscard]] static EnemyBehaviourLinks DefaultLinks();
    // Forgets the died-event's listeners; the links go back to DefaultLinks().
    static void ResetStatics();

    // --- set-up by the room
    // Elite look and tier (a Boss stays Boss), the data row, its stats and vision range.
    void SetEnemyData(const EnemyData& data, bool isElite);
    void SetLevel(int levelValue) override { level = levelValue; }
    void SetPathPoints(const std::vector<Engine::Vector3>& points) override { patrollingPoints = points; }
    void SetPatrollingPoints(const std::vector<Engine::Vector3>& points) { patrollingPoints = points; }
    void SetVisionRange(float range) override { visionRange = range; }
    void SetVisRange(float range) { visionRange = range; }
    void ResetDrop(std::vector<LevelSystem::DropData> drops) override { dropData = std::move(drops); }
    void ResetDrop() { dropData.clear(); }
    void AddDrop(const LevelSystem::DropData& drop) { dropData.push_back(drop); }

    // --- virtual slots, in order
    [[nodiscard]] float CurrentHealth() const override { return currentHealth; }
    [[nodiscard]] float MaxHealth() const override;
    void OnNavMeshUpdated() override;
    void Initialise() override;
    virtual void OnRoomDone();
    void TakeDamage(float damage, Engine::Vector3 projectilePosition, Engine::Vector3 projectileDirection) override;
    virtual void OnDeath();
    virtual void OnAnimatorCallback(EnemyCallbackType callback) = 0;
    virtual void Attack() = 0;
    void Unload() override;
    // An aim-and-attack waits for the reload event instead of the attack's end.
    [[nodiscard]] virtual bool CanReload() const { return false; }
    // True while the enemy holds its aim still (the aim state stops turning it).
    [[nodiscard]] virtual bool IsAimLocked() const { return false; }

    // --- IEnemyTarget
    [[nodiscard]] bool IsDead() const override { return isDead; }
    [[nodiscard]] Engine::Transform& TargetTransform() const override { return GetTransform(); }
    [[nodiscard]] float TargetRingSize() const override { return stats.targetRingSize; }
    [[nodiscard]] bool IsElite() const override { return tier == EnemyTier::Elite; }
    void Stun(float duration) override;

    // --- what the states use
    bool MoveToPoint(Engine::Vector3 position);
    void StopMoving();
    void SetAnimMovementMultiplier(float multiplier);
    void SetTarget(Engine::Transform* targetTransform);
    void StartChasing() { visionRange = ChaseVisionRange; }
    [[nodiscard]] bool IsTargetInVisionRange() const { return SqrDistanceToTarget() <= visionRange * visionRange; }
    [[nodiscard]] bool IsTargetInAttackRange() const {
        return SqrDistanceToTarget() <= stats.attackDistance * stats.attackDistance;
    }
    [[nodiscard]] bool IsTargetInFleeRange() const {
        return SqrDistanceToTarget() <= stats.fleeDistance * stats.fleeDistance;
    }
    [[nodiscard]] bool IsTargetInSight() const;
    // Hit points of one attack at the level's enemy level (elite factor included).
    [[nodiscard]] int GetCurrentDamage() const;
    void InvokeOnAttackFinished() { OnAttackFinished.Raise(); }
    void InvokeOnReloadFinished() { OnReloadFinished.Raise(); }
    void HitAnimation();
    // The player character is dead (or there is none).
    [[nodiscard]] bool IsPlayerDead() const;
    // Faces the player at once, on the ground plane.
    void LookAtTarget();
    // Turns towards the player by `factor` of the way (a per-frame blend).
    void BlendRotationToTarget(float factor);

    // --- read-outs
    [[nodiscard]] EnemyType Type() const { return type; }
    [[nodiscard]] EnemyTier Tier() const { return tier; }
    [[nodiscard]] const EnemyStats& Stats() const { return stats; }
    [[nodiscard]] const EnemyData* Data() const { return enemyData; }
    [[nodiscard]] int Level() const { return level; }
    [[nodiscard]] float VisionRange() const { return visionRange; }
    [[nodiscard]] bool IsStunned() const { return isStuned; }
    [[nodiscard]] bool IsInitialised() const { return isInit; }
    [[nodiscard]] bool IsTargetSet() const { return target.Get() != nullptr; }
    [[nodiscard]] Engine::Transform* Target() const { return target.Get(); }
    [[nodiscard]] Engine::Vector3 TargetPosition() const;
    [[nodiscard]] float HitOffsetMult() const { return hitOffsetMult; }
    [[nodiscard]] float MaxHouZuoLi() const { return maxHouZuoLi; }
    [[nodiscard]] Engine::Vector3 LastProjectilePosition() const { return lastProjectilePosition; }
    [[nodiscard]] const std::vector<Engine::Vector3>& PatrollingPoints() const { return patrollingPoints; }
    [[nodiscard]] const std::vector<LevelSystem::DropData>& Drops() const { return dropData; }
    [[nodiscard]] Engine::NavMeshAgent* Agent() const { return navMeshAgent; }
    [[nodiscard]] Engine::Animator* GetAnimator() const { return animatorRef; }
    [[nodiscard]] Enemy::IStateMachine* GetStateMachine() const { return StateMachine; }
    [[nodiscard]] HealthbarBehaviour* Healthbar() const { return healthbarBehaviour; }
    [[nodiscard]] bool IsRagdollActive() const { return ragdollActive; }
    [[nodiscard]] Engine::Color HitShine() const { return hitShine; }

    // --- shared state the states and machines read and write
    bool CanPursue = true;
    bool CanMove = true;
    bool IsAttacking = false;
    float RunningSpeed = 3.5f;
    float WalkingSpeed = 1.75f;
    bool IsWalking = false;
    bool HasTakenDamage = false;

    Engine::Event<> OnTakenDamage;
    Engine::Event<> OnReloadFinished;
    Engine::Event<bool> OnStunned;
    Engine::Event<> OnAttackFinished;

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Drops the room's loot share (only while gameplay is active).
    void DropResources();
    // Shared by the death and the Demo's explosion: the player's bullets and detector see it dead.
    [[nodiscard]] bool IsGameplayActive() const;
    // Plays a sound of the audio recipes.
    void PlaySound(std::string_view name, float volume = 1.0f, float pitch = 1.0f) const;
    // Follows the health bar (each type calls it on its own beat).
    void FollowHealthbar();
    // The model's part bodies fall loose, pushed by the death blast (deathExplosionForce at
    // lastProjectilePosition, radius deathExplosionRadius), and freeze RagdollFreezeSeconds later.
    // Nothing may animate the parts meanwhile: the caller stops the animator first.
    void StartRagdoll();

    Enemy::IStateMachine* StateMachine = nullptr;
    EnemyType type = EnemyType::Pistol;
    EnemyStats stats;
    const EnemyData* enemyData = nullptr;
    int level = 1;
    float currentHealth = 0.0f;
    bool isDead = true;
    bool isStuned = false;
    bool chaseMode = false;
    Engine::NavMeshAgent* navMeshAgent = nullptr;
    bool isInit = false;
    Engine::Ref<Engine::Transform> target;
    Engine::Ref<CharacterBehaviour> characterBehaviour;
    Engine::CapsuleCollider* enemyCollider = nullptr;
    Engine::Rigidbody* enemyRigidbody = nullptr;
    Engine::Color hitShine{0.0f, 0.0f, 0.0f, 1.0f};
    Engine::TweenCase hitShineTweenCase;
    Engine::TweenCase knockBackTweenCase;
    float lastFlotingTextTime = -1000.0f;
    float lastDamagedTime = -1000.0f;
    float lastHitShineTime = -1000.0f;
    float hitAnimationTime = -1000.0f;
    std::vector<Engine::Vector3> patrollingPoints;
    std::vector<LevelSystem::DropData> dropData;
    float visionRange = 8.0f;
    Engine::TimerHandle ragdollCase;
    float hitOffsetMult = 1.0f;
    float maxHouZuoLi = 1.0f;
    Engine::Vector3 lastProjectilePosition{0.0f};

private:
    struct RagdollPart {
        Engine::Rigidbody* body = nullptr;
        // The part's own collider: off while the enemy stands (the capsule is its body then), on
        // once it falls. Standing parts would pair with every trigger around them each step.
        Engine::Collider* collider = nullptr;
        Engine::Vector3 localPosition{0.0f};
        Engine::Quaternion localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    [[nodiscard]] float SqrDistanceToTarget() const;
    [[nodiscard]] int LevelForTable() const;
    void ApplyEliteLook(bool elite);
    void ApplyHitShine(const Engine::Color& color);
    void ActivateRagdoll();
    void FreezeRagdoll();
    void RestoreRagdoll();
    void EndStun();
    void SubscribeRoomEvents();
    static void SpawnDrop(const EnemyDropRequest& request);

    static inline EnemyBehaviourLinks links = DefaultLinks();

    std::vector<RagdollPart> ragdollParts;
    bool ragdollActive = false;
    Engine::Vector3 modelRestScale{1.0f};
    std::vector<Engine::Color> partColors;  // the tinted parts' own colours
    Engine::TimerHandle stunTimer;
    Engine::Subscription playerDiedSubscription;
    Engine::Subscription playerExitSubscription;
};

}  // namespace Kelvarin::Strandfire
