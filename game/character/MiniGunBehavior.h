#pragma once
// The minigun (and the Pro minigun, the same gun with `isPro`): while there is a target its
// barrel cluster spins; each shot fires `bulletsPerShot` volleys of one bullet per stream angle,
// each turned by a random spread, with a small kick of the whole gun. No camera shake.
#include "engine/audio/AudioSystem.h"
#include "game/character/BaseGunBehavior.h"

#include <vector>

namespace Kelvarin::Strandfire {

class MiniGunBehavior final : public BaseGunBehavior {
public:
    // --- designer data
    // Spins about its forward axis, `fireRotationSpeed` degrees per physics step.
    Engine::Ref<Engine::Transform> barrelTransform;
    float bulletDisableTime = 1.0f;
    float fireRotationSpeed = 20.0f;
    // Yaw offsets (degrees) of the bullets of one volley; empty means one straight stream.
    std::vector<float> bulletStreamAngles;
    bool isPro = false;

    static constexpr float RecoilZ = -0.0825f;
    static constexpr float RecoilOutShare = 0.3f;   // of the cool-down
    static constexpr float RecoilBackShare = 0.6f;
    static constexpr const char* ShotSound = "shotMinigun";
    static constexpr const char* ShotSoundPro = "shotMinigunPro";

    void GunUpdate() override;
    void RecalculateDamage() override;
    [[nodiscard]] HolderKind Holder() const override { return HolderKind::Minigun; }
    [[nodiscard]] float Spread() const { return spread; }

private:
    void Shoot(IEnemyTarget& target);

    float spread = 0.0f;
    Engine::SoundId shotSound;
};

}  // namespace Kelvarin::Strandfire
