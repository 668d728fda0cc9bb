#pragma once
// A virtual camera: a pose the main camera can take, computed every frame from a follow target
// and a look-at target, plus the wander of its noise channel (CameraNoise on the same object).
// It draws nothing; the CameraBrain picks the live rig by priority and moves the main camera.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/character/CameraSettings.h"

namespace Engine {
class Transform;
}

namespace Kelvarin::Strandfire {

class CameraNoise;

// One pose of a camera: where it is, where it looks and how wide.
struct CameraState {
    Engine::Vector3 Position{0.0f};
    Engine::Quaternion Rotation = Engine::Math::Identity();
    float FieldOfView = 60.0f;  // vertical, degrees
};

class CameraRig final : public Engine::Component {
public:
    CameraRig() = default;
    explicit CameraRig(const VirtualCameraSettings& rigSettings);

    Engine::Vector3 FollowOffset{0.0f};  // world axes, from the follow target
    Engine::Vector3 LookAtOffset{0.0f};  // world axes, from the look-at target
    float FieldOfView = 60.0f;
    float DampingSeconds = 0.0f;  // time to close most of the gap to a moved target; 0: none

    // The brain's choice: the highest priority among the enabled rigs is live.
    [[nodiscard]] int Priority() const { return priority; }
    void SetPriority(int value) { priority = value; }

    // Null clears. Without a follow target the rig stays where its own transform is; without a
    // look-at target it keeps its transform's rotation.
    void SetFollow(Engine::Transform* target);
    void SetLookAt(Engine::Transform* target);
    [[nodiscard]] Engine::Transform* Follow() const { return follow.Get(); }
    [[nodiscard]] Engine::Transform* LookAt() const { return lookAt.Get(); }

    // Computes this frame's pose from the targets, advances the noise by `deltaSeconds` and
    // moves the rig's own transform to the pose without noise.
    void UpdateState(float deltaSeconds);
    // The pose the main camera takes while this rig is live, noise included.
    [[nodiscard]] const CameraState& State() const { return state; }
    // The next update snaps to the targets instead of damping towards them (a warped target).
    void InvalidatePreviousState() { hasPreviousState = false; }

    // The noise channel on this object; null when there is none.
    [[nodiscard]] CameraNoise* Noise() const;

private:
    Engine::Ref<Engine::Transform> follow;
    Engine::Ref<Engine::Transform> lookAt;
    int priority = 0;
    bool hasPreviousState = false;
    Engine::Vector3 dampedPosition{0.0f};
    CameraState state;
};

}  // namespace Kelvarin::Strandfire
