/*
 * Runs the player character: it takes a model, stats and a gun, follows the movement input, faces
 * the targeted enemy, and takes damage until it dies. Initialise builds the look point and the
 * target ring, Activate starts the per-frame work, and Disable or Die ends it. OnCloseEnemyChanged
 * stores the target and picks the movement settings, which Update reads to move and turn the body,
 * while FixedUpdate drives the gun. The static `links` carry calls out to the rest of the game,
 * and `instance` is the character that the static functions answer for.
 */
#include "game/character/CharacterBehaviour.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Ease.h"
#include "game/character/AimRingBehavior.h"
#include "game/character/BaseGunBehavior.h"
#include "game/character/CharacterGraphics.h"
#include "game/character/Control.h"
#include "game/character/EnemyDetector.h"
#include "game/character/HealthbarBehaviour.h"
#include "game/character/IEnemyTarget.h"
#include "game/character/RagdollBehavior.h"
#include "game/character/UpgradesController.h"
#include "game/character/WeaponData.h"
#include "game/level/LevelController.h"
#include "game/level/NavMeshController.h"

#include <algorithm>
#include <cmath>

namespace Kelvarin::Strandfire {

using Engine::Vector3;
namespace M = Engine::Math;

namespace {
constexpr const char* TargetName = "[TARGET]";
constexpr const char* TargetRingName = "[TARGET RING]";
constexpr const char* EmissionColor = "_EmissionColor";
// SetGraphics gives this name to each model it builds and Model() looks for it, so a child under
// another name is not treated as the model and its gun holder is not found either.
constexpr const char* ModelName = "Model";
// The target ring waits here, out of sight, while nothing is targeted.
const Vector3 TargetRingParking{0.0f, 0.0f, -999.0f};
// A fresh target: the look point starts this far in front so the turn begins from the facing.
constexpr float FreshTargetLookDistance = 5.0f;
// Where the look point starts after a teleport (straight ahead).
constexpr float SpawnLookDistance = 10.0f;
// With the spreads below, a character at (2, 0, 5) gets its hit text at height 3.75, with x
// between 1.7 and 2.3 and z between 4.9 and 5.1, so quick hits do not stack exactly.
constexpr Vector3 HitTextOffset{0.0f, 3.75f, 0.0f};
constexpr float HitTextSpreadX = 0.3f;
constexpr float HitTextSpreadZ = 0.1f;

// A link that was not set is skipped silently, so the character also runs without a camera, sound
// or UI attached.
template <typename F, typename... Args>
void Call(const F& f, Args&&... args) {
    if (f) f(std::forward<Args>(args)...);
}

// An unset question counts as "no": without IsInvincible damage goes through, and without
// IsSpeedBoosted the speed stays normal.
bool Ask(const std::function<bool()>& f) { return f && f(); }
}  // namespace

// ------------------------------------------------------------------------------ class-wide

IEnemyTarget* CharacterBehaviour::GetClosestEnemy() {
    // There may be no character yet, or one without a detector; both read as "no enemy".
    if (instance == nullptr || instance->enemyDetector == nullptr) return nullptr;
    return instance->enemyDetector->ClosestEnemy();
}

// Statics outlive a single character. Clearing the events also drops the handlers of a living
// character, which come back only when Initialise subscribes again.
void CharacterBehaviour::ResetStatics() {
    instance = nullptr;
    links = {};
    OpenWudi.Clear();
    CloseWudi.Clear();
    OnDied.Clear();
    IsDead = false;
    NoDamage = false;
}

// ------------------------------------------------------------------------------ set-up

void CharacterBehaviour::Awake() {
    agent = GetGameObject().GetComponent<Engine::NavMeshAgent>();
    if (agent != nullptr) {
        // The character turns itself (towards the input or the target).
        agent->SetUpdateRotation(false);
        // Stays off until OnNavMeshUpdated finds the agent on the mesh or ActivateAgent switches
        // it on.
        agent->SetEnabled(false);
    }
    enemyDetector = GetGameObject().GetComponentInChildren<EnemyDetector>(true);
    healthbarBehaviour = GetGameObject().GetComponentInChildren<HealthbarBehaviour>(true);
    aimRingBehavior = GetGameObject().GetComponentInChildren<AimRingBehavior>(true);
    ragdoll = GetGameObject().GetComponentInChildren<RagdollBehavior>(true);
    // A gun that SetGun has already handed over is kept; the search is only for one built into the
    // character's hierarchy.
    if (gunBehaviour == nullptr) gunBehaviour = GetGameObject().GetComponentInChildren<BaseGunBehavior>(true);
    if (Engine::GameObject* model = Model()) TakeModel(*model);
}

Engine::GameObject* CharacterBehaviour::Model() const {
    // Only direct children count. An object already marked for destruction is passed over, so a
    // dying model is not picked up again.
    for (Engine::Transform* child : GetTransform().Children()) {
        Engine::GameObject& object = child->GetGameObject();
        if (object.Name() == ModelName && !object.IsDestroyPending()) return &object;
    }
    return nullptr;
}

// Must run again whenever the model changes: HitFlash writes through these plain renderer pointers
// and PlaceGun hands the gun to `graphics`.
void CharacterBehaviour::TakeModel(Engine::GameObject& model) {
    modelRenderers = model.GetComponentsInChildren<Engine::MeshRenderer>(true);
    graphics = model.GetComponentInChildren<CharacterGraphics>(true);
}

void CharacterBehaviour::SetGraphics(const std::string& templateName, bool /*playParticle*/, bool playAnimation) {
    // Asking for the current model does nothing, so neither the jump nor the pop replays. A failed
    // build returns before `modelTemplate` is written, so the same name can be tried again.
    if (templateName == modelTemplate) return;
    Engine::ContentLibrary* content = Engine::ContentLibrary::TryCurrent();
    if (content == nullptr) {
        Engine::Log::ErrorF("[Character] No content to build the model '{}' from", templateName);
        return;
    }
    Engine::GameObject* model = content->Templates().Instantiate(templateName, &GetTransform());
    if (model == nullptr) return;  // logged by the content library
    modelTemplate = templateName;

    // The new model is already a child here but is renamed only further down, so the lookup finds
    // the previous one. The second test keeps the new model from being destroyed should it arrive
    // with that name already.
    if (Engine::GameObject* old = Model(); old != nullptr && old != model) {
        // The held gun moves over to the new model before the old one goes.
        if (gunBehaviour != nullptr) gunBehaviour->GetTransform().SetParent(&GetTransform(), false);
        // Out of the hierarchy at once, so the ragdoll and the renderers only see the new one.
        old->GetTransform().SetParent(nullptr, false);
        old->SetActive(false);
        GetRuntime().Destroy(*old);
    }
    model->SetName(ModelName);
    model->GetTransform().SetLocalPositionAndRotation(Vector3{0.0f}, M::Identity());
    model->GetTransform().SetLocalScale(M::One);
    model->SetActive(true);
    TakeModel(*model);
    if (ragdoll != nullptr) ragdoll->Initialise();
    // The flash writes to whatever `modelRenderers` holds, so one begun on the old model would go
    // on fading on the new one.
    hitShineTweenCase.Kill();
    // Comes after the rename and TakeModel, because it finds the holder through the model's name
    // and needs the new `graphics`.
    PlaceGun();
    // The new model comes in with a jump and hands the gun out as it lands.
    if (graphics != nullptr) graphics->Jump();

    if (playAnimation) {
        // A pop still running belongs to the previous model's transform, so it ends before the new
        // one starts.
        modelTweenCase.Kill();
        model->GetTransform().SetLocalScale(M::One * ModelPopScale);
        modelTweenCase = GetRuntime().Tweens().Scale(model->GetTransform(), M::One, ModelPopSeconds).SetEase(Engine::Ease::Type::BackOut);
    }
}

void CharacterBehaviour::SetStats(int health, float damageMultiplier) {
    // A stat of 0 or less counts as 1. Current health is refilled below, so changing the stats
    // also heals.
    baseHealth = std::max(health, 1);
    bulletDamageMultiplier = damageMultiplier;
    currentHealth = MaxHealth();
    if (healthbarBehaviour != nullptr) healthbarBehaviour->OnHealthChanged();
}

void CharacterBehaviour::SetMovementSettings(const MovementSettings& free, const MovementSettings& aiming) {
    // `activeMovementSettings` points at one of these two members, so new values written here
    // reach a running character on its next Update.
    movementSettings = free;
    movementAimingSettings = aiming;
}

void CharacterBehaviour::Initialise() {
    // The character initialised last is the one the static functions use.
    instance = this;
    isActive = false;
    SetEnabled(false);
    // Points into this object. Update and MoveForwardAndDisable dereference it directly, so it has
    // to be set before either runs.
    activeMovementSettings = &movementSettings;

    Engine::Runtime& runtime = GetRuntime();
    // Initialise may run more than once; the earlier look point goes first so that only one
    // exists. The target ring below is handled the same way.
    if (Engine::GameObject* old = playerTarget.Get()) runtime.Destroy(*old);
    Engine::GameObject& target = runtime.CreateObject(TargetName);
    target.GetTransform().SetPosition(GetTransform().Position());
    playerTarget = Engine::Ref<Engine::GameObject>(target);

    if (enemyDetector != nullptr) {
        enemyDetector->Initialise(*this);
        // The default range holds until SetGun finds a range for the weapon. Detection stays off
        // until Activate.
        enemyDetector->SetRadius(defaultRange);
        enemyDetector->SetDetecting(false);
    }
    currentHealth = MaxHealth();
    if (healthbarBehaviour != nullptr) {
        healthbarBehaviour->Initialise(GetTransform(), *this, true, healthBarOffset, -1, false);
    }
    if (aimRingBehavior != nullptr) {
        aimRingBehavior->Init(GetTransform());
        aimRingBehavior->SetRadius(defaultRange);
        aimRingBehavior->Hide();
    }

    if (Engine::GameObject* old = targetRing.Get()) runtime.Destroy(*old);
    Engine::GameObject& ring = runtime.CreateObject(TargetRingName);
    auto& ringRenderer = ring.AddComponent<Engine::MeshRenderer>("ring", targetRingActiveColor);
    ringRenderer.SharedMaterial.Unlit = true;
    ring.GetTransform().SetPositionAndRotation(TargetRingParking, M::Identity());
    ring.SetActive(false);
    targetRing = Engine::Ref<Engine::GameObject>(ring);

    IsDead = false;
    openWudiSubscription = OpenWudi.Subscribe([this] { PlayWudiEffect(); });
    closeWudiSubscription = CloseWudi.Subscribe([this] { CancelWudiEffect(); });
    PlaceGun();
    // Needs both the gun and its data. A gun found in the hierarchy without data waits for SetGun
    // to initialise it.
    if (gunBehaviour != nullptr && gunData != nullptr) gunBehaviour->Initialise(*this, *gunData);
    isInitialised = true;
    Engine::Log::Info("[Character] Initialised");
}

void CharacterBehaviour::SetGun(BaseGunBehavior* gun, std::string templateName, const WeaponData& weapon,
                                bool playBounceAnimation, bool playAnimation, bool playParticle) {
    // Passing the gun that is already held, for example with new weapon data, keeps the object
    // where it is and only initialises it again.
    const bool swapped = gun != gunBehaviour;
    if (swapped && gunBehaviour != nullptr) {
        gunBehaviour->OnGunUnloaded();
        gunTweenCase.Kill();
        Engine::GameObject& old = gunBehaviour->GetGameObject();
        // A gun component may sit on the character's own object. Destroying that object would take
        // the character with it, so only the component goes.
        if (&old == &GetGameObject()) {
            GetRuntime().Destroy(*gunBehaviour);
        } else {
            // Out of the model at once, so nothing finds it again before the end of the frame.
            old.GetTransform().SetParent(nullptr, false);
            old.SetActive(false);
            GetRuntime().Destroy(old);
        }
    }
    gunBehaviour = gun;
    gunTemplate = gun != nullptr ? std::move(templateName) : std::string();
    // Only the address is kept and Initialise may use it again later, so the weapon data must stay
    // alive as long as this gun is held.
    gunData = &weapon;
    if (swapped) PlaceGun();

    // The range first: the lava launcher takes its arc scale from the detector when initialised.
    if (auto* track = Upgrades::UpgradesController::GetUpgrade<Upgrades::BaseWeaponUpgrade>(weapon.upgradeType)) {
        // Without an upgrade track or a current stage the previous range stays.
        if (const auto* stage = track->GetCurrentStage()) SetRange(stage->rangeRadius);
    }
    if (gunBehaviour == nullptr) return;
    gunBehaviour->Initialise(*this, weapon);
    if (playAnimation) {
        Engine::Transform& t = gunBehaviour->GetTransform();
        const Vector3 scale = t.LocalScale();
        gunTweenCase.Kill();
        t.SetLocalScale(scale * GunPopScale);
        gunTweenCase = GetRuntime().Tweens().Scale(t, scale, GunPopSeconds).SetEase(Engine::Ease::Type::BackOut);
    }
    if (playBounceAnimation) gunBehaviour->PlayBounceAnimation();
    if (playParticle) gunBehaviour->PlayUpgradeParticle();
}

void CharacterBehaviour::OnGunShooted() {
    if (graphics != nullptr) graphics->OnShot();
}

// Looks only at the model's direct children, so a holder nested deeper is not found. Without a
// model the result is null.
Engine::Transform* CharacterBehaviour::GunHolder() const {
    Engine::GameObject* model = Model();
    if (model == nullptr) return nullptr;
    for (Engine::Transform* child : model->GetTransform().Children()) {
        if (child->GetGameObject().Name() == CharacterGraphics::GunHolderName) return child;
    }
    return nullptr;
}

void CharacterBehaviour::ShowGun(bool visible) {
    if (Engine::Transform* holder = GunHolder()) holder->GetGameObject().SetActive(visible);
    // The gun is switched separately because it may not hang under the holder. One on the
    // character's own object is left alone, as switching that would hide the whole character.
    if (gunBehaviour != nullptr && &gunBehaviour->GetGameObject() != &GetGameObject()) {
        gunBehaviour->GetGameObject().SetActive(visible);
    }
}

void CharacterBehaviour::PlaceGun() {
    Engine::Transform* holder = GunHolder();
    Engine::GameObject* gunObject = gunBehaviour != nullptr ? &gunBehaviour->GetGameObject() : nullptr;
    if (holder != nullptr) {
        // The model's stand-in gun shows only while no real one is held.
        for (Engine::Transform* child : holder->Children()) {
            if (&child->GetGameObject() != gunObject) child->GetGameObject().SetActive(gunObject == nullptr);
        }
    }
    // Nothing to place without a gun, and a gun on the character's own object cannot be parented
    // beneath itself.
    if (gunObject == nullptr || gunObject == &GetGameObject()) return;
    // With graphics the gun places itself. The hand rig is brought up to date at once instead of
    // waiting for the next Update.
    if (graphics != nullptr) {
        gunBehaviour->InitialiseCharacter(*graphics);
        gunBehaviour->PlaceGun(*graphics);
        gunBehaviour->UpdateHandRig();
        return;
    }
    // No model to hold it: the gun sits at the character's origin.
    gunObject->GetTransform().SetParent(holder != nullptr ? holder : &GetTransform(), false);
    gunObject->GetTransform().SetLocalPositionAndRotation(Vector3{0.0f}, M::Identity());
}

// Detector and ring change together, so the circle on the ground matches the distance at which
// enemies are picked up.
void CharacterBehaviour::SetRange(float radius) {
    if (enemyDetector != nullptr) enemyDetector->SetRadius(radius);
    if (aimRingBehavior != nullptr) aimRingBehavior->SetRadius(radius);
}

// ------------------------------------------------------------------------------ level flow

void CharacterBehaviour::SetPosition(Vector3 position) {
    // Lies straight ahead for the identity rotation set below, so a later turn does not start from
    // the look point of the previous place.
    if (Engine::GameObject* target = playerTarget.Get()) target->GetTransform().SetPosition(position + M::Forward * SpawnLookDistance);
    GetTransform().SetPositionAndRotation(position, M::Identity());
    // Only an enabled agent that stands on the mesh is warped; before that, moving the transform
    // is enough.
    if (agent != nullptr && agent->IsActiveAndEnabled() && agent->IsOnNavMesh()) agent->Warp(position);
}

// Undoes what Die did to the bar, capsule, gun and ragdoll, but does not start the character:
// detection stays off and `isActive` is unchanged until Activate. With `resetHealth` false the
// health stays as it was.
void CharacterBehaviour::Reload(bool resetHealth) {
    if (resetHealth) currentHealth = MaxHealth();
    IsDead = false;
    if (healthbarBehaviour != nullptr) {
        healthbarBehaviour->EnableBar();
        healthbarBehaviour->RedrawHealth();
    }
    if (enemyDetector != nullptr) {
        enemyDetector->Reload();
        enemyDetector->SetDetecting(false);
    }
    closestEnemy.Reset();
    if (ragdoll != nullptr) ragdoll->DisableRagdoll();
    if (graphics != nullptr) graphics->Reload();
    if (auto* capsule = GetGameObject().GetComponent<Engine::CapsuleCollider>()) capsule->SetEnabled(true);
    ShowGun(true);
    if (gunBehaviour != nullptr) gunBehaviour->Reload();
    GetGameObject().SetActive(true);
}

// Only the factor changes here; `currentHealth` keeps its value and the bar is told to catch up.
void CharacterBehaviour::SetHealthBeiLv(float factor) {
    healthBeiLv = factor;
    if (healthbarBehaviour != nullptr) healthbarBehaviour->OnHealthChanged();
}

void CharacterBehaviour::OnLevelLoaded() {
    if (gunBehaviour != nullptr) gunBehaviour->OnLevelLoaded();
}

// With `check` set, a second call on an active character does nothing; without it the steps below
// run again.
void CharacterBehaviour::Activate(bool check) {
    if (check && isActive) return;
    if (!isInitialised) {
        Engine::Log::Error("[Character] Activated before Initialise: initialising now");
        Initialise();
    }
    isActive = true;
    SetEnabled(true);
    if (enemyDetector != nullptr) enemyDetector->SetDetecting(true);
    if (aimRingBehavior != nullptr) aimRingBehavior->Show();
    if (graphics != nullptr) graphics->Activate();
    // The agent is not enabled in this method. That is left to OnNavMeshUpdated, since the level's
    // mesh may not be ready yet.
    LevelSystem::NavMeshController::InvokeOrSubscribe(*this, this);
}

void CharacterBehaviour::OnNavMeshUpdated() {
    if (agent == nullptr) return;
    // Switched on first and tested afterwards. Off the mesh it goes straight back off, and the
    // character then moves by its transform alone.
    agent->SetEnabled(true);
    if (agent->IsOnNavMesh()) {
        agent->SetStopped(false);
    } else {
        agent->SetEnabled(false);
    }
}

void CharacterBehaviour::ActivateAgent() { SetAgentActive(true); }

void CharacterBehaviour::DisableAgent() { SetAgentActive(false); }

// Unlike OnNavMeshUpdated, this does not test for the mesh, so the caller decides when the agent
// may run.
void CharacterBehaviour::SetAgentActive(bool on) {
    if (agent == nullptr) return;
    agent->SetEnabled(on);
    if (on) agent->SetStopped(false);
}

void CharacterBehaviour::ActivateMovement() {
    isMovementActive = true;
    if (aimRingBehavior != nullptr) aimRingBehavior->Show();
}

void CharacterBehaviour::Disable() {
    // Also returns early after Die, which has already cleared `isActive`.
    if (!isActive) return;
    isActive = false;
    SetEnabled(false);
    SetAgentActive(false);
    if (aimRingBehavior != nullptr) aimRingBehavior->Hide();
    HideTargetRing();
    if (graphics != nullptr) graphics->Disable();
    closestEnemy.Reset();
    // Otherwise the next activation would begin with the aiming settings although no enemy is
    // targeted.
    activeMovementSettings = &movementSettings;
    if (isMoving) {
        isMoving = false;
        speed = 0.0f;
        movementVelocity = Vector3{0.0f};
    }
}

// The distance is speed times time: at a MoveSpeed of 5, two seconds carry the character 10 units
// forward. It stays active during the walk, and Disable runs when the tween completes.
void CharacterBehaviour::MoveForwardAndDisable(float seconds) {
    SetAgentActive(false);
    exitTweenCase.Kill();
    const Vector3 to = GetTransform().Position() + M::Forward * activeMovementSettings->MoveSpeed * seconds;
    exitTweenCase = GetRuntime().Tweens().Position(GetTransform(), to, seconds).OnComplete([this] { Disable(); });
}

// ------------------------------------------------------------------------------ targets

void CharacterBehaviour::OnCloseEnemyChanged(IEnemyTarget* enemy) {
    // An inactive character ignores targets, the clearing call with null included, so callers must
    // clear the target before they clear `isActive`.
    if (!isActive) return;
    if (enemy == nullptr) {
        closestEnemy.Reset();
        activeMovementSettings = &movementSettings;
        HideTargetRing();
        Call(links.SetCameraTargetEnemy, nullptr);
        return;
    }
    // Only the first target resets the look point. When the target switches from one enemy to
    // another the point stays, and the turn carries on smoothly from the old enemy.
    if (!closestEnemy) {
        if (Engine::GameObject* target = playerTarget.Get()) {
            target->GetTransform().SetPosition(GetTransform().Position() + GetTransform().Forward() * FreshTargetLookDistance);
        }
    }
    // The reference needs the Engine::Object behind the interface to notice when the enemy is
    // destroyed. A target without one is refused and the previous target stays.
    const auto* owningObject = dynamic_cast<const Engine::Object*>(enemy);
    if (owningObject == nullptr) {
        Engine::Log::Error("[Character] A target that is not a component is ignored");
        return;
    }
    closestEnemy = Engine::Ref<IEnemyTarget>(enemy, *owningObject);
    activeMovementSettings = &movementAimingSettings;
    if (Engine::GameObject* ring = targetRing.Get()) {
        ring->SetActive(true);
        // Enemies can change faster than the pop ends, and two tweens would then write the same
        // scale.
        ringTweenCase.Kill();
        Engine::Transform& t = ring->GetTransform();
        t.SetParent(&enemy->TargetTransform(), false);
        t.SetLocalPositionAndRotation(Vector3{0.0f}, M::Identity());
        const float size = enemy->TargetRingSize();
        t.SetLocalScale(M::One * size * TargetRingPop);
        ringTweenCase = GetRuntime().Tweens().Scale(t, M::One * size, TargetRingPopSeconds).SetEase(Engine::Ease::Type::BackIn);
    }
    Call(links.SetCameraTargetEnemy, enemy);
    SetTargetActive();
}

void CharacterBehaviour::SetTargetActive() {
    Engine::GameObject* ring = targetRing.Get();
    if (ring == nullptr) return;
    // Reads the stored target, so OnCloseEnemyChanged calls this only after setting
    // `closestEnemy`. Without a target the ring takes the ordinary colour.
    const IEnemyTarget* target = closestEnemy.Get();
    const bool elite = target != nullptr && target->IsElite();
    if (auto* r = ring->GetComponent<Engine::MeshRenderer>()) {
        r->SetColor("_Color", elite ? targetRingSpecialColor : targetRingActiveColor);
    }
}

void CharacterBehaviour::SetTargetUnreachable() {
    if (Engine::GameObject* ring = targetRing.Get()) {
        if (auto* r = ring->GetComponent<Engine::MeshRenderer>()) r->SetColor("_Color", targetRingDisabledColor);
    }
}

void CharacterBehaviour::HideTargetRing() {
    Engine::GameObject* ring = targetRing.Get();
    if (ring == nullptr) return;
    ringTweenCase.Kill();
    // Detached so that the ring no longer follows the enemy and does not go with it when the enemy
    // is destroyed.
    ring->GetTransform().SetParent(nullptr, false);
    ring->GetTransform().SetPositionAndRotation(TargetRingParking, M::Identity());
    ring->SetActive(false);
}

void CharacterBehaviour::PlayWudiEffect() {
    if (graphics != nullptr) graphics->ShowWudi(true);
}

void CharacterBehaviour::CancelWudiEffect() {
    if (graphics != nullptr) graphics->ShowWudi(false);
}

void CharacterBehaviour::TryAddClosestEnemy(IEnemyTarget& enemy) {
    if (enemyDetector != nullptr) enemyDetector->TryAddClosestEnemy(enemy);
}

void CharacterBehaviour::ResetDetector() {
    if (enemyDetector == nullptr) return;
    // Kept for FixedUpdate, which puts the radius back on its next run. Until then the detector
    // works with radius 0.
    detectorRadiusToRestore = enemyDetector->DetectorRadius();
    enemyDetector->Reload();
    enemyDetector->SetRadius(0.0f);
}

// ------------------------------------------------------------------------------ health

Engine::Transform* CharacterBehaviour::PlayerTarget() const {
    Engine::GameObject* target = playerTarget.Get();
    return target != nullptr ? &target->GetTransform() : nullptr;
}

Engine::GameObject* CharacterBehaviour::TargetRing() const { return targetRing.Get(); }

// Health is a sum of float steps, so an exact comparison could fail by a rounding error.
bool CharacterBehaviour::FullHealth() const { return std::fabs(currentHealth - MaxHealth()) < FullHealthTolerance; }

void CharacterBehaviour::TakeDamage(float damage) {
    // A character at 0 health takes no more hits, so the death below does not run a second time
    // for the same life.
    if (currentHealth <= 0.0f) return;
    if (Ask(links.IsInvincible)) return;

    // 25 damage on 10 health gives 0, not -15.
    currentHealth = std::clamp(currentHealth - damage, 0.0f, MaxHealth());
    if (healthbarBehaviour != nullptr) healthbarBehaviour->OnHealthChanged();
    Call(links.ShakeCamera, 0.04f, 0.04f, 0.3f, 1.4f);

    if (currentHealth <= 0.0f) {
        if (LevelSystem::LevelController::IsWuJinLevel() && Ask(links.IsWuJinFirstDeathPending)) {
            // The endless mode's first death: the run pauses on the revive offer, the character stays up.
            OnCloseEnemyChanged(nullptr);
            if (enemyDetector != nullptr) enemyDetector->SetDetecting(false);
            // `IsDead` stays false and the health stays 0, so further hits are ignored until
            // ReceiveWuJin refills it or OnRealDeath ends the run.
            Call(links.OnPlayerFirstDiedInWuJin);
        } else {
            Die(true);
        }
    }

    // The feedback also runs for the fatal hit. The text shows the full damage, not the health
    // lost: 25 damage on 10 health shows 25.
    HitFlash();
    Call(links.PlayHitSound);
    Call(links.Vibrate, false);
    Engine::Random& rng = GetRuntime().Rng();
    const Vector3 jitter{rng.Range(-HitTextSpreadX, HitTextSpreadX), 0.0f, rng.Range(-HitTextSpreadZ, HitTextSpreadZ)};
    Call(links.ShowHitText, damage, GetTransform().Position() + HitTextOffset + jitter);
}

void CharacterBehaviour::OnRealDeath() { Die(false); }

void CharacterBehaviour::Die(bool vibrate) {
    if (healthbarBehaviour != nullptr) healthbarBehaviour->DisableBar();
    // Must come before `isActive` is cleared: OnCloseEnemyChanged returns at once on an inactive
    // character, which would leave the ring on the enemy and the camera link without the news.
    OnCloseEnemyChanged(nullptr);
    isActive = false;
    SetEnabled(false);
    if (enemyDetector != nullptr) enemyDetector->SetDetecting(false);
    if (aimRingBehavior != nullptr) aimRingBehavior->Hide();
    SetAgentActive(false);

    if (graphics != nullptr) graphics->OnDeath();
    IsDead = true;
    // The notice waits in game time, so the fall can be seen first. The character owns the call,
    // which therefore ends with it.
    GetRuntime().Tweens().DelayedCall(DeathNoticeSeconds, [] { Call(links.OnPlayerDied); }, Engine::TimeBase::Game, this);

    // The parts fall loose; the standing capsule would hold them up.
    if (auto* capsule = GetGameObject().GetComponent<Engine::CapsuleCollider>()) capsule->SetEnabled(false);
    ShowGun(false);
    if (ragdoll != nullptr) ragdoll->EnableRagdoll();
    // Raised at once, while the OnPlayerDied link follows only after the delay above.
    OnDied.Raise();
    if (vibrate) Call(links.Vibrate, true);
}

// Continues the run after the first death in endless mode. TakeDamage left the character active
// and stopped only the detector, so no Activate is needed here.
void CharacterBehaviour::ReceiveWuJin() {
    currentHealth = MaxHealth();
    IsDead = false;
    if (healthbarBehaviour != nullptr) {
        healthbarBehaviour->EnableBar();
        healthbarBehaviour->RedrawHealth();
    }
    if (enemyDetector != nullptr) {
        enemyDetector->Reload();
        enemyDetector->SetDetecting(true);
    }
}

void CharacterBehaviour::Heal(float amount) {
    // At a maximum of 100, healing 30 from 90 gives 100. A dead character is not revived by this,
    // since `IsDead` is left alone.
    currentHealth = std::clamp(currentHealth + amount, 0.0f, MaxHealth());
    if (healthbarBehaviour != nullptr) healthbarBehaviour->OnHealthChanged();
    healingParticle.Play(GetRuntime(), GetTransform().Position());
}

void CharacterBehaviour::HitFlash() {
    if (graphics != nullptr) graphics->PlayHit();
    if (modelRenderers.empty()) return;
    // A hit during a flash starts again from full white, with one tween writing the colour.
    hitShineTweenCase.Kill();
    hitShine = Engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    auto apply = [this] {
        for (Engine::MeshRenderer* r : modelRenderers) r->SetColor(EmissionColor, hitShine);
    };
    // Shows white right away instead of waiting for the tween's first step.
    apply();
    hitShineTweenCase = GetRuntime()
                            .Tweens()
                            .ColorTo(hitShine, Engine::Color{0.0f, 0.0f, 0.0f, 1.0f}, HitFlashSeconds,
                                     [this, apply](const Engine::Color& c) {
                                         hitShine = c;
                                         apply();
                                     },
                                     this);
}

// ------------------------------------------------------------------------------ frame

void CharacterBehaviour::Update() {
    if (gunBehaviour != nullptr) gunBehaviour->UpdateHandRig();
    if (!isActive) return;
    const float dt = GetRuntime().GetTime().deltaTime;
    // Null when nothing is targeted and also when the enemy's object has gone, so the frame works
    // from this one reading.
    IEnemyTarget* target = closestEnemy.Get();
    if (target == nullptr && activeMovementSettings == &movementAimingSettings) {
        // The target's object went without a death notice: back to free movement.
        activeMovementSettings = &movementSettings;
        HideTargetRing();
    }
    const MovementSettings& settings = *activeMovementSettings;
    Engine::Transform& self = GetTransform();

    IControlBehavior* control = Control::CurrentControl();
    const Vector3 input = control != nullptr ? control->MovementInput() : Vector3{0.0f};
    // The threshold is compared with the squared length: an input of length 0.3 counts as 0.09.
    if (control != nullptr && control->IsMovementInputNonZero() && M::SqrMagnitude(input) > MovementInputThreshold) {
        if (!isMoving) {
            isMoving = true;
            speed = 0.0f;
            if (graphics != nullptr) graphics->OnMovingStarted();
        }
        speed = settings.MoveSpeed;
        if (Ask(links.IsSpeedBoosted)) speed *= speedBeiLv;
        movementVelocity = self.Forward() * speed;
        // Only the direction of the input matters from here on: a half-tilted stick runs as fast
        // as a fully tilted one.
        const Vector3 direction = glm::normalize(Vector3{input.x, 0.0f, input.z});
        self.SetPosition(self.Position() + direction * dt * speed);

        if (target != nullptr) {
            const Vector3 toEnemy = target->TargetTransform().Position() - self.Position();
            // The angle around the up axis, measured from +z towards +x: an enemy straight along
            // +x gives 90 degrees.
            const float angle = std::atan2(toEnemy.x, toEnemy.z);
            // Input turned into the frame that faces the enemy: x sideways, y forwards.
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            // With the enemy along +x, c is 0 and s is 1. Input (1, 0, 0) becomes (0, 1), a run
            // towards the enemy, and input (0, 0, 1) becomes (-1, 0), a pure sidestep.
            strafeInput = Engine::Vector2{input.x * c - input.z * s, input.x * s + input.z * c};
        } else {
            // Without a target the body turns into its path, so the animation is a plain forward
            // run.
            strafeInput = Engine::Vector2{0.0f, 1.0f};
            const Engine::Quaternion look = M::LookRotation(direction);
            // Closes part of the remaining turn each frame: 0.02 s at a RotationSpeed of 10 gives
            // a fifth. The clamp keeps a long frame from turning past the goal.
            self.SetRotation(M::Nlerp(self.Rotation(), look, M::Clamp01(dt * settings.RotationSpeed)));
        }
        if (graphics != nullptr) {
            // A boosted speed of 7.5 over a MoveSpeed of 5 would be 1.5 and is cut to 1, so a
            // boost does not push the animation multiplier beyond its range. The test avoids
            // dividing by a zero speed.
            const float percent = settings.MoveSpeed > 0.0f ? M::Clamp01(speed / settings.MoveSpeed) : 0.0f;
            graphics->OnMoving(settings.AnimationMultiplier.Lerp(percent), strafeInput);
        }
    } else if (isMoving) {
        isMoving = false;
        movementVelocity = Vector3{0.0f};
        if (graphics != nullptr) graphics->OnMovingStoped();
        speed = 0.0f;
    }

    if (target != nullptr) {
        if (Engine::GameObject* targetObject = playerTarget.Get()) {
            Engine::Transform& look = targetObject->GetTransform();
            const Vector3 enemy = target->TargetTransform().Position();
            // Taken at the character's own height, so it does not tilt towards an enemy that
            // stands higher or lower.
            const Vector3 goal{enemy.x, self.Position().y, enemy.z};
            // The look point glides to the enemy and the body looks straight at the point, so this
            // step alone sets how fast the character turns while aiming.
            look.SetPosition(M::Lerp(look.Position(), goal, M::Clamp01(dt * settings.RotationSpeed)));
            const Vector3 point{look.Position().x, self.Position().y, look.Position().z};
            // A point on top of the character gives no direction to look in, so the old facing
            // stays.
            if (M::SqrDistance(point, self.Position()) > M::Epsilon) self.LookAt(point);
        }
    }

    if (Engine::GameObject* ring = targetRing.Get(); ring != nullptr && ring->ActiveSelf()) {
        // The ring is a child of the enemy and would turn with it; its world rotation is reset
        // each frame.
        ring->GetTransform().SetRotation(M::Identity());
    }
    // The bar and the aim ring come after the movement, so they use this frame's position.
    if (healthbarBehaviour != nullptr) healthbarBehaviour->FollowUpdate();
    if (aimRingBehavior != nullptr) aimRingBehavior->UpdatePosition();
}

void CharacterBehaviour::FixedUpdate() {
    // A negative value means there is nothing to restore, so the radius is written once per
    // ResetDetector.
    if (detectorRadiusToRestore >= 0.0f && enemyDetector != nullptr) {
        enemyDetector->SetRadius(detectorRadiusToRestore);
        detectorRadiusToRestore = -1.0f;
    }
    // The gun runs its own aim test against the target and fires when it passes; without a
    // target it still hears about it (a charging gun lets its charge go).
    if (gunBehaviour != nullptr) gunBehaviour->GunUpdate();
}

void CharacterBehaviour::Unload() {
    Engine::Runtime& runtime = GetRuntime();
    if (Engine::GameObject* target = playerTarget.Get()) runtime.Destroy(*target);
    if (Engine::GameObject* ring = targetRing.Get()) runtime.Destroy(*ring);
    if (aimRingBehavior != nullptr) runtime.Destroy(aimRingBehavior->GetGameObject());
    if (healthbarBehaviour != nullptr) healthbarBehaviour->Destroy();
    // These are plain pointers, so they are cleared by hand; the null tests elsewhere then skip
    // the removed objects.
    aimRingBehavior = nullptr;
    healthbarBehaviour = nullptr;
}

// The tweens write to this object and its parts, and the exit tween calls Disable on it, so they
// must not outlive it.
void CharacterBehaviour::OnDestroy() {
    hitShineTweenCase.Kill();
    ringTweenCase.Kill();
    exitTweenCase.Kill();
    modelTweenCase.Kill();
    gunTweenCase.Kill();
    // A newer character may already have taken over in Initialise, and its entry must stay.
    if (instance == this) instance = nullptr;
}

}  // namespace Kelvarin::Strandfire
