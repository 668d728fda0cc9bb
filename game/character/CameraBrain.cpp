/*
 * Updates the enabled rigs, picks the live one and writes its pose, or a mix of two poses, to the
 * camera. A change of live rig starts a blend unless a cut is pending, there was no live rig
 * before, or the blend time is zero. OnEnable requests that cut, and it stays pending until an
 * update finds a rig to show.
 */
#include "game/character/CameraBrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/time/Ease.h"

namespace Kelvarin::Strandfire {
namespace {

CameraState Blend(const CameraState& from, const CameraState& to, float t) {
    CameraState pose;
    // Unclamped, so an ease that passes 1 carries the position and field of view beyond the goal
    // and back.
    pose.Position = Engine::Math::LerpUnclamped(from.Position, to.Position, t);
    pose.Rotation = Engine::Math::Slerp(from.Rotation, to.Rotation, t);
    pose.FieldOfView = Engine::Math::LerpUnclamped(from.FieldOfView, to.FieldOfView, t);
    return pose;
}

}  // namespace

void CameraBrain::Register(CameraRig& rig) {
    for (const auto& known : rigs) {
        if (known.Get() == &rig) return;
    }
    rigs.emplace_back(rig);
}

void CameraBrain::OnEnable() {
    cutNext = true;
    blending = false;
    for (const auto& rig : rigs) {
        if (CameraRig* r = rig.Get()) r->InvalidatePreviousState();
    }
}

void CameraBrain::LateUpdate() {
    if (!ManualUpdate) Tick(GetRuntime().GetTime().deltaTime);
}

CameraRig* CameraBrain::ChooseLive() const {
    CameraRig* best = nullptr;
    for (const auto& rig : rigs) {
        CameraRig* r = rig.Get();
        if (r == nullptr || !r->IsActiveAndEnabled()) continue;
        if (best == nullptr || r->Priority() > best->Priority()) best = r;
    }
    return best;
}

void CameraBrain::Tick(float deltaSeconds) {
    if (!IsActiveAndEnabled()) return;
    // Rigs that are not live are updated too, so the outgoing one keeps moving and a new one has a
    // current state.
    for (const auto& rig : rigs) {
        if (CameraRig* r = rig.Get(); r != nullptr && r->IsActiveAndEnabled()) r->UpdateState(deltaSeconds);
    }
    CameraRig* next = ChooseLive();
    // With no enabled rig the camera stays where it is.
    if (next == nullptr) return;

    if (next != live.Get()) {
        CameraRig* previous = live.Get();
        if (cutNext || previous == nullptr || DefaultBlend.Seconds <= 0.0f) {
            blending = false;
        } else {
            // A blend cut short starts from where the camera is now; otherwise the outgoing rig
            // keeps moving during the blend, as it would have on its own.
            if (blending) {
                blendFrom.Reset();
                blendFromSnapshot = output;
            } else {
                blendFrom = Engine::Ref<CameraRig>(previous);
                blendFromSnapshot = previous->State();
            }
            blendElapsed = 0.0f;
            blending = true;
        }
        live = Engine::Ref<CameraRig>(next);
    } else if (blending) {
        // Not reached in the update that switches, so a blend begins exactly at the old pose. With
        // a 0.5 s blend and 0.1 s frames, the next update is a fifth of the way in time.
        blendElapsed += deltaSeconds;
    }
    cutNext = false;

    if (blending && blendElapsed >= DefaultBlend.Seconds) blending = false;
    if (!blending) {
        Apply(next->State());
        return;
    }
    // If the outgoing rig is disabled or gone, the blend goes on from its last stored pose.
    if (const CameraRig* from = blendFrom.Get(); from != nullptr && from->IsActiveAndEnabled()) {
        blendFromSnapshot = from->State();
    }
    const float t = Engine::Ease::Evaluate(DefaultBlend.Ease, blendElapsed / DefaultBlend.Seconds);
    Apply(Blend(blendFromSnapshot, next->State(), t));
}

void CameraBrain::Apply(const CameraState& pose) {
    output = pose;
    GetTransform().SetPositionAndRotation(pose.Position, pose.Rotation);
    if (auto* camera = GetGameObject().GetComponent<Engine::Camera>()) camera->FieldOfView = pose.FieldOfView;
}

}  // namespace Kelvarin::Strandfire
