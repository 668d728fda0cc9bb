#pragma once
// The Tesla gun: no fire rate; it charges for `ChargeDuration` (0.3 s, shortened by the
// attack-speed factor) while it has a target, shows its loop effect once charged and fires as
// soon as the target is visible. The bolts chain from enemy to enemy (TeslaBulletBehavior).
// Losing the target cancels the charge.
#include "engine/audio/AudioSystem.h"
#include "game/character/BaseGunBehavior.h"
#include "game/core/DuoInt.h"

namespace Kelvarin::Strandfire {

class TeslaGunBehavior final : public BaseGunBehavior {
public:
    // --- designer data
    // Shown while the gun is charged.
    Engine::Ref<Engine::GameObject> lightningLoopParticle;
    // Hits each bolt makes before it fades.
    DuoInt targetsHitGoal{3, 3};
    float stunDuration = 0.3f;

    static constexpr float BaseChargeSeconds = 0.3f;
    // The charge effect shows once this little of the charge is left.
    static constexpr float ChargeParticleLeadSeconds = 0.5f;
    static constexpr float BulletAutoDisableSeconds = 5.0f;
    static constexpr float BulletStartScale = 0.1f;
    static constexpr float BulletGrowSeconds = 0.25f;
    static constexpr float RecoilZ = -0.15f;
    static constexpr float RecoilOutShare = 0.3f;  // of the charge
    static constexpr float RecoilBackShare = 0.6f;
    // The visibility ray starts this far behind the muzzle.
    static constexpr float RayBackOffset = 1.5f;
    static constexpr const char* ShotSound = "shotTesla";
    static constexpr float ShotVolume = 0.8f;

    void GunUpdate() override;
    void RecalculateDamage() override;
    void SetFireRateBeiLv(float beiLv) override;
    void Reload() override;
    [[nodiscard]] HolderKind Holder() const override { return HolderKind::Tesla; }

    [[nodiscard]] float ChargeDuration() const { return chargeDuration; }
    [[nodiscard]] bool IsCharging() const { return isCharging; }
    [[nodiscard]] bool IsCharged() const { return isCharged; }
    [[nodiscard]] float FullChargeTime() const { return fullChargeTime; }

protected:
    void Awake() override;

private:
    void CancelCharge();
    [[nodiscard]] bool IsTargetVisible(const IEnemyTarget& target) const;
    void Shoot(IEnemyTarget& target);

    float chargeDuration = BaseChargeSeconds;
    bool isCharging = false;
    bool isCharged = false;
    bool isChargeParticleActivated = false;
    float fullChargeTime = 0.0f;
    Engine::SoundId shotSound;
};

}  // namespace Kelvarin::Strandfire
