#pragma once
// The shotgun (and the Pro shotgun, with `isPro`): each shot fires `bulletsPerShot` pellets from
// the muzzle with the character's facing, every pellet but the first turned by a random angle
// within the stage's spread; the pellets pop in from a tenth of their size. A kick, a camera
// shake, the muzzle burst and the shot sound.
#include "engine/audio/AudioSystem.h"
#include "game/character/BaseGunBehavior.h"

namespace Kelvarin::Strandfire {

class ShotgunBehavior final : public BaseGunBehavior {
public:
    // --- designer data
    float bulletDisableTime = 0.6f;
    bool isPro = false;

    static constexpr float RecoilZ = -0.15f;
    static constexpr float RecoilOutSeconds = 0.1f;
    static constexpr float RecoilBackSeconds = 0.15f;
    static constexpr float PelletStartScale = 0.1f;
    static constexpr float PelletGrowSeconds = 0.25f;
    static constexpr const char* ShotSound = "shotShotgun";
    static constexpr const char* ShotSoundPro = "shotShotgunPro";

    void GunUpdate() override;
    void RecalculateDamage() override;
    [[nodiscard]] HolderKind Holder() const override { return HolderKind::Shotgun; }
    // Full width (degrees) of the pellet fan.
    [[nodiscard]] float BulletSpreadAngle() const { return bulletSpreadAngle; }

private:
    void Shoot(IEnemyTarget& target);

    float bulletSpreadAngle = 0.0f;
    Engine::SoundId shotSound;
};

}  // namespace Kelvarin::Strandfire
