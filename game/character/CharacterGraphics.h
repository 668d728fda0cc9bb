#pragma once
// The character model's motion without an animator: the animator parameters the character
// sets (Speed, IsRunning, MovementX, MovementY) drive a procedural stride of the model's legs
// and arms, so running, strafing and standing read at a glance.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <array>

namespace Engine {
class Transform;
}

namespace Kelvarin::Strandfire {

class CharacterGraphics final : public Engine::Behaviour {
public:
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
};

}  // namespace Kelvarin::Strandfire
