/*
 * Carries an enemy from set-up through hits and stuns to its ragdoll and loot, and answers the
 * states' questions about movement and sight. Awake caches components and rest values that later
 * resets depend on, SetEnemyData copies the stats, and Initialise turns the enemy live. TakeDamage
 * lowers currentHealth and, at zero, calls OnDeath, which stops the moving parts, starts the
 * ragdoll, drops loot and then reports the kill. The flags isDead and isStuned decide which of
 * these paths may run. Drops, kill reports and hit numbers leave through the class-wide links, so
 * they can be replaced without touching the enemy.
 */
#include "game/enemies/BaseEnemyBehavior.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/BaseGunBehavior.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/HealthbarBehaviour.h"
#include "game/enemies/EnemyAnimationCallback.h"
#include "game/enemies/MonsterLevelAttributes.h"
#include "game/enemies/WeaponRigBehavior.h"
#include "game/level/ActiveRoom.h"
#include "game/level/Drop.h"
#include "game/level/LevelController.h"
#include "game/level/LevelData.h"
#include "game/level/NavMeshController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;
using LevelSystem::LevelController;

namespace {
constexpr float PatrolCoinSpacingSeconds = 0.05f;
constexpr float CoinPickDelay = 0.5f;
constexpr float ItemPickDelay = 0.6f;
constexpr float HealPickDelay = 0.3f;
constexpr int CoinPiecesMin = 3, CoinPiecesMax = 5;
constexpr int EliteCoinPiecesMin = 7, EliteCoinPiecesMax = 10;
// Spreads the hit numbers sideways and in depth, so that quick hits do not print on top of each
// other.
constexpr float HitTextJitterX = 0.3f;
constexpr float HitTextJitterZ = 0.1f;
constexpr std::string_view HitTextStyle = "Hit";
}  // namespace

// ShowFloatingText is not set here, and each link is tested before it is called, so an empty one
// just does nothing.
EnemyBehaviourLinks BaseEnemyBehavior::DefaultLinks() {
    EnemyBehaviourLinks defaults;
    defaults.DropItem = [](const EnemyDropRequest& r) {
        (void)LevelSystem::Drop::DropItem(r.drop, r.position, {0.0f, r.yawDegrees, 0.0f}, r.style, r.pickableAfterSeconds,
                                          r.autoPickDelay, r.rewarded);
    };
    defaults.OnEnemyKilled = [](BaseEnemyBehavior& enemy) { LevelController::OnEnemyKilled(enemy); };
    return defaults;
}

// Listeners and links belong to the class and outlive single enemies, so without this call they
// would carry over to whatever runs next.
void BaseEnemyBehavior::ResetStatics() {
    OnDiedEvent.Clear();
    links = DefaultLinks();
}

// --- creation

void BaseEnemyBehavior::Awake() {
    // Counts as dead until Initialise clears the flag, so a Stun before the room starts is
    // ignored.
    isDead = true;
    Engine::GameObject& object = GetGameObject();
    navMeshAgent = object.GetComponent<Engine::NavMeshAgent>();
    enemyCollider = object.GetComponent<Engine::CapsuleCollider>();
    enemyRigidbody = object.GetComponent<Engine::Rigidbody>();
    StateMachine = object.GetComponent<Enemy::IStateMachine>();
    if (modelTransform == nullptr) modelTransform = GetTransform().Find("Model");
    if (modelTransform != nullptr) {
        // Taken before any elite scaling, because ApplyEliteLook multiplies this value. Scaling
        // the current size instead would grow the model again on each call.
        modelRestScale = modelTransform->LocalScale();
        if (animatorRef == nullptr) animatorRef = modelTransform->GetGameObject().GetComponent<Engine::Animator>();
        if (enemyAnimationCallback == nullptr) {
            enemyAnimationCallback = modelTransform->GetGameObject().GetComponent<EnemyAnimationCallback>();
        }
        // Each part's local pose is recorded while the model still stands, as RestoreRagdoll
        // returns the parts to it. Kinematic and without gravity, the bodies leave the pose to the
        // animator.
        for (Engine::Rigidbody* body : modelTransform->GetGameObject().GetComponentsInChildren<Engine::Rigidbody>(true)) {
            Engine::Transform& t = body->GetTransform();
            Engine::Collider* collider = body->GetGameObject().GetComponent<Engine::Collider>();
            ragdollParts.push_back({body, collider, t.LocalPosition(), t.LocalRotation()});
            body->SetKinematic(true);
            body->SetUseGravity(false);
            if (collider != nullptr) collider->SetEnabled(false);
        }
        if (meshRenderers.empty()) {
            meshRenderers = modelTransform->GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>(true);
        }
    }
    if (animatorRef == nullptr) animatorRef = object.GetComponentInChildren<Engine::Animator>(true);
    if (healthbarBehaviour == nullptr) healthbarBehaviour = object.GetComponentInChildren<HealthbarBehaviour>(true);
    // With this fallback both pointers name the same capsule, so switching baseHitCollider off in
    // OnDeath also switches off enemyCollider.
    if (baseHitCollider == nullptr) baseHitCollider = enemyCollider;
    // Index i here belongs to eliteCase.tintedParts[i]. ApplyEliteLook relies on that pairing, so
    // parts must not be added or reordered after Awake.
    partColors.clear();
    for (Engine::MeshRenderer* part : eliteCase.tintedParts) partColors.push_back(part->SharedMaterial.BaseColor);
    if (enemyAnimationCallback != nullptr) enemyAnimationCallback->baseEnemyBehavior = this;
    if (StateMachine == nullptr) {
        Engine::Log::ErrorF("[Enemy]: {0} has no state machine", object.Name());
    }
    if (navMeshAgent != nullptr) {
        // These speeds hold until OnNavMeshUpdated replaces them with the ones from stats. Walking
        // is half of running: 3.5 gives 1.75.
        RunningSpeed = navMeshAgent->Speed();
        WalkingSpeed = RunningSpeed * 0.5f;
        navMeshAgent->SetEnabled(false);
    }
    if (baseHitCollider != nullptr) baseHitCollider->SetEnabled(true);
    for (WeaponRigBehavior* rig : weapons) rig->Initialise(*this);
}

// The timer callbacks and the flash tween capture this, and the knock-back tween moves this
// transform, so all four must stop before the object goes.
void BaseEnemyBehavior::OnDestroy() {
    GetRuntime().Timers().Cancel(ragdollCase);
    GetRuntime().Timers().Cancel(stunTimer);
    hitShineTweenCase.Kill();
    knockBackTweenCase.Kill();
    if (healthbarBehaviour != nullptr) healthbarBehaviour->Destroy();
}

// Call it after Awake, which fills the partColors that ApplyEliteLook indexes, and before
// Initialise, whose MaxHealth reads the type, tier and stats.
void BaseEnemyBehavior::SetEnemyData(const EnemyData& data, bool isElite) {
    // A Boss keeps its tier even when isElite is true, so IsElite() stays false for it and it gets
    // neither the elite look nor the elite multipliers.
    if (tier != EnemyTier::Boss) tier = isElite ? EnemyTier::Elite : EnemyTier::Regular;
    ApplyEliteLook(tier == EnemyTier::Elite);
    // The row is kept by pointer and must outlive the enemy, while stats is a copy that later
    // changes to the row do not reach.
    enemyData = &data;
    type = data.enemyType;
    stats = data.stats;
    visionRange = stats.visionRange;
}

// Works in both directions: calling it with false brings back the rest scale and the parts' own
// colours.
void BaseEnemyBehavior::ApplyEliteLook(bool elite) {
    if (modelTransform != nullptr) modelTransform->SetLocalScale(modelRestScale * (elite ? eliteCase.modelScale : 1.0f));
    for (size_t i = 0; i < eliteCase.tintedParts.size(); ++i) {
        eliteCase.tintedParts[i]->SharedMaterial.BaseColor = elite ? eliteCase.bodyColor : partColors[i];
    }
    for (Engine::GameObject* part : eliteCase.eliteParts) part->SetActive(elite);
    for (Engine::GameObject* marker : eliteCase.markers) marker->SetActive(elite);
}

// --- room start

void BaseEnemyBehavior::Initialise() {
    isInit = true;
    CharacterBehaviour* character = CharacterBehaviour::Instance();
    characterBehaviour = character;
    SetTarget(character != nullptr ? &character->GetTransform() : nullptr);
    const BaseGunBehavior* gun = character != nullptr ? character->Gun() : nullptr;
    // The gun's value is both the start and the ceiling of the knock-back factor, and 1.0 serves
    // when there is no character or gun. It is read once here, so a later gun change does not
    // alter it until the next Initialise.
    maxHouZuoLi = gun != nullptr ? gun->HouZuoLi() : 1.0f;
    hitOffsetMult = maxHouZuoLi;
    GetTransform().SetLocalScale(Engine::Vector3{1.0f});
    if (enemyRigidbody != nullptr) {
        enemyRigidbody->SetKinematic(true);
        enemyRigidbody->SetUseGravity(false);
    }
    if (enemyCollider != nullptr) {
        // OnDeath makes the capsule solid and may switch it off, so both settings are put back for
        // an enemy that is started again.
        enemyCollider->SetTrigger(true);
        enemyCollider->SetEnabled(true);
    }
    // Must come before the animator is enabled: parts that fell earlier have to be kinematic and
    // back in their rest pose, or physics and animation would both move them.
    RestoreRagdoll();
    if (modelTransform != nullptr) modelTransform->GetGameObject().SetActive(true);
    if (animatorRef != nullptr) {
        animatorRef->SetEnabled(true);
        // A stun sets the speed to 0, and dying while stunned cancels the timer that would restore
        // it.
        animatorRef->SetSpeed(1.0f);
    }
    isDead = false;
    isStuned = false;
    // Uses the tier, type, stats and level in force now, so the room has to set them first.
    currentHealth = MaxHealth();
    if (healthbarBehaviour != nullptr) {
        // Picks the level by the same rule as MaxHealth, so the number on the bar matches the hit
        // points behind it.
        const int shownLevel = LevelController::IsWuJinLevel() ? level : LevelForTable();
        healthbarBehaviour->Initialise(GetTransform(), *this, true, healthBarOffset, shownLevel, IsElite());
    }
    chaseMode = false;
    LevelSystem::NavMeshController::InvokeOrSubscribe(*this, this);
    SubscribeRoomEvents();
    if (baseHitCollider != nullptr) baseHitCollider->SetEnabled(true);
    HasTakenDamage = false;
    if (StateMachine != nullptr) {
        // IStateMachine has no enable switch of its own here, hence the cast to Behaviour. An
        // enemy that died stunned has its machine disabled, so it is enabled before StartMachine.
        if (auto* machine = dynamic_cast<Engine::Behaviour*>(StateMachine)) machine->SetEnabled(true);
        StateMachine->StartMachine();
    }
    for (WeaponRigBehavior* rig : weapons) rig->SetEnabled(true);
}

void BaseEnemyBehavior::SubscribeRoomEvents() {
    // Both events end in the virtual OnRoomDone, so a subclass override runs as well. OnRoomDone
    // drops both handles.
    playerDiedSubscription = LevelController::OnPlayerDiedEvent.Subscribe([this] { OnRoomDone(); });
    playerExitSubscription = LevelController::OnPlayerExitLevelEvent.Subscribe([this] { OnRoomDone(); });
}

// Until this runs the agent is off and MoveToPoint returns false. The stats replace the template's
// speeds, and RunningSpeed must match the agent's speed because SetAnimMovementMultiplier divides
// by it.
void BaseEnemyBehavior::OnNavMeshUpdated() {
    if (navMeshAgent == nullptr) return;
    navMeshAgent->SetEnabled(true);
    navMeshAgent->SetStoppingDistance(stats.preferedDistanceToPlayer);
    navMeshAgent->SetSpeed(stats.moveSpeed);
    navMeshAgent->SetAngularSpeed(stats.angularSpeed);
    RunningSpeed = stats.moveSpeed;
    WalkingSpeed = stats.moveSpeed * 0.5f;
}

void BaseEnemyBehavior::OnRoomDone() {
    playerDiedSubscription.Reset();
    playerExitSubscription.Reset();
    GetRuntime().Timers().Cancel(ragdollCase);
}

void BaseEnemyBehavior::Unload() {
    if (healthbarBehaviour != nullptr) {
        healthbarBehaviour->Destroy();
        // Cleared so that OnDestroy and FollowHealthbar do not touch the destroyed bar.
        healthbarBehaviour = nullptr;
    }
    if (navMeshAgent != nullptr && navMeshAgent->IsActiveAndEnabled() && navMeshAgent->IsOnNavMesh()) {
        navMeshAgent->SetStopped(true);
    }
}

// --- health and damage

int BaseEnemyBehavior::LevelForTable() const {
    // The current level's data sets one enemy level for the whole level; the enemy's own level
    // counts only when there is no such data.
    const LevelSystem::LevelData* data = LevelController::CurrentLevelData();
    return data != nullptr ? data->EnemiesLevel() : level;
}

// Worked out anew on each call, not stored. With 100 hit points in the table and an
// eliteHealthMult of 2, an elite has 200.
float BaseEnemyBehavior::MaxHealth() const {
    const int hpLevel = LevelController::IsWuJinLevel() ? level : LevelForTable();
    const float hp = MonsterLevelAttributes::Instance().GetHp(hpLevel, type);
    return hp * (IsElite() ? stats.eliteHealthMult : 1.0f);
}

int BaseEnemyBehavior::GetCurrentDamage() const {
    const float damage = MonsterLevelAttributes::Instance().GetDamage(LevelForTable(), type);
    // The cast drops the fraction: 12 times an elite factor of 1.3 is 15.6 and deals 15.
    return static_cast<int>(damage * (IsElite() ? stats.eliteDamageMult : 1.0f));
}

void BaseEnemyBehavior::TakeDamage(float damage, Engine::Vector3 projectilePosition, Engine::Vector3 projectileDirection) {
    // Zero or negative damage is ignored altogether, so this method cannot heal and such a hit
    // raises no event.
    if (damage <= 0.0f) return;
    currentHealth = M::Clamp(currentHealth - damage, 0.0f, MaxHealth());
    if (healthbarBehaviour != nullptr) healthbarBehaviour->OnHealthChanged();
    // Steps back from the impact against the flight direction to put the death blast on the
    // shooter's side: an impact at x = 5 with direction (1, 0, 0) gives x = 4. It must be set
    // before OnDeath, whose ragdoll reads it.
    lastProjectilePosition = projectilePosition - projectileDirection;
    if (currentHealth <= 0.0f) OnDeath();

    Engine::Runtime& runtime = GetRuntime();
    Engine::Transform& self = GetTransform();
    if (const Engine::Transform* player = target.Get()) {
        const Engine::Vector3 away = M::Normalized(self.Position() - player->Position());
        // The previous push is stopped first, so the new one starts from where the enemy stands
        // now and two tweens never fight over the position.
        knockBackTweenCase.Kill();
        knockBackTweenCase =
            runtime.Tweens().Position(self, self.Position() + away * (KnockBackDistance * hitOffsetMult), KnockBackSeconds);
    }
    // Repeated hits push less and less. From a factor of 1.0 the pushes are 0.15, 0.12 and 0.096,
    // until FixedUpdate lets the factor recover.
    hitOffsetMult *= KnockBackShrink;

    const float now = runtime.GetTime().realtimeSinceStartup;
    // A skipped hit leaves the stored time alone: with flashes allowed every 0.11 s, hits at 5.00,
    // 5.05 and 5.12 flash on the first and third. The test for a negative time lets the first hit
    // through.
    if (now - lastHitShineTime >= HitFlashInterval || lastHitShineTime < 0.0f) {
        lastHitShineTime = now;
        // A flash lasts 0.32 s, longer than the interval between flashes, so the old fade is often
        // still running and would overwrite the new colour.
        hitShineTweenCase.Kill();
        hitShine = HIT_OVERLAY_COLOR;
        ApplyHitShine(hitShine);
        hitShineTweenCase = runtime.Tweens().ColorTo(
            HIT_OVERLAY_COLOR, Engine::Color::Black(), HitFlashSeconds,
            [this](const Engine::Color& c) {
                hitShine = c;
                ApplyHitShine(c);
            },
            this);
    }
    // Limited like the flash but on its own clock. Hits that fall inside the interval show no
    // number, and their damage is not added to the next one.
    if (now - lastFlotingTextTime >= HitTextInterval || lastFlotingTextTime < 0.0f) {
        lastFlotingTextTime = now;
        if (links.ShowFloatingText) {
            Engine::Random& rng = runtime.Rng();
            const Engine::Vector3 at = self.Position() + self.Forward() * stats.hitTextOffsetForward +
                                       Engine::Vector3(rng.Range(-HitTextJitterX, HitTextJitterX), stats.hitTextOffsetY,
                                                       rng.Range(-HitTextJitterZ, HitTextJitterZ));
            char text[24];
            // Shows the damage of the hit, even where it exceeds the health that was left, rounded
            // to a whole number: 12.6 prints as -13.
            std::snprintf(text, sizeof text, "-%.0f", static_cast<double>(damage));
            links.ShowFloatingText(HitTextStyle, text, at, 1.0f);
        }
    }
    // Restarts the wait in FixedUpdate before the knock-back factor may grow again.
    lastDamagedTime = now;
    OnTakenDamage.Raise();
    HasTakenDamage = true;
}

// The colour goes to the emission property, so fading it to black removes the glow and leaves the
// base colour, elite tint included, untouched.
void BaseEnemyBehavior::ApplyHitShine(const Engine::Color& color) {
    for (Engine::MeshRenderer* part : meshRenderers) part->SetColor(EmissionColorProperty, color);
}

void BaseEnemyBehavior::FixedUpdate() {
    const float now = GetRuntime().GetTime().realtimeSinceStartup;
    // Once 0.5 s pass without a hit, the factor grows by the step's length, about 1.0 per second.
    // From 0.64 it is back at 1.0 after some 0.36 s, and min stops it at the ceiling.
    if (now - lastDamagedTime > KnockBackRecoveryDelay && hitOffsetMult < maxHouZuoLi) {
        hitOffsetMult = std::min(maxHouZuoLi, hitOffsetMult + GetRuntime().GetTime().fixedDeltaTime);
    }
    // Repeated each physics step because a MoveToPoint call during the stun would set the agent
    // going again.
    if (isStuned && navMeshAgent != nullptr && navMeshAgent->IsActiveAndEnabled() && navMeshAgent->IsOnNavMesh()) {
        navMeshAgent->SetStopped(true);
    }
}

void BaseEnemyBehavior::HitAnimation() {
    if (animatorRef == nullptr) return;
    animatorRef->SetTrigger(ANIMATOR_HIT_HASH);
    animatorRef->SetInteger(ANIMATOR_HIT_INDEX_HASH, GetRuntime().Rng().Range(0, 2));
    // Holds the game time at which the hit cooldown ends: a hit at 10.0 gives 10.08.
    hitAnimationTime = GetRuntime().GetTime().time + ANIMATOR_HIT_COOLDOWN;
}

// --- stun

void BaseEnemyBehavior::Stun(float duration) {
    if (isDead) return;
    Engine::TimerService& timers = GetRuntime().Timers();
    // The newest stun replaces the running one, even if it is shorter: 3 s followed by 1 s ends 1
    // s after the second call.
    timers.Cancel(stunTimer);
    isStuned = true;
    if (auto* machine = dynamic_cast<Engine::Behaviour*>(StateMachine)) machine->SetEnabled(false);
    if (animatorRef != nullptr) animatorRef->SetSpeed(0.0f);
    StopMoving();
    OnStunned.Raise(true);
    // Without a positive duration no timer is started. Listeners still get true and then false,
    // and a stun already running ends at once.
    if (duration <= 0.0f) {
        EndStun();
        return;
    }
    stunTimer = timers.After(duration, Engine::TimeBase::Game, [this] { EndStun(); }, this);
}

void BaseEnemyBehavior::EndStun() {
    stunTimer = {};
    // OnDeath clears isStuned, so a call after death neither wakes the machine nor raises
    // OnStunned.
    if (!isStuned) return;
    isStuned = false;
    if (!isDead) {
        if (auto* machine = dynamic_cast<Engine::Behaviour*>(StateMachine)) machine->SetEnabled(true);
        if (animatorRef != nullptr) animatorRef->SetSpeed(1.0f);
        if (navMeshAgent != nullptr && navMeshAgent->IsActiveAndEnabled() && navMeshAgent->IsOnNavMesh()) {
            navMeshAgent->SetStopped(false);
        }
    }
    OnStunned.Raise(false);
}

// --- death

void BaseEnemyBehavior::OnDeath() {
    // Further hits on a fallen enemy also reach this method. The flag is set before anything else
    // happens, so loot, kill report and events come once per life.
    if (isDead) return;
    isDead = true;
    Engine::Runtime& runtime = GetRuntime();
    // Otherwise the stun's end would still be pending for a dead enemy.
    runtime.Timers().Cancel(stunTimer);
    isStuned = false;
    if (navMeshAgent != nullptr) navMeshAgent->SetEnabled(false);
    if (healthbarBehaviour != nullptr) healthbarBehaviour->DisableBar();
    for (Engine::GameObject* marker : eliteCase.markers) marker->SetActive(false);
    if (enemyCollider != nullptr) enemyCollider->SetTrigger(false);
    if (animatorRef != nullptr) animatorRef->SetEnabled(false);
    if (enemyRigidbody != nullptr) {
        enemyRigidbody->SetKinematic(true);
        enemyRigidbody->SetUseGravity(false);
    }
    if (baseHitCollider != nullptr) baseHitCollider->SetEnabled(false);
    for (WeaponRigBehavior* rig : weapons) rig->SetEnabled(false);
    StartRagdoll();

    // Runs before the kill is reported, because it checks that gameplay is active and a kill
    // handler is free to change that.
    DropResources();
    PlaySound("enemyScreems", 1.0f, 1.0f);
    if (links.OnEnemyKilled) links.OnEnemyKilled(*this);
    OnDiedEvent.Raise(*this);
    IEnemyTarget::OnEnemyDiedEvent.Raise(*this);
    HasTakenDamage = false;
    if (StateMachine != nullptr) StateMachine->StopMachine();
}

void BaseEnemyBehavior::StartRagdoll() {
    ActivateRagdoll();
    Engine::TimerService& timers = GetRuntime().Timers();
    // A second start counts the full delay from the new fall; the older timer would freeze the
    // parts too early.
    timers.Cancel(ragdollCase);
    ragdollCase = timers.After(RagdollFreezeSeconds, Engine::TimeBase::Game, [this] { FreezeRagdoll(); }, this);
}

void BaseEnemyBehavior::ActivateRagdoll() {
    ragdollActive = true;
    for (RagdollPart& part : ragdollParts) {
        if (part.collider != nullptr) part.collider->SetEnabled(true);
        // The body must be non-kinematic before the explosion, since kinematic bodies do not
        // respond to forces.
        part.body->SetKinematic(false);
        part.body->SetUseGravity(true);
        part.body->AddExplosionForce(stats.deathExplosionForce, lastProjectilePosition, stats.deathExplosionRadius);
    }
}

// Ends the simulation but leaves the parts lying where they are. ragdollActive stays true, so
// RestoreRagdoll still knows there is a fall to undo.
void BaseEnemyBehavior::FreezeRagdoll() {
    ragdollCase = {};
    for (RagdollPart& part : ragdollParts) {
        part.body->SetVelocity(Engine::Vector3{0.0f});
        part.body->SetAngularVelocity(Engine::Vector3{0.0f});
        part.body->SetKinematic(true);
        part.body->SetUseGravity(false);
    }
}

void BaseEnemyBehavior::RestoreRagdoll() {
    // An enemy that has not fallen keeps its parts as Awake set them, so there is nothing to put
    // back.
    if (!ragdollActive) return;
    ragdollActive = false;
    for (RagdollPart& part : ragdollParts) {
        part.body->SetVelocity(Engine::Vector3{0.0f});
        part.body->SetAngularVelocity(Engine::Vector3{0.0f});
        part.body->SetKinematic(true);
        part.body->SetUseGravity(false);
        part.body->GetTransform().SetLocalPositionAndRotation(part.localPosition, part.localRotation);
        if (part.collider != nullptr) part.collider->SetEnabled(false);
    }
}

bool BaseEnemyBehavior::IsGameplayActive() const { return LevelController::IsGameplayActive(); }

void BaseEnemyBehavior::DropResources() {
    if (!IsGameplayActive()) return;
    Engine::Runtime& runtime = GetRuntime();
    Engine::Random& rng = runtime.Rng();
    const Engine::Vector3 at = GetTransform().Position();
    for (size_t i = 0; i < dropData.size(); ++i) {
        const LevelSystem::DropData& drop = dropData[i];
        if (drop.dropType == LevelSystem::DropableItemType::Currency) {
            if (drop.amount <= 0) continue;
            const bool elite = IsElite();
            int pieces = elite ? rng.Range(EliteCoinPiecesMin, EliteCoinPiecesMax + 1)
                               : rng.Range(CoinPiecesMin, CoinPiecesMax + 1);
            // No piece may be worth nothing, so the count is cut to the amount: 2 coins with 4
            // pieces drawn become 2 pieces.
            pieces = std::max(1, std::min(pieces, drop.amount));
            const std::vector<int> parts = LevelController::SplitIntEqually(drop.amount, pieces);
            // The delay depends on the entry, not on the piece. All pieces of entry 0 fall at
            // once, and those of entry 2 come together 0.1 s later.
            const float delay = static_cast<float>(i) * PatrolCoinSpacingSeconds;
            for (const int part : parts) {
                EnemyDropRequest request;
                request.drop = drop;
                request.drop.amount = part;
                request.position = at;
                request.yawDegrees = rng.Range(0.0f, 360.0f);
                request.style = LevelSystem::DropFallingStyle::Coin;
                request.pickableAfterSeconds = CoinPickDelay;
                if (delay <= 0.0f) {
                    SpawnDrop(request);
                } else {
                    // The request is captured by value and SpawnDrop is static, so the coins still
                    // fall if the enemy is gone by then.
                    runtime.Timers().After(delay, Engine::TimeBase::Game, [request] { SpawnDrop(request); });
                }
            }
            PlaySound("coinAppear", 0.6f);
        } else if (drop.amount > 0) {
            EnemyDropRequest request;
            request.drop = drop;
            // For items other than currency the amount only decides whether something drops; the
            // result is a single pickup of 1.
            request.drop.amount = 1;
            request.position = at;
            request.pickableAfterSeconds = ItemPickDelay;
            // A weapon card keeps the request's default yaw, while other items land at a random
            // angle.
            if (drop.dropType != LevelSystem::DropableItemType::WeaponCard) request.yawDegrees = rng.Range(0.0f, 360.0f);
            SpawnDrop(request);
        }
    }
    const LevelSystem::LevelData* roomLevel = LevelSystem::ActiveRoom::GetLevelData();
    const float healChance = roomLevel != nullptr ? roomLevel->HealSpawnPercent() : 0.0f;
    // The chance is compared directly with the roll, so 0.25 means a quarter. The second test
    // matters when the chance is 0, as a roll of exactly 0 would otherwise pass.
    if (rng.Value() <= healChance && healChance > 0.0f) {
        // The heal size is the level's: the row's per-level values are refreshed when play
        // starts, after the enemies of room 0 took their copy of the stats at level load.
        const DuoInt heal = (enemyData != nullptr ? enemyData->stats : stats).HpForPlayer();
        EnemyDropRequest request;
        request.drop = LevelSystem::DropData(LevelSystem::DropableItemType::Heal, LevelSystem::CurrencyType::Coin,
                                             WeaponType::Dummy, heal.Random(rng));
        request.position = at;
        request.yawDegrees = rng.Range(0.0f, 360.0f);
        request.style = LevelSystem::DropFallingStyle::Coin;
        request.pickableAfterSeconds = HealPickDelay;
        SpawnDrop(request);
    }
}

void BaseEnemyBehavior::SpawnDrop(const EnemyDropRequest& request) {
    if (links.DropItem) links.DropItem(request);
}

// --- movement and senses

void BaseEnemyBehavior::SetTarget(Engine::Transform* targetTransform) {
    target = targetTransform != nullptr ? Engine::Ref<Engine::Transform>(targetTransform) : Engine::Ref<Engine::Transform>();
}

// Without a target it returns the enemy's own position. The direction is then zero, and both
// turning methods leave the rotation alone.
Engine::Vector3 BaseEnemyBehavior::TargetPosition() const {
    const Engine::Transform* t = target.Get();
    return t != nullptr ? t->Position() : GetTransform().Position();
}

float BaseEnemyBehavior::SqrDistanceToTarget() const {
    const Engine::Transform* t = target.Get();
    // Infinity makes the vision, attack and flee tests all fail when there is no target, without a
    // check in each of them.
    if (t == nullptr) return std::numeric_limits<float>::infinity();
    return M::SqrDistance(GetTransform().Position(), t->Position());
}

bool BaseEnemyBehavior::IsTargetInSight() const {
    const Engine::Transform* t = target.Get();
    if (t == nullptr) return false;
    const Engine::Vector3 self = GetTransform().Position();
    const Engine::Vector3 player = t->Position();
    // Both ends lie at one fixed world height, so the ray runs level whatever the height of the
    // two characters.
    const Engine::Vector3 from{self.x, SightRayHeight, self.z};
    const Engine::Vector3 to{player.x, SightRayHeight, player.z};
    // The ray is as long as the attack distance, so a player farther off counts as unseen. Its
    // first hit decides, which means an obstacle or another enemy in between blocks the view.
    const auto hit = Engine::Physics::Raycast(from, to - from, stats.attackDistance, SightLayerMask);
    if (!hit || hit->collider == nullptr) return false;
    const Engine::Transform& hitTransform = hit->collider->GetTransform();
    // The collider that was hit may sit on a child of the player, so children count as the player
    // too.
    return &hitTransform == t || hitTransform.IsChildOf(*t);
}

bool BaseEnemyBehavior::IsPlayerDead() const {
    const CharacterBehaviour* character = characterBehaviour.Get();
    // A missing character counts as dead, which is also the answer before Initialise has run.
    return character == nullptr || CharacterBehaviour::IsDead;
}

bool BaseEnemyBehavior::MoveToPoint(Engine::Vector3 position) {
    if (navMeshAgent == nullptr) return false;
    if (!navMeshAgent->IsActiveAndEnabled()) return false;
    // Undoes an earlier StopMoving, without which the agent would take the destination but stay
    // halted.
    navMeshAgent->SetStopped(false);
    return navMeshAgent->SetDestination(position);
}

void BaseEnemyBehavior::StopMoving() {
    if (!GetGameObject().ActiveInHierarchy() || navMeshAgent == nullptr) return;
    if (navMeshAgent->IsActiveAndEnabled() && navMeshAgent->IsOnNavMesh()) navMeshAgent->SetStopped(true);
}

void BaseEnemyBehavior::SetAnimMovementMultiplier(float multiplier) {
    // RunningSpeed is the divisor below, so zero has to be ruled out. An agent moving at 1.75 with
    // a RunningSpeed of 3.5 gives 0.5 times the multiplier.
    if (animatorRef == nullptr || navMeshAgent == nullptr || RunningSpeed <= 0.0f) return;
    animatorRef->SetFloat(ANIMATOR_SPEED_HASH, M::Magnitude(navMeshAgent->Velocity()) / RunningSpeed * multiplier);
}

void BaseEnemyBehavior::LookAtTarget() {
    const Engine::Vector3 direction = M::Flat(TargetPosition() - GetTransform().Position());
    // Flattening the direction keeps the enemy upright on slopes and steps. When the target is
    // right above or below, no direction is left and the turn is skipped.
    if (M::SqrMagnitude(direction) > M::Epsilon) GetTransform().SetRotation(M::LookRotation(direction));
}

void BaseEnemyBehavior::BlendRotationToTarget(float factor) {
    const Engine::Vector3 direction = M::Flat(TargetPosition() - GetTransform().Position());
    if (M::SqrMagnitude(direction) <= M::Epsilon) return;
    Engine::Transform& self = GetTransform();
    // A factor of 0 keeps the present rotation and 1 faces the target fully; values between cover
    // part of the way on each call.
    self.SetRotation(M::Nlerp(self.Rotation(), M::LookRotation(direction), factor));
}

void BaseEnemyBehavior::PlaySound(std::string_view name, float volume, float pitch) const {
    Engine::AudioSystem::Get(GetRuntime()).Play(name, volume, pitch);
}

void BaseEnemyBehavior::FollowHealthbar() {
    if (healthbarBehaviour != nullptr) healthbarBehaviour->FollowUpdate();
}

}  // namespace Kelvarin::Strandfire
