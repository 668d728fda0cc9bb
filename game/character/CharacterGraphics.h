#pragma once
// The character model's motion without an animator: the animator parameters the character
// sets (Speed, IsRunning, MovementX, MovementY) drive a procedural stride of the model's legs
// and arms, so running, strafing and standing read at a glance. A shot kicks the arms up a
// little. The model also names where each kind of gun sits and where the hands go.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <array>
#include <string>

namespace Engine {
class Transform;
}

namespace Kelvarin::Strandfire {

class CharacterGraphics final : public Engine::Behaviour {
public:
    // The model's child a gun sits in when its own kind of holder is not set.
    static constexpr const char* GunHolderName = "GunHolder";

    // Designer data.
    Engine::Ref<Engine::Transform> leftLeg;
    Engine::Ref<Engine::Transform> rightLeg;
    Engine::Ref<Engine::Transform> leftArm;
    Engine::Ref<Engine::Transform> rightArm;
    float strideDegrees = 32.0f;
    float armSwingDegrees = 8.0f;
    float strideCyclesPerSecond = 2.2f;  // at Speed 1
    float bobHeight = 0.05f;
    // Shown while the invincibility buff runs.
    Engine::Ref<Engine::GameObject> wudi;
    // Where each kind of gun sits (a missing one falls back to the model's "GunHolder").
    Engine::Ref<Engine::Transform> minigunHolderTransform;
    Engine::Ref<Engine::Transform> shootGunHolderTransform;
    Engine::Ref<Engine::Transform> rocketHolderTransform;
    Engine::Ref<Engine::Transform> teslaHolderTransform;
    // Hand targets the gun's grips pull along (optional), with extra Euler offsets in degrees.
    Engine::Ref<Engine::Transform> leftHandController;
    Engine::Ref<Engine::Transform> rightHandController;
    Engine::Vector3 leftHandExtraRotation{0.0f};
    Engine::Vector3 rightHandExtraRotation{0.0f};
    // How far a shot tips the arms up (degrees) and how fast they settle (per second).
    float shotKickDegrees = 6.0f;
    float shotKickRecovery = 10.0f;

    void OnMovingStarted() { isRunning = true; }
    void OnMovingStoped();
    // `animationSpeed` is the movement set's animation multiplier at the current speed; the
    // movement is the stick seen from the facing (x sideways, y forwards).
    void OnMoving(float animationSpeed, Engine::Vector2 movement);
    void OnDeath() { Freeze(); }
    void Reload() { ResetParameters(); }
    void Activate() { ResetParameters(); }
    void Disable() { ResetParameters(); }
    void ShowWudi(bool on);
    [[nodiscard]] bool IsWudiShown() const;
    // The gun fired: the "Shot" clip plays on the shooting layer (here: the arms kick up).
    void OnShot() { shotKick = 1.0f; }
    [[nodiscard]] float ShotKick() const { return shotKick; }
    // The clip the gun gives for its shots (kept under "Shot").
    void SetShootAnimation(std::string clip) { shootAnimation = std::move(clip); }
    [[nodiscard]] const std::string& ShootAnimation() const { return shootAnimation; }

    [[nodiscard]] float Speed() const { return speed; }
    [[nodiscard]] bool IsRunning() const { return isRunning; }
    [[nodiscard]] float MovementX() const { return movementX; }
    [[nodiscard]] float MovementY() const { return movementY; }

protected:
    void Awake() override;
    void Update() override;

private:
    void ResetParameters();
    void Freeze();
    void Pose(float swing);

    struct Rest {
        Engine::Vector3 position{0.0f};
        Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::array<Rest, 4> rest{};
    Engine::Vector3 restModelPosition{0.0f};
    float speed = 1.0f;
    bool isRunning = false;
    float movementX = 0.0f;
    float movementY = 0.0f;
    float phase = 0.0f;
    float blend = 0.0f;  // 0 standing .. 1 full stride
    float shotKick = 0.0f;  // 1 right after a shot, back to 0 as the arms settle
    std::string shootAnimation;
};

}  // namespace Kelvarin::Strandfire
