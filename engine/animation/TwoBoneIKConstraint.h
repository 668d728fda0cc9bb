#pragma once
// TwoBoneIKConstraint: turns a root and a mid bone (shoulder and elbow) so that the tip (hand)
// reaches a target, solved in LateUpdate, after the animators have posed the bones. The bones
// bend in the plane they already bend in; a nearly straight chain bends towards `Hint` (or its
// own up when there is none).
//
// `Weight` (0..1) blends between the pose the chain had before the solve and the solved one, so a
// rig fades the hands in and out by tweening it. The constraint starts every frame from that
// unconstrained pose: what it wrote last frame is taken back unless something else (an
// animator, game code) set the bones since.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Engine {

class TwoBoneIKConstraint final : public Behaviour {
public:
    Ref<Transform> Root;
    Ref<Transform> Mid;
    Ref<Transform> Tip;
    Ref<Transform> Target;
    Ref<Transform> Hint;  // optional
    float Weight = 1.0f;
    float TargetPositionWeight = 1.0f;
    float TargetRotationWeight = 1.0f;  // the tip takes the target's rotation

    // Solves once now (LateUpdate calls it every frame).
    void Solve();

protected:
    void LateUpdate() override { Solve(); }
    void OnDisable() override;

private:
    struct Bone {
        Quaternion Source{1.0f, 0.0f, 0.0f, 0.0f};   // before the last solve
        Quaternion Written{1.0f, 0.0f, 0.0f, 0.0f};  // what the last solve set
        bool Valid = false;
    };
    static void TakeSource(Transform& t, Bone& bone);
    void RestoreSources();

    Bone root;
    Bone mid;
    Bone tip;
};

}  // namespace Engine
