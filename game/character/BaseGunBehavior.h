#pragma once
// The gun in the character's hands, the common base of the five guns (minigun, shotgun, Tesla
// gun, lava launcher and its Pro variant). The character calls GunUpdate every physics step; the
// gun runs its own aim test against the character's target, fires bullets from its pool and
// reports back (OnGunShooted, the target ring's colour).
//
// A gun is an object template whose root carries one concrete gun behaviour. Initialise runs on
// every SetGun, also when the template did not change (an upgrade, a re-selection): it takes the
// current stage of the weapon's upgrade track (bullet pool named after the stage's bullet
// template, cool-down, bullet speeds) and recalculates the damage range, which is the total of
// every unlocked weapon. Buffs change the damage and the cool-down until the next
// RecalculateDamage, which goes back to the stage's fire rate and the unboosted damage.
//
// Cool-downs compare against LevelTime(): game seconds as the physics step sees them, so a time
// scale of 0 stops them and no timer runs per gun.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "engine/time/TweenCase.h"
#include "game/character/WeaponUpgrade.h"
#include "game/core/DuoFloat.h"
#include "game/core/DuoInt.h"

#include <string>
#include <string_view>

namespace Engine {
class GameObject;
class ObjectPool;
class Transform;
}  // namespace Engine

namespace Kelvarin::Strandfire {

class CharacterBehaviour;
class CharacterGraphics;
class IEnemyTarget;
class PlayerBulletBehavior;
class WeaponData;

class BaseGunBehavior : public Engine::Behaviour {
public:
    // Which of the model's holders the gun sits in.
    enum class HolderKind { Minigun, Shotgun, Rocket, Tesla };

    // --- designer data
    // Clip the character plays on its shooting layer for each shot.
    std::string characterShootAnimation;
    // Grip points on the gun (the model's hands follow them).
    Engine::Ref<Engine::Transform> leftHandHolder;
    Engine::Ref<Engine::Transform> rightHandHolder;
    // The muzzle; the gun's own transform without one.
    Engine::Ref<Engine::Transform> shootPoint;
    Engine::Vector3 upgradeParticleOffset{0.0f};
    float upgradeParticleSize = 1.0f;
    // Layers the aim ray sees (enemies and what blocks the line of fire).
    Engine::LayerMask targetLayers;
    // Particle burst played at the muzzle on a shot (the Tesla gun: its charge effect).
    std::string shootParticle;

    static constexpr const char* UpgradeParticleName = "Gun Upgrade";
    static constexpr const char* EnemyLayerName = "Enemy";
    static constexpr float AimRayLength = 300.0f;
    // The target must be less than this far off the gun's facing (degrees).
    static constexpr float MaxAimAngle = 40.0f;
    static constexpr int InitialPoolSize = 5;
    static constexpr float BounceScale = 0.6f;
    static constexpr float BounceSeconds = 0.4f;

    // --- virtual slots, in order
    // Stores the character and weapon, takes the weapon track's current stage, makes the bullet
    // pool and recalculates the damage. `weapon` must outlive the gun (designer data).
    virtual void Initialise(CharacterBehaviour& character, const WeaponData& weapon);
    virtual void OnLevelLoaded();
    // Every physics step: the firing step (aim gate, cool-down, shot).
    virtual void GunUpdate() = 0;
    // Room (re)start: every bullet back to the pool.
    virtual void Reload();
    // The gun is about to be destroyed: its pool goes.
    virtual void OnGunUnloaded();
    // Parents the gun to its holder on the model (zero pose, unit scale).
    virtual void PlaceGun(CharacterGraphics& graphics);
    virtual void SetFireRateBeiLv(float beiLv);
    virtual void RecalculateDamage();
    virtual void PlayBounceAnimation();

    // --- the rest
    [[nodiscard]] const DuoInt& Damage() const { return damage; }
    [[nodiscard]] const DuoInt& InitDamage() const { return initDamage; }
    // Takes the model's hand targets and extra rotations, hands it the shoot clip.
    void InitialiseCharacter(CharacterGraphics& graphics);
    // Every frame: the hand targets go to the grips.
    void UpdateHandRig();
    [[nodiscard]] const std::string& GetShootAnimationClip() const { return characterShootAnimation; }
    void SetDamage(DuoInt value) { damage = value; }
    void SetDamage(int minDamage, int maxDamage) { damage = {minDamage, maxDamage}; }
    void PlayUpgradeParticle();

    // Knock-back strength for the enemies this gun hits.
    [[nodiscard]] float HouZuoLi() const { return houZuoLi; }
    [[nodiscard]] float FireRateBeiLv() const { return fireRateBeiLv; }
    // Seconds between shots (the Tesla gun charges instead, see ChargeDuration there).
    [[nodiscard]] float AttackDelay() const { return attackDelay; }
    [[nodiscard]] const DuoFloat& BulletSpeed() const { return bulletSpeed; }
    [[nodiscard]] float NextShootTime() const { return nextShootTime; }
    // Null when the stage names no bullet template (the gun cannot fire).
    [[nodiscard]] Engine::ObjectPool* BulletPool() const { return bulletPool; }
    [[nodiscard]] const Upgrades::BaseWeaponUpgradeStage* CurrentStage() const { return stage; }
    [[nodiscard]] CharacterBehaviour* Character() const { return characterBehaviour; }
    [[nodiscard]] const WeaponData* Data() const { return data; }
    [[nodiscard]] virtual HolderKind Holder() const = 0;
    // The guns' clock (see the top of this file).
    [[nodiscard]] float LevelTime() const;
    [[nodiscard]] Engine::Transform& Muzzle() const;
    // The shot shake of the gameplay camera (shots and lava explosions).
    static void ShakeCamera();

protected:
    enum class AimResult {
        NoShot,       // the target is too far off the facing: wait, leave the ring as it is
        Unreachable,  // something else is in the line of fire (or nothing at all)
        Clear,
    };
    struct AimRay {
        // The ray starts this far behind the muzzle (along the aim); below 0 it starts at the
        // gun's own position instead.
        float backOffset = -1.0f;
        // When the first ray hits nothing, try once more from the muzzle.
        bool retryFromMuzzle = false;
        // Compare against the forward axis flattened to the ground plane.
        bool flatForward = false;
    };
    // The aim test: the ray towards the target at muzzle height must first hit the enemy layer,
    // and the aim must be within MaxAimAngle of the facing.
    [[nodiscard]] AimResult Aim(const IEnemyTarget& target, AimRay ray) const;
    // Aim point minus muzzle: the target's position at muzzle height.
    [[nodiscard]] Engine::Vector3 AimDirection(const IEnemyTarget& target) const;

    // A bullet from the pool placed at the pose and activated; null without a pool (or when the
    // template carries no bullet behaviour, logged once).
    PlayerBulletBehavior* SpawnBullet(Engine::Vector3 position, Engine::Quaternion rotation);
    // Kicks `target` back to local z = `backZ` over `outSeconds`, then to z = 0 over `returnSeconds`.
    void PlayRecoil(Engine::Transform& target, float backZ, float outSeconds, float returnSeconds);
    void KillRecoil();
    void PlayShootParticle();
    // Plays a clip of the sound set by name, resolving it once into `cache`.
    void PlaySound(Engine::SoundId& cache, std::string_view name, float volume) const;
    // The character's damage factor for single-target bullets (1 without a character).
    [[nodiscard]] float BulletDamageMultiplier() const;
    // The cool-down from the stage's fire rate and the attack-speed factor.
    void UpdateAttackDelay();

    void Awake() override;
    void OnDestroy() override;

    CharacterBehaviour* characterBehaviour = nullptr;
    const WeaponData* data = nullptr;
    Upgrades::BaseWeaponUpgrade* upgrade = nullptr;
    const Upgrades::BaseWeaponUpgradeStage* stage = nullptr;
    DuoInt damage;
    DuoInt initDamage;
    float fireRateBeiLv = 1.0f;
    float houZuoLi = 0.0f;
    float attackDelay = 1.0f;
    DuoFloat bulletSpeed;
    float nextShootTime = 0.0f;
    Engine::ObjectPool* bulletPool = nullptr;  // owned by the runtime's PoolManager
    std::string bulletTemplate;                // the pool's name
    int enemyLayer = -1;
    Engine::Ref<Engine::Transform> leftHandRigController;
    Engine::Ref<Engine::Transform> rightHandRigController;
    Engine::Vector3 leftHandExtraRotation{0.0f};
    Engine::Vector3 rightHandExtraRotation{0.0f};

private:
    void MakeBulletPool();
    void DropBulletPool();

    Engine::TweenCase shootTweenCase;
    Engine::TweenCase shootReturnTweenCase;
    Engine::TweenCase bounceTweenCase;
    int shootParticleId = -1;
    bool reportedBadBullet = false;
};

}  // namespace Kelvarin::Strandfire
