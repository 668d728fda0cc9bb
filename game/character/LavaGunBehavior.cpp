/*
 * Fires arcing shells at the character's closest enemy. GunUpdate passes through target, cool-down
 * and aim checks before Shoot, which restarts the cool-down, launches the shells and then tells
 * the character. The detector radius stored by Initialise travels with each shell to scale its
 * arc.
 */
#include "game/character/LavaGunBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/EnemyDetector.h"
#include "game/character/IEnemyTarget.h"
#include "game/character/LavaBulletBehavior.h"

namespace Kelvarin::Strandfire {

void LavaGunBehavior::Initialise(CharacterBehaviour& character, const WeaponData& weapon) {
    // Without a detector the radius is 0, which makes the shells use the first arc height.
    shootingRadius = character.Detector() != nullptr ? character.Detector()->DetectorRadius() : 0.0f;
    BaseGunBehavior::Initialise(character, weapon);
}

void LavaGunBehavior::GunUpdate() {
    IEnemyTarget* target = characterBehaviour != nullptr ? characterBehaviour->ClosestEnemy() : nullptr;
    if (target == nullptr) return;
    if (LevelTime() <= nextShootTime) return;
    // Neither failed result touches nextShootTime, so the gun aims again on the next update
    // instead of waiting out a cool-down.
    switch (Aim(*target, {.backOffset = RayBackOffset, .retryFromMuzzle = false, .flatForward = false})) {
        case AimResult::Unreachable: characterBehaviour->SetTargetUnreachable(); return;
        case AimResult::NoShot: return;
        case AimResult::Clear: break;
    }
    Shoot(*target);
}

void LavaGunBehavior::Shoot(IEnemyTarget& target) {
    characterBehaviour->SetTargetActive();
    Engine::Transform* barrel = graphicsTransform.Get();
    // Both recoil times scale with the cool-down: a delay of 1 s gives 0.1 s out and 0.15 s back,
    // finished well before the next shot.
    PlayRecoil(barrel != nullptr ? *barrel : GetTransform(), RecoilZ, attackDelay * RecoilOutShare,
               attackDelay * RecoilBackShare);
    PlayShootParticle();
    nextShootTime = LevelTime() + attackDelay;

    Engine::Random& rng = GetRuntime().Rng();
    const Engine::Transform& muzzle = Muzzle();
    const int shells = stage != nullptr ? stage->bulletsPerShot.Random(rng) : 1;
    for (int i = 0; i < shells; ++i) {
        PlayerBulletBehavior* bullet = SpawnBullet(muzzle.Position(), muzzle.Rotation());
        // The arc needs the shell's own Initialise overload, hence the cast. A null bullet fails
        // both branches and is skipped.
        if (auto* shell = dynamic_cast<LavaBulletBehavior*>(bullet)) {
            shell->Initialise(damage, bulletSpeed.Random(rng), &target, shootingRadius, characterBehaviour, bulletHeight,
                              explosionRadius);
        } else if (bullet != nullptr) {
            // A template without a shell behaviour cannot fly the arc: back to the pool.
            bullet->GetGameObject().SetActive(false);
        }
    }
    characterBehaviour->OnGunShooted();
    ShakeCamera();
    PlaySound(shotSound, ShotSound(), ShotVolume);
}

}  // namespace Kelvarin::Strandfire
