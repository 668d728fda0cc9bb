#pragma once
// The lava launcher: each shot lobs `bulletsPerShot` shells on an arc towards the target (higher
// the farther the landing point), where they explode with damage falling off from the centre to
// the rim. The shells ignore the character's bullet damage factor. The barrel recoils, the
// camera shakes.
#include "engine/audio/AudioSystem.h"
#include "game/character/BaseGunBehavior.h"
#include "game/core/DuoFloat.h"

#include <string_view>

namespace Kelvarin::Strandfire {

class LavaGunBehavior : public BaseGunBehavior {
public:
    // --- designer data
    // The barrel that recoils (the gun itself without one).
    Engine::Ref<Engine::Transform> graphicsTransform;
    float explosionRadius = 2.5f;
    // Arc height: first value for a landing point at the character, second at the edge of range.
    DuoFloat bulletHeight{1.5f, 3.5f};

    static constexpr float RecoilZ = -0.15f;
    static constexpr float RecoilOutShare = 0.1f;  // of the cool-down
    static constexpr float RecoilBackShare = 0.15f;
    static constexpr float RayBackOffset = 1.5f;
    static constexpr float ShotVolume = 0.8f;

    void Initialise(CharacterBehaviour& character, const WeaponData& weapon) override;
    void GunUpdate() override;
    [[nodiscard]] HolderKind Holder() const override { return HolderKind::Rocket; }
    // The character's detector radius when the gun was initialised (scales the arc height).
    [[nodiscard]] float ShootingRadius() const { return shootingRadius; }

protected:
    [[nodiscard]] virtual std::string_view ShotSound() const { return "shotLavagun"; }

private:
    void Shoot(IEnemyTarget& target);

    float shootingRadius = 0.0f;
    Engine::SoundId shotSound;
};

}  // namespace Kelvarin::Strandfire
