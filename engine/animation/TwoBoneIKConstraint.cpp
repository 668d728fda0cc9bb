#include "engine/animation/TwoBoneIKConstraint.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

float AngleBetween(Vector3 a, Vector3 b) {
    const float la = Math::Magnitude(a);
    const float lb = Math::Magnitude(b);
    if (la < Math::Epsilon || lb < Math::Epsilon) return 0.0f;
    return std::acos(Math::Clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f));
}

Vector3 SafeNormal(Vector3 v, Vector3 fallback) {
    const float l = Math::Magnitude(v);
    return l > 1e-5f ? v / l : fallback;
}

}  // namespace

void TwoBoneIKConstraint::TakeSource(Transform& t, Bone& bone) {
    // Bones nobody set since our last write go back to their unconstrained pose first.
    const Quaternion current = t.LocalRotation();
    if (!bone.Valid || current != bone.Written) bone.Source = current;
    bone.Valid = true;
    if (current != bone.Source) t.SetLocalRotation(bone.Source);
}

void TwoBoneIKConstraint::RestoreSources() {
    Transform* bones[] = {Root.Get(), Mid.Get(), Tip.Get()};
    Bone* states[] = {&root, &mid, &tip};
    for (int i = 0; i < 3; ++i) {
        if (bones[i] != nullptr && states[i]->Valid && bones[i]->LocalRotation() == states[i]->Written) {
            bones[i]->SetLocalRotation(states[i]->Source);
        }
        states[i]->Valid = false;
    }
}

void TwoBoneIKConstraint::OnDisable() { RestoreSources(); }

void TwoBoneIKConstraint::Solve() {
    Transform* r = Root.Get();
    Transform* m = Mid.Get();
    Transform* t = Tip.Get();
    Transform* goal = Target.Get();
    if (r == nullptr || m == nullptr || t == nullptr || goal == nullptr) return;
    TakeSource(*r, root);
    TakeSource(*m, mid);
    TakeSource(*t, tip);
    const float w = Math::Clamp01(Weight);
    if (w <= 0.0f) {
        root.Written = r->LocalRotation();
        mid.Written = m->LocalRotation();
        tip.Written = t->LocalRotation();
        return;
    }

    const Vector3 a = r->Position();
    const Vector3 b = m->Position();
    const Vector3 c = t->Position();
    const Vector3 goalPosition = Math::LerpUnclamped(c, goal->Position(), w * Math::Clamp01(TargetPositionWeight));
    const float lab = Math::Distance(a, b);
    const float lcb = Math::Distance(b, c);
    if (lab > Math::Epsilon && lcb > Math::Epsilon) {
        // First the elbow: its angle alone sets how far the tip is from the root (law of
        // cosines). The reach is kept just short of a straight chain, where the bend axis is lost.
        const float reach = Math::Clamp(Math::Distance(a, goalPosition), std::abs(lab - lcb) + 1e-4f, (lab + lcb) * 0.9999f);
        const float midNow = AngleBetween(a - b, c - b);
        const float midWanted = std::acos(Math::Clamp((lab * lab + lcb * lcb - reach * reach) / (2.0f * lab * lcb), -1.0f, 1.0f));
        // Turning (c - b) about (a - b) x (c - b) by a positive angle opens the elbow.
        Vector3 bendAxis = glm::cross(a - b, c - b);
        if (Math::Magnitude(bendAxis) < 1e-5f) {
            const Vector3 towards = Hint ? Hint->Position() - b : r->Up();
            bendAxis = glm::cross(a - b, towards);
        }
        bendAxis = SafeNormal(bendAxis, r->Right());
        m->SetRotation(glm::normalize(glm::angleAxis(midWanted - midNow, bendAxis) * m->Rotation()));
        // Then the shoulder swings the bent arm onto the goal, the shortest way.
        const Vector3 reached = t->Position() - a;
        if (Math::Magnitude(reached) > Math::Epsilon && Math::Magnitude(goalPosition - a) > Math::Epsilon) {
            r->SetRotation(glm::normalize(Math::FromToRotation(reached, goalPosition - a) * r->Rotation()));
        }
    }
    const float rotationWeight = w * Math::Clamp01(TargetRotationWeight);
    if (rotationWeight > 0.0f) t->SetRotation(Math::Slerp(t->Rotation(), goal->Rotation(), rotationWeight));
    root.Written = r->LocalRotation();
    mid.Written = m->LocalRotation();
    tip.Written = t->LocalRotation();
}

}  // namespace Engine
