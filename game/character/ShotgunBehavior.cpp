/*
 * Fires a fan of pellets at the character's closest enemy whenever the cooldown has passed and the
 * aim is clear. GunUpdate decides and Shoot does the work, with the spread taken over in
 * RecalculateDamage.
 */
#include "game/character/ShotgunBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/IEnemyTarget.h"
#include "game/character/PlayerBulletBehavior.h"

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;

void ShotgunBehavior::RecalculateDamage() {
    BaseGunBehavior::RecalculateDamage();
    // Without a stage the last spread stays, which is 0 before the first one.
    if (stage != nullptr) bulletSpreadAngle = stage->spread;
    Engine::Log::InfoF("damage:{0}", damage.firstValue);
}

void ShotgunBehavior::GunUpdate() {
    IEnemyTarget* target = characterBehaviour != nullptr ? characterBehaviour->ClosestEnemy() : nullptr;
    if (target == nullptr) return;
    if (LevelTime() <= nextShootTime) return;
    switch (Aim(*target, {.backOffset = -1.0f, .retryFromMuzzle = false, .flatForward = false})) {
        case AimResult::Unreachable: characterBehaviour->SetTargetUnreachable(); return;
        // No cooldown is spent and the character is told nothing here; the next update simply
        // tries again.
        case AimResult::NoShot: return;
        case AimResult::Clear: break;
    }
    Shoot(*target);
}

void ShotgunBehavior::Shoot(IEnemyTarget& target) {
    characterBehaviour->SetTargetActive();
    PlayRecoil(GetTransform(), RecoilZ, RecoilOutSeconds, RecoilBackSeconds);
    PlayShootParticle();
    nextShootTime = LevelTime() + attackDelay;

    Engine::Random& rng = GetRuntime().Rng();
    const Engine::Vector3 muzzle = Muzzle().Position();
    const Engine::Quaternion facing = characterBehaviour->GetTransform().Rotation();
    const float multiplier = BulletDamageMultiplier();
    const float half = bulletSpreadAngle * 0.5f;
    const int pellets = stage != nullptr ? stage->bulletsPerShot.Random(rng) : 1;
    for (int i = 0; i < pellets; ++i) {
        // A spread of 30 gives half = 15, so pellets after the first turn between -15 and 15
        // degrees about the up axis; the first flies straight, so a lone pellet never strays.
        const Engine::Quaternion rotation = i == 0 ? facing : M::AngleAxis(rng.Range(-half, half), M::Up) * facing;
        PlayerBulletBehavior* pellet = SpawnBullet(muzzle, rotation);
        // A pellet that could not be spawned is skipped, yet the shot still costs its cooldown.
        if (pellet == nullptr) continue;
        pellet->Initialise(multiplier * static_cast<float>(damage.Random(rng)), bulletSpeed.Random(rng), &target,
                           bulletDisableTime, true);
        pellet->PlayGrowAnimation(PelletStartScale, PelletGrowSeconds);
    }
    characterBehaviour->OnGunShooted();
    ShakeCamera();
    PlaySound(shotSound, isPro ? ShotSoundPro : ShotSound, 1.0f);
}

}  // namespace Kelvarin::Strandfire
