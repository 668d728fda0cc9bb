/*
 * Turns the barrel and fires level volleys at the character's closest enemy. GunUpdate spins
 * first, then checks cool-down and aim before handing over to Shoot, which sets the next shot time
 * and spawns the bullets. The spread used there is refreshed by RecalculateDamage.
 */
#include "game/character/MiniGunBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/IEnemyTarget.h"
#include "game/character/PlayerBulletBehavior.h"

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;

void MiniGunBehavior::RecalculateDamage() {
    BaseGunBehavior::RecalculateDamage();
    // Without a stage the former spread stays in force.
    if (stage != nullptr) spread = stage->spread;
    Engine::Log::InfoF("damage:{0}", damage.firstValue);
}

void MiniGunBehavior::GunUpdate() {
    IEnemyTarget* target = characterBehaviour != nullptr ? characterBehaviour->ClosestEnemy() : nullptr;
    if (target == nullptr) return;
    // Comes before the cool-down and aim checks, so the barrel turns even when no shot is
    // possible. The step is per call, not scaled by time: at 20 degrees, 18 calls make a full
    // turn.
    if (Engine::Transform* barrel = barrelTransform.Get()) {
        barrel->SetLocalRotation(barrel->LocalRotation() * M::AngleAxis(fireRotationSpeed, M::Forward));
    }
    if (LevelTime() <= nextShootTime) return;
    switch (Aim(*target, {.backOffset = -1.0f, .retryFromMuzzle = false, .flatForward = true})) {
        case AimResult::Unreachable: characterBehaviour->SetTargetUnreachable(); return;
        case AimResult::NoShot: return;
        case AimResult::Clear: break;
    }
    Shoot(*target);
}

void MiniGunBehavior::Shoot(IEnemyTarget& target) {
    characterBehaviour->SetTargetActive();
    PlayRecoil(GetTransform(), RecoilZ, attackDelay * RecoilOutShare, attackDelay * RecoilBackShare);
    PlayShootParticle();
    nextShootTime = LevelTime() + attackDelay;

    Engine::Random& rng = GetRuntime().Rng();
    const Engine::Vector3 muzzle = Muzzle().Position();
    const float characterYaw = characterBehaviour->GetTransform().EulerAngles().y;
    const float multiplier = BulletDamageMultiplier();
    static constexpr float Straight[] = {0.0f};
    // Falls back to a single zero angle, so the loop below needs no special case. Two volleys with
    // three angles ask for six bullets.
    const float* angles = bulletStreamAngles.empty() ? Straight : bulletStreamAngles.data();
    const size_t angleCount = bulletStreamAngles.empty() ? 1 : bulletStreamAngles.size();
    const int volleys = stage != nullptr ? stage->bulletsPerShot.Random(rng) : 1;
    for (int v = 0; v < volleys; ++v) {
        for (size_t a = 0; a < angleCount; ++a) {
            // Yaw comes from the character, with pitch and roll left at zero. Facing 90 with a
            // stream angle of -10 and a spread of 3, the bullet leaves between 77 and 83 degrees.
            const float yaw = characterYaw + angles[a] + rng.Range(-spread, spread);
            PlayerBulletBehavior* bullet = SpawnBullet(muzzle, M::Euler(0.0f, yaw, 0.0f));
            if (bullet == nullptr) continue;
            // Damage and speed are rolled per bullet, so those of one volley can differ.
            bullet->Initialise(multiplier * static_cast<float>(damage.Random(rng)), bulletSpeed.Random(rng), &target,
                               bulletDisableTime, true);
        }
    }
    characterBehaviour->OnGunShooted();
    PlaySound(shotSound, isPro ? ShotSoundPro : ShotSound, 1.0f);
}

}  // namespace Kelvarin::Strandfire
