#pragma once
// The sniper boss: it walks between the room's fixed points, stops to paint the player with a
// laser that bounces off walls (yellow while it tracks, red for the last moments), then fires one
// bullet that flies along the laser's bounce path. It never chases.
//
// The laser path (AimLaser): from the shooting point along the boss's facing, one segment per
// renderer; each ray of RayLength against `collisionLayer` either misses (the path ends far
// away) or hits and reflects. From the second segment on, a reflection that turns the beam by
// almost nothing or almost all the way back (|cos| > StopCosine) ends the path at the previous
// bounce and hides that segment. Hitting the player ends the path too. The path points sit a
// little in front of each surface (BounceBackOff) so the bullet turns before it touches the wall.
//
// Designer data: aim times, laser thickness and segment count in its EnemyStats row; the template
// gives the shooting point, the segment renderers (extra ones are made from the first up to the
// row's count), colours, the aura and the positions it walks when the room gives it none.
#include "game/core/NamedParticle.h"
#include "game/enemies/BaseEnemyBehavior.h"
#include "game/enemies/BossSniperLaserLine.h"

#include <string>
#include <vector>

namespace Kelvarin::Strandfire {

class BossSniperBehavior final : public BaseEnemyBehavior {
public:
    static constexpr int ANIMATOR_SHOOT_HASH = Engine::AnimatorHash("Shoot");
    static constexpr float RayLength = 300.0f;
    static constexpr float StopCosine = 0.96f;
    static constexpr float BounceBackOff = 0.2f;
    static constexpr float BulletSelfDestroyDistance = 1000.0f;

    BossSniperBehavior() { tier = EnemyTier::Boss; }

    // --- designer data
    Engine::Transform* shootingPoint = nullptr;
    std::string gunFireParticle;
    int collisionLayer = 0;  // layer mask the laser bounces off (Obstacle and Player when 0)
    std::vector<Engine::MeshRenderer*> laserRenderers;
    Engine::Color yellowLaserColor{1.0f, 0.85f, 0.2f, 0.85f};
    Engine::Color redLaserColor{1.0f, 0.1f, 0.1f, 0.95f};
    Engine::GameObject* auraParticle = nullptr;
    // Where it walks, relative to where it was placed, when the room gives no patrol points.
    std::vector<Engine::Vector3> fallbackPositions;

    void Initialise() override;
    void OnDeath() override;
    void OnAnimatorCallback(EnemyCallbackType callback) override;
    void Attack() override;

    void MakeLaserYellow();
    void MakeLaserRed();
    void DisableLaser();
    void AimLaser();

    [[nodiscard]] float YellowLaserAinimgDuration() const { return stats.yellowAimingDuration; }
    [[nodiscard]] float RedLaserAimingDuration() const { return stats.redAimingDuration; }
    [[nodiscard]] bool CanAimDuringRedLaserStage() const { return stats.canAimDuringRedLaserStage; }
    // The bounce path of the current aim (empty before the first AimLaser of an aim).
    [[nodiscard]] const std::vector<Engine::Vector3>& LaserHitPoints() const { return lasetHitPoints; }
    [[nodiscard]] const std::vector<BossSniperLaserLine>& Lasers() const { return lasers; }
    // The points it walks between: the room's patrol points, else the fallback ones.
    [[nodiscard]] const std::vector<Engine::Vector3>& Positions() const;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void BuildLasers();
    void Fire();

    NamedParticle gunFire;
    std::vector<BossSniperLaserLine> lasers;
    std::vector<Engine::Vector3> lasetHitPoints;
    std::vector<Engine::Vector3> placedPositions;
    Engine::Color laserColor = Engine::Color::White();
};

}  // namespace Kelvarin::Strandfire
