/*
 * Runs the Tesla gun as a small state machine driven by GunUpdate: idle, charging, charged, shot,
 * and back to idle. The two flags isCharging and isCharged hold the state, and fullChargeTime
 * holds the level time at which charging ends. CancelCharge is the one way back to idle, shared by
 * a lost target, a reload and the shot itself.
 */
#include "game/character/TeslaGunBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/IEnemyTarget.h"
#include "game/character/TeslaBulletBehavior.h"

namespace Kelvarin::Strandfire {

void TeslaGunBehavior::Awake() {
    BaseGunBehavior::Awake();
    if (Engine::GameObject* loop = lightningLoopParticle.Get()) loop->SetActive(false);
}

// Resets the pace to 0.3 s, so an attack-speed factor has to be set again through SetFireRateBeiLv
// after this call.
void TeslaGunBehavior::RecalculateDamage() {
    BaseGunBehavior::RecalculateDamage();
    // The charge is the Tesla gun's pace; the recalculation dropped the attack-speed factor.
    chargeDuration = BaseChargeSeconds;
}

void TeslaGunBehavior::SetFireRateBeiLv(float beiLv) {
    BaseGunBehavior::SetFireRateBeiLv(beiLv);
    // A factor of 2 gives 0.15 s; zero or a negative factor falls back to 0.3 s instead of
    // dividing. A charge under way keeps its end time, so the new duration counts from the next
    // one.
    chargeDuration = beiLv > 0.0f ? BaseChargeSeconds / beiLv : BaseChargeSeconds;
}

void TeslaGunBehavior::Reload() {
    BaseGunBehavior::Reload();
    CancelCharge();
}

void TeslaGunBehavior::CancelCharge() {
    isCharging = false;
    isCharged = false;
    isChargeParticleActivated = false;
    if (Engine::GameObject* loop = lightningLoopParticle.Get()) loop->SetActive(false);
}

bool TeslaGunBehavior::IsTargetVisible(const IEnemyTarget& target) const {
    return Aim(target, {.backOffset = RayBackOffset, .retryFromMuzzle = true, .flatForward = false}) == AimResult::Clear;
}

void TeslaGunBehavior::GunUpdate() {
    IEnemyTarget* target = characterBehaviour != nullptr ? characterBehaviour->ClosestEnemy() : nullptr;
    if (target == nullptr) {
        if (isCharging || isCharged) CancelCharge();
        return;
    }
    const float now = LevelTime();
    if (!isCharging && !isCharged) {
        isCharging = true;
        isChargeParticleActivated = false;
        // Fixed once per charge: started at 10.0 with 0.3 s, it ends at 10.3, whatever happens to
        // chargeDuration meanwhile.
        fullChargeTime = now + chargeDuration;
    }
    if (!isCharged && now <= fullChargeTime) {
        // With a charge of 0.5 s or less this holds from the first update; a 0.6 s charge waits
        // 0.1 s.
        if (!isChargeParticleActivated && fullChargeTime - now <= ChargeParticleLeadSeconds) {
            isChargeParticleActivated = true;
            PlayShootParticle();
        }
        if (IsTargetVisible(*target)) {
            characterBehaviour->SetTargetActive();
        } else {
            characterBehaviour->SetTargetUnreachable();
        }
        return;
    }
    // No return here, so the gun can fire in the same update in which the charge completes.
    if (!isCharged) {
        isCharged = true;
        if (Engine::GameObject* loop = lightningLoopParticle.Get()) loop->SetActive(true);
    }
    // A hidden target does not cost the charge; the gun stays charged and tries again on the next
    // update.
    if (!IsTargetVisible(*target)) {
        characterBehaviour->SetTargetUnreachable();
        return;
    }
    characterBehaviour->SetTargetActive();
    Shoot(*target);
}

void TeslaGunBehavior::Shoot(IEnemyTarget& target) {
    // At a 0.3 s charge the kick takes 0.09 s out and 0.18 s back, which ends before the next
    // charge can.
    PlayRecoil(GetTransform(), RecoilZ, chargeDuration * RecoilOutShare, chargeDuration * RecoilBackShare);
    Engine::Random& rng = GetRuntime().Rng();
    const Engine::Vector3 muzzle = Muzzle().Position();
    const Engine::Quaternion facing = characterBehaviour->GetTransform().Rotation();
    const float multiplier = BulletDamageMultiplier();
    const int bolts = stage != nullptr ? stage->bulletsPerShot.Random(rng) : 1;
    for (int i = 0; i < bolts; ++i) {
        PlayerBulletBehavior* bullet = SpawnBullet(muzzle, facing);
        if (bullet == nullptr) continue;
        auto* bolt = dynamic_cast<TeslaBulletBehavior*>(bullet);
        if (bolt != nullptr) {
            bolt->Initialise(multiplier * static_cast<float>(damage.Random(rng)), bulletSpeed.Random(rng), &target,
                             BulletAutoDisableSeconds, false, stunDuration);
            bolt->targetsHitGoal = targetsHitGoal.Random(rng);
        } else {
            bullet->Initialise(multiplier * static_cast<float>(damage.Random(rng)), bulletSpeed.Random(rng), &target,
                               BulletAutoDisableSeconds, false);
        }
        bullet->PlayGrowAnimation(BulletStartScale, BulletGrowSeconds);
    }
    characterBehaviour->OnGunShooted();
    ShakeCamera();
    // Back to idle, so the next update with a target starts a new charge; this is what spaces the
    // shots.
    CancelCharge();
    PlaySound(shotSound, ShotSound, ShotVolume);
}

}  // namespace Kelvarin::Strandfire
