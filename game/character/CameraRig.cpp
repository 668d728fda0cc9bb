/*
 * Works out the pose of one virtual camera each frame. UpdateState places the rig from its follow
 * target, turns it to its look-at target, writes that steady pose to the transform and only then
 * adds noise to the published state. The turn uses the position just found, so the order matters.
 */
#include "game/character/CameraRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/character/CameraNoise.h"

#include <cmath>

namespace Kelvarin::Strandfire {

CameraRig::CameraRig(const VirtualCameraSettings& rigSettings)
    : FollowOffset(rigSettings.FollowOffset),
      LookAtOffset(rigSettings.LookAtOffset),
      FieldOfView(rigSettings.FieldOfView),
      DampingSeconds(rigSettings.DampingSeconds) {}

void CameraRig::SetFollow(Engine::Transform* target) {
    follow = target != nullptr ? Engine::Ref<Engine::Transform>(target) : Engine::Ref<Engine::Transform>();
    // The next update lands on the new target at once instead of gliding over from the old one.
    hasPreviousState = false;
}

void CameraRig::SetLookAt(Engine::Transform* target) {
    lookAt = target != nullptr ? Engine::Ref<Engine::Transform>(target) : Engine::Ref<Engine::Transform>();
}

CameraNoise* CameraRig::Noise() const { return GetGameObject().GetComponent<CameraNoise>(); }

void CameraRig::UpdateState(float deltaSeconds) {
    Engine::Transform& own = GetTransform();
    Engine::Vector3 position = own.Position();
    if (const Engine::Transform* target = follow.Get()) {
        const Engine::Vector3 goal = target->Position() + FollowOffset;
        if (DampingSeconds > 0.0f && hasPreviousState) {
            // Frame-rate independent: the same share of the gap closes per second at any frame time.
            const float keep = std::exp(-deltaSeconds / DampingSeconds);
            // With 0.5 s of damping and a 0.5 s frame, keep is about 0.37, so a 10 unit gap
            // shrinks to 3.7.
            position = goal + (dampedPosition - goal) * keep;
        } else {
            position = goal;
        }
        hasPreviousState = true;
    }
    dampedPosition = position;

    Engine::Quaternion rotation = own.Rotation();
    if (const Engine::Transform* target = lookAt.Get()) {
        const Engine::Vector3 towards = target->Position() + LookAtOffset - position;
        // A target at the camera's own position gives no direction, so the old rotation stays.
        if (Engine::Math::SqrMagnitude(towards) > Engine::Math::Epsilon) rotation = Engine::Math::LookRotation(towards);
    }
    // Noise stays out of the transform: a rig without targets reads its pose back from here, and
    // the offsets would pile up.
    own.SetPositionAndRotation(position, rotation);

    state.Position = position;
    state.Rotation = rotation;
    state.FieldOfView = FieldOfView;
    if (CameraNoise* noise = Noise()) {
        noise->Advance(deltaSeconds);
        state.Position += rotation * noise->PositionOffset();
        state.Rotation = rotation * Engine::Math::Euler(noise->RotationOffsetDegrees());
    }
}

}  // namespace Kelvarin::Strandfire
