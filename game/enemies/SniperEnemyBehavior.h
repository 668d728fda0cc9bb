#pragma once
// The sniper: a long-range shooter that paints the player with a laser before it fires. The
// laser shows yellow (`alertColor`) while the sniper tracks the player, turns red (`redColor`)
// for the last moments, and with `isRedStatic` the sniper stops turning once it is red, so a
// moving player can step out of the line of fire. One fast bullet along its facing on Hit.
#include "game/core/NamedParticle.h"
#include "game/enemies/BaseEnemyBehavior.h"

#include <string>

namespace Engine {
class MeshRenderer;
}

namespace Kelvarin::Strandfire {

class SniperEnemyBehavior final : public BaseEnemyBehavior {
public:
    static constexpr int ANIMATOR_SHOOT_HASH = Engine::AnimatorHash("Shoot");
    static constexpr float BulletSelfDestroyDistance = 200.0f;
    static constexpr float LaserLength = 150.0f;
    static constexpr float LaserBackOffset = 2.0f;
    static constexpr float LaserThickness = 0.05f;

    // --- designer data
    Engine::Transform* weaponExit = nullptr;
    Engine::Transform* laserTransform = nullptr;
    Engine::MeshRenderer* laserRenderer = nullptr;
    Engine::Color alertColor{1.0f, 0.85f, 0.2f, 0.8f};
    Engine::Color redColor{1.0f, 0.15f, 0.1f, 0.9f};
    std::string gunFireParticle;

    void Initialise() override;
    void OnAnimatorCallback(EnemyCallbackType callback) override;
    void Attack() override;
    void EnableLaser();
    void MakeLaserRed();
    void AimLaser();
    void DisableLaser();
    [[nodiscard]] bool IsLaserShown() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Fire();
    NamedParticle gunFire;
};

}  // namespace Kelvarin::Strandfire
