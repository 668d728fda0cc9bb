/*
 * Implements the shared half of a gun: loading its stats and bullet pool, sitting on the character
 * model, and the helpers a concrete gun fires with. Initialise looks up the weapon's upgrade stage
 * first, because the pool, bullet speed, knock-back and cool-down are all read from it. Firing is
 * left to the derived class, which can test a target with Aim, take a bullet with SpawnBullet and
 * add recoil, particles, sound and shake. The recoil and bounce tweens move live transforms, so
 * they are killed before being restarted and when the gun is destroyed. The pool belongs to the
 * PoolManager and is found there by the bullet template's name.
 */
#include "game/character/BaseGunBehavior.h"

#include "engine/animation/TwoBoneIKConstraint.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/pool/PoolManager.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/time/Ease.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/CharacterGraphics.h"
#include "game/character/EnemyDetector.h"
#include "game/character/IEnemyTarget.h"
#include "game/character/PlayerBulletBehavior.h"
#include "game/character/UpgradesController.h"
#include "game/character/WeaponData.h"
#include "game/character/WeaponsController.h"
#include "game/core/NamedParticle.h"

namespace Kelvarin::Strandfire {

using Engine::Vector3;
namespace M = Engine::Math;

namespace {
// The shot shake of every gun that shakes: fade-in, fade-out, duration, gain.
constexpr float ShakeFadeIn = 0.04f;
constexpr float ShakeFadeOut = 0.04f;
constexpr float ShakeSeconds = 0.3f;
constexpr float ShakeGain = 0.8f;
}  // namespace

// The layer is looked up once here because Aim compares it with the collider of each ray hit.
void BaseGunBehavior::Awake() { enemyLayer = Engine::LayerMask::NameToLayer(EnemyLayerName); }

// Stops the tweens that still hold transforms of this gun. The bullet pool is not dropped here;
// OnGunUnloaded does that, and a pool still registered under the same name is picked up again by
// MakeBulletPool.
void BaseGunBehavior::OnDestroy() {
    KillRecoil();
    bounceTweenCase.Kill();
}

// Inside a physics step this reads the fixed clock, elsewhere the frame clock, so a caller outside
// the step can get a slightly different time.
float BaseGunBehavior::LevelTime() const {
    const Engine::TimeState& t = GetRuntime().GetTime();
    return t.inFixedStep ? t.fixedTime : t.time;
}

Engine::Transform& BaseGunBehavior::Muzzle() const {
    Engine::Transform* muzzle = shootPoint.Get();
    return muzzle != nullptr ? *muzzle : GetTransform();
}

// ------------------------------------------------------------------------------ set-up

void BaseGunBehavior::Initialise(CharacterBehaviour& character, const WeaponData& weapon) {
    characterBehaviour = &character;
    data = &weapon;
    upgrade = Upgrades::UpgradesController::GetUpgrade<Upgrades::BaseWeaponUpgrade>(weapon.upgradeType);
    stage = upgrade != nullptr ? upgrade->GetCurrentStage() : nullptr;
    // Must follow the stage lookup: the pool takes its template name from the stage, and the
    // damage step takes the bullet speed, knock-back and fire rate from it.
    MakeBulletPool();
    RecalculateDamage();
}

void BaseGunBehavior::MakeBulletPool() {
    const std::string wanted = stage != nullptr ? stage->bulletTemplate : std::string();
    // The same bullet again keeps the pool (and the bullets in flight); another one replaces it.
    if (bulletPool != nullptr && wanted == bulletTemplate) return;
    // The old pool goes before the new template is checked, so after a missing template the gun
    // holds no pool and an empty name, and the next Initialise tries again.
    DropBulletPool();
    if (wanted.empty()) return;  // a stage without bullets: the gun cannot fire

    Engine::ContentLibrary* content = Engine::ContentLibrary::TryCurrent();
    if (content == nullptr || !content->Templates().Has(wanted)) {
        Engine::Log::ErrorF("[Gun] No bullet template '{}' for {}: the gun cannot fire", wanted,
                            data != nullptr ? data->name : GetGameObject().Name());
        return;
    }
    Engine::PoolManager& pools = Engine::PoolManager::Of(GetRuntime());
    if (pools.HasPool(wanted)) {
        // Left behind by a gun that was not unloaded: reuse it rather than fail.
        bulletPool = pools.GetPoolByName(wanted);
    } else {
        // The factory can run long after this call, when the pool grows. It therefore captures the
        // runtime pointer and its own copy of the name, not locals by reference or the gun itself.
        Engine::Runtime* runtime = &GetRuntime();
        Engine::ObjectPool::Settings settings;
        settings.name = wanted;
        settings.initialSize = InitialPoolSize;
        settings.autoSizeIncrement = true;
        settings.templates.push_back({[content, runtime, wanted]() -> Engine::GameObject& {
                                          if (Engine::GameObject* made = content->Templates().Instantiate(
                                                  *runtime, wanted, nullptr, nullptr)) {
                                              return *made;
                                          }
                                          // Logged by the content library; an empty object keeps the pool whole.
                                          return runtime->CreateObject(wanted);
                                      },
                                      1});
        bulletPool = &pools.AddPool(std::move(settings));
    }
    // Recorded only once a pool exists; the early return above compares against this name to keep
    // the pool on a re-selection.
    bulletTemplate = wanted;
}

void BaseGunBehavior::DropBulletPool() {
    if (bulletPool != nullptr) Engine::PoolManager::Of(GetRuntime()).DestroyPool(*bulletPool);
    bulletPool = nullptr;
    bulletTemplate.clear();
}

void BaseGunBehavior::OnLevelLoaded() { RecalculateDamage(); }

// SetDamage changes only damage, so initDamage keeps the unboosted total for comparison. Without a
// stage the damage is still refreshed, while speed, knock-back and delay keep their earlier
// values.
void BaseGunBehavior::RecalculateDamage() {
    damage = WeaponsController::GetTotalDamage();
    initDamage = damage;
    // A recalculation starts from the stage's own numbers: an attack-speed buff is pushed again
    // by whoever grants it.
    fireRateBeiLv = 1.0f;
    if (stage == nullptr) return;
    bulletSpeed = stage->bulletSpeed;
    houZuoLi = stage->houZuoLi;
    UpdateAttackDelay();
}

void BaseGunBehavior::UpdateAttackDelay() {
    if (stage == nullptr) return;
    const float rate = stage->fireRate * fireRateBeiLv;
    // A rate of 4 shots per second with a factor of 1.5 gives 6, so about 0.167 seconds between
    // shots. A zero or negative rate falls back to one second, which avoids dividing by zero.
    attackDelay = rate > 0.0f ? 1.0f / rate : 1.0f;
}

// The factor replaces the previous one and does not stack: setting 2 twice still doubles the rate.
// nextShootTime is left alone, so a wait already stored there is not shortened.
void BaseGunBehavior::SetFireRateBeiLv(float beiLv) {
    fireRateBeiLv = beiLv;
    UpdateAttackDelay();
}

void BaseGunBehavior::Reload() {
    if (bulletPool != nullptr) bulletPool->ReturnToPoolEverything();
}

void BaseGunBehavior::OnGunUnloaded() {
    KillRecoil();
    DropBulletPool();
}

// ------------------------------------------------------------------------------ the model

void BaseGunBehavior::InitialiseCharacter(CharacterGraphics& graphics) {
    // The hands go where the model's arm rigs reach for (a model without rigs: its hand targets).
    const Engine::TwoBoneIKConstraint* leftRig = graphics.LeftHandRig();
    const Engine::TwoBoneIKConstraint* rightRig = graphics.RightHandRig();
    leftHandRigController = leftRig != nullptr ? leftRig->Target : graphics.leftHandController;
    rightHandRigController = rightRig != nullptr ? rightRig->Target : graphics.rightHandController;
    leftHandExtraRotation = graphics.leftHandExtraRotation;
    rightHandExtraRotation = graphics.rightHandExtraRotation;
    graphics.SetShootAnimation(characterShootAnimation);
}

void BaseGunBehavior::PlaceGun(CharacterGraphics& graphics) {
    Engine::Ref<Engine::Transform>* holders[] = {&graphics.minigunHolderTransform, &graphics.shootGunHolderTransform,
                                                 &graphics.rocketHolderTransform, &graphics.teslaHolderTransform};
    // The enum value is the array index, so the holders above must stay in the order of
    // HolderKind: minigun, shotgun, rocket, Tesla. An unset holder falls back to a child found by
    // name, then to the model's root.
    Engine::Transform* holder = holders[static_cast<int>(Holder())]->Get();
    if (holder == nullptr) holder = graphics.GetTransform().Find(CharacterGraphics::GunHolderName);
    if (holder == nullptr) holder = &graphics.GetTransform();
    Engine::Transform& self = GetTransform();
    self.SetParent(holder, false);
    self.SetLocalPositionAndRotation(Vector3{0.0f}, M::Identity());
    self.SetLocalScale(M::One);
}

void BaseGunBehavior::UpdateHandRig() {
    const auto follow = [](Engine::Transform* controller, const Engine::Transform* grip, Vector3 extra) {
        if (controller == nullptr || grip == nullptr) return;
        // The extra rotation is added to the grip's Euler angles axis by axis, not applied as a
        // second rotation, so its values only suit this way of combining them.
        controller->SetPositionAndRotation(grip->Position(), M::Euler(grip->EulerAngles() + extra));
    };
    follow(leftHandRigController.Get(), leftHandHolder.Get(), leftHandExtraRotation);
    follow(rightHandRigController.Get(), rightHandHolder.Get(), rightHandExtraRotation);
}

void BaseGunBehavior::PlayBounceAnimation() {
    // A bounce still running would fight the new one over the scale. Each call restarts from 0.6
    // and eases to 1, with BackOut overshooting slightly before it settles.
    bounceTweenCase.Kill();
    GetTransform().SetLocalScale(M::One * BounceScale);
    bounceTweenCase = GetRuntime().Tweens().Scale(GetTransform(), 1.0f, BounceSeconds).SetEase(Engine::Ease::Type::BackOut);
}

void BaseGunBehavior::PlayUpgradeParticle() {
    // Facing the camera, turned half round about its up so the burst opens towards the viewer.
    Engine::Quaternion facing = M::Identity();
    if (const Engine::Camera* camera = Engine::Camera::Main()) {
        const Engine::Transform& view = camera->GetTransform();
        // The half turn multiplies from the left because the camera's up is a world-space axis.
        facing = M::AngleAxis(180.0f, view.Up()) * view.Rotation();
    }
    NamedParticle particle(UpgradeParticleName);
    particle.Play(GetRuntime(), GetTransform().Position() + upgradeParticleOffset, upgradeParticleSize, facing);
}

// ------------------------------------------------------------------------------ firing helpers

Vector3 BaseGunBehavior::AimDirection(const IEnemyTarget& target) const {
    const Vector3 muzzle = Muzzle().Position();
    const Vector3 enemy = target.TargetTransform().Position();
    // Height is cancelled and the length is kept: a muzzle at (1, 1.2, 2) and an enemy at (4, 0,
    // 6) give (3, 0, 4), which is 5 long. Aim normalises it where it needs a unit vector.
    return Vector3{enemy.x, muzzle.y, enemy.z} - muzzle;
}

BaseGunBehavior::AimResult BaseGunBehavior::Aim(const IEnemyTarget& target, AimRay ray) const {
    const Vector3 muzzle = Muzzle().Position();
    const Vector3 direction = AimDirection(target);
    const Vector3 unit = M::Normalized(direction);
    // With a back offset of 1.5 and a unit aim of (0.6, 0, 0.8), the ray starts (0.9, 0, 1.2)
    // behind the muzzle. An offset of 0 starts at the muzzle itself.
    const Vector3 origin = ray.backOffset >= 0.0f ? muzzle - unit * ray.backOffset : GetTransform().Position();
    std::optional<Engine::RaycastHit> hit = Engine::Physics::Raycast(origin, direction, AimRayLength, targetLayers);
    // Only a complete miss is retried; a first ray stopped by an obstacle stands, so the retry
    // cannot shoot past cover.
    if (!hit && ray.retryFromMuzzle) hit = Engine::Physics::Raycast(muzzle, direction, AimRayLength, targetLayers);
    // Checked before the angle, so a blocked target reports Unreachable even when the gun is also
    // facing away from it.
    if (!hit || hit->collider == nullptr || hit->collider->GetGameObject().Layer() != enemyLayer) {
        return AimResult::Unreachable;
    }
    Vector3 forward = GetTransform().Forward();
    if (ray.flatForward) forward.y = 0.0f;
    // Angle() reads 0 for a degenerate vector, so a target right at the muzzle passes.
    if (M::Angle(direction, forward) >= MaxAimAngle) return AimResult::NoShot;
    return AimResult::Clear;
}

PlayerBulletBehavior* BaseGunBehavior::SpawnBullet(Vector3 position, Engine::Quaternion rotation) {
    if (bulletPool == nullptr) return nullptr;
    Engine::GameObject* object = bulletPool->GetPooledObject(false);
    if (object == nullptr) return nullptr;
    auto* bullet = object->GetComponent<PlayerBulletBehavior>();
    if (bullet == nullptr) {
        if (!reportedBadBullet) {
            reportedBadBullet = true;
            Engine::Log::ErrorF("[Gun] The bullet template '{}' has no bullet behaviour", bulletTemplate);
        }
        return nullptr;
    }
    // The pose is set before activation, so whatever runs when the bullet is enabled already sees
    // it in place.
    object->GetTransform().SetPositionAndRotation(position, rotation);
    object->SetActive(true);
    return bullet;
}

// The x and y come from the current pose, but z returns to 0 and not to where it was, so a shot
// during an earlier recoil cannot make the part drift. The target must therefore rest at local z =
// 0. With backZ -0.2, 0.05 seconds out and 0.1 back, it reaches -0.2 at 0.05 and 0 at 0.15.
void BaseGunBehavior::PlayRecoil(Engine::Transform& target, float backZ, float outSeconds, float returnSeconds) {
    KillRecoil();
    const Vector3 rest = target.LocalPosition();
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    shootTweenCase = tweens.LocalPosition(target, Vector3{rest.x, rest.y, backZ}, outSeconds);
    // The way back starts where the kick ended (its start is read when its delay is over).
    shootReturnTweenCase = tweens.LocalPosition(target, Vector3{rest.x, rest.y, 0.0f}, returnSeconds).SetDelay(outSeconds);
}

void BaseGunBehavior::KillRecoil() {
    shootTweenCase.Kill();
    shootReturnTweenCase.Kill();
}

void BaseGunBehavior::PlayShootParticle() {
    if (shootParticle.empty()) return;
    // A negative id means not resolved yet. If the lookup fails, this shot plays by name below and
    // the next one looks the id up again.
    if (shootParticleId < 0) shootParticleId = Engine::RenderWorld::Of(GetRuntime()).Particles().Library().IdOf(shootParticle);
    Engine::ParticleSystem& particles = Engine::RenderWorld::Of(GetRuntime()).Particles();
    const Engine::Transform& muzzle = Muzzle();
    // The burst's up is the muzzle's forward.
    const Engine::Quaternion along = muzzle.Rotation() * M::Euler(90.0f, 0.0f, 0.0f);
    if (shootParticleId >= 0) {
        particles.Play(shootParticleId, muzzle.Position(), 1.0f, along);
    } else {
        particles.Play(shootParticle, muzzle.Position(), 1.0f, along);
    }
}

void BaseGunBehavior::PlaySound(Engine::SoundId& cache, std::string_view name, float volume) const {
    Engine::AudioSystem& audio = Engine::AudioSystem::Get(GetRuntime());
    // The caller owns the cache, usually one per clip, since a valid id is reused without looking
    // at the name again.
    if (!cache.IsValid()) cache = audio.Find(name);
    audio.Play(cache, volume, 1.0f);
}

void BaseGunBehavior::ShakeCamera() {
    // The shake goes through a link that may be unset, in which case the shot simply does not
    // shake.
    if (const auto& shake = CharacterBehaviour::Links().ShakeCamera) shake(ShakeFadeIn, ShakeFadeOut, ShakeSeconds, ShakeGain);
}

float BaseGunBehavior::BulletDamageMultiplier() const {
    return characterBehaviour != nullptr ? characterBehaviour->BulletDamageMultiplier() : 1.0f;
}

}  // namespace Kelvarin::Strandfire
