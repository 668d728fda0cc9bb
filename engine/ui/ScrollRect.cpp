/*
 * Moves a content rect behind a view rect by dragging, coasting, springing back or direct setting.
 * OnBeginDrag records where pointer and content started, OnDrag places the content from those, and
 * LateUpdate measures the speed during the drag and spends it after release. Limits and normalized
 * positions come from viewBounds and contentBounds, both in the view's local space. These describe
 * the content only as of the last UpdateBounds, so it has to run again after each move.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void ScrollRect::Awake() { RectTransform::Ensure(GetGameObject()); }

// Ends the drag and drops the speed, so enabling again does not resume an old motion.
void ScrollRect::OnDisable() {
    dragging = false;
    velocity = Vector2(0.0f);
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetGameObject().GetComponent<RectTransform>();
}

// Boxes the content's world corners in the view's local space, which takes in the content's scale
// and rotation. When either rect is missing, the previous bounds stay.
void ScrollRect::UpdateBounds() const {
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (view == nullptr || c == nullptr) return;
    viewBounds = view->Rect();
    UiRect b{Vector2(1e30f), Vector2(-1e30f)};
    for (const Vector3& corner : c->WorldCorners()) {
        const Vector3 local = view->GetTransform().InverseTransformPoint(corner);
        b.min = glm::min(b.min, Vector2(local.x, local.y));
        b.max = glm::max(b.max, Vector2(local.x, local.y));
    }
    // Content smaller than the view behaves as if it filled it, placed by its pivot.
    const Vector2 excess = viewBounds.Size() - b.Size();
    const Vector2 pivot = c->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // A view 400 wide over content 100 wide leaves 300 spare: pivot 0 puts it all on the max
        // side, pivot 0.5 puts 150 on each. The limits can then treat content as never smaller
        // than the view.
        if (excess[axis] > 0.0f) {
            b.min[axis] -= excess[axis] * pivot[axis];
            b.max[axis] += excess[axis] * (1.0f - pivot[axis]);
        }
    }
    contentBounds = b;
}

// Returns the correction that closes a gap between content and view edge after moving by delta, or
// zero if none opens. With view 0 to 100 and content -50 to 150, a delta of 60 puts the min edge
// at 10, so the offset is -10.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0.0f);
    if (movementType == ScrollMovementType::Unrestricted) return offset;
    const bool axisOn[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axisOn[axis]) continue;
        const float min = contentBounds.min[axis] + delta[axis];
        const float max = contentBounds.max[axis] + delta[axis];
        if (min > viewBounds.min[axis] + 1e-3f) {
            offset[axis] = viewBounds.min[axis] - min;
        } else if (max < viewBounds.max[axis] - 1e-3f) {
            offset[axis] = viewBounds.max[axis] - max;
        }
    }
    return offset;
}

// Damps a pull past the end so that it approaches, but does not reach, the view size. In a view of
// 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35.5. The sign follows the pull.
float ScrollRect::RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    const float sign = overStretch < 0.0f ? -1.0f : 1.0f;
    return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// One step of a critically damped spring towards target. The speed is carried between calls
// through the reference, and the decay polynomial approximates exp(-x), which keeps long frames
// stable.
float ScrollRect::SmoothDamp(float current, float target, float& speed, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * deltaTime;
    speed = (speed - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        speed = deltaTime > 0.0f ? (output - target) / deltaTime : 0.0f;
    }
    return output;
}

// An axis that is switched off keeps its current value, and listeners hear only of real changes,
// after the bounds are up to date.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    const Vector2 current = c->AnchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    c->SetAnchoredPosition(position);
    UpdateBounds();
    onValueChanged.Raise(Vector2(Normalized(0), Normalized(1)));
}

bool ScrollRect::HandlesPointerEvent(PointerEventKind kind) const {
    return kind == PointerEventKind::BeginDrag || kind == PointerEventKind::Drag || kind == PointerEventKind::EndDrag;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*data*/) { velocity = Vector2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* view = ViewRect();
    if (view == nullptr || !content) return;
    UpdateBounds();
    // From the press, not from where the drag threshold was crossed: the content stays under
    // the finger.
    if (!view->ScreenToLocalPoint(data.pressPosition, pointerStartLocal)) return;
    contentStartPosition = content->AnchoredPosition();
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    // Also ignores drags whose start was refused in OnBeginDrag, which leaves no valid start
    // points.
    if (!dragging || view == nullptr || c == nullptr) return;
    Vector2 local;
    if (!view->ScreenToLocalPoint(data.position, local)) return;
    UpdateBounds();
    // Measured from the start of the drag instead of adding up deltas, so rounding and damping do
    // not build up.
    Vector2 position = contentStartPosition + (local - pointerStartLocal);
    // The bounds describe the content where it is now, so the limit test needs the distance from
    // there to the wanted position.
    const Vector2 offset = CalculateOffset(position - c->AnchoredPosition());
    position += offset;
    if (movementType == ScrollMovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            // The offset has already put the content back on the edge; this lets it out again by
            // the damped amount. In a view of 100, pulling 100 too far leaves it about 35.5 past
            // the edge.
            if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], viewBounds.Size()[axis]);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*data*/) { dragging = false; }

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    const float dt = GetRuntime().GetTime().unscaledDeltaTime;
    // The drag speed below divides by dt.
    if (dt <= 0.0f) return;
    UpdateBounds();
    const Vector2 offset = CalculateOffset(Vector2(0.0f));
    if (!dragging && (offset != Vector2(0.0f) || velocity != Vector2(0.0f))) {
        Vector2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == ScrollMovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity[axis];
                // Current position plus offset is the resting place at the edge, so the spring
                // pulls the content exactly there.
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                velocity[axis] = speed;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second; raising it to dt
                // makes the slowdown independent of frame rate. At 0.25, half the speed is left
                // after 0.5 seconds.
                velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity[axis]) < 1.0f) velocity[axis] = 0.0f;
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0.0f;
            }
        }
        if (movementType == ScrollMovementType::Clamped) {
            const Vector2 clampOffset = CalculateOffset(position - c->AnchoredPosition());
            position += clampOffset;
            // Hitting the end kills the speed into it.
            for (int axis = 0; axis < 2; ++axis) {
                if (clampOffset[axis] != 0.0f) velocity[axis] = 0.0f;
            }
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging && inertia) {
        const Vector2 now = c->AnchoredPosition();
        const Vector2 frameVelocity = (now - previousPosition) / dt;
        // Smooths uneven pointer movement: a frame of 0.02 seconds takes in a fifth of the new
        // speed, and one of 0.1 or longer replaces the old speed entirely.
        velocity = glm::mix(velocity, frameVelocity, std::min(1.0f, dt * 10.0f));
    }
    if (!horizontal) velocity.x = 0.0f;
    if (!vertical) velocity.y = 0.0f;
    // Stored last, so the next frame's difference covers just the movement made since this update.
    previousPosition = c->AnchoredPosition();
}

// Places the content directly, without limits and regardless of `horizontal`. Horizontal speed is
// dropped even when x is already right.
void ScrollRect::SetContentX(float x) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    velocity.x = 0.0f;
    const Vector2 p = c->AnchoredPosition();
    if (p.x == x) return;
    c->SetAnchoredPosition({x, p.y});
    // Keeps LateUpdate from reading this jump as drag speed.
    previousPosition = c->AnchoredPosition();
    UpdateBounds();
    onValueChanged.Raise(Vector2(Normalized(0), Normalized(1)));
}

float ScrollRect::ContentX() const {
    const RectTransform* c = content.Get();
    return c != nullptr ? c->AnchoredPosition().x : 0.0f;
}

// 0 means the min edges meet, 1 the max edges. With view 0 to 100 and content -50 to 250, 200
// units are hidden and 50 lie before the view, giving 0.25. When nothing is hidden the division is
// avoided and the result is 0 or 1.
float ScrollRect::Normalized(int axis) const {
    UpdateBounds();
    const float hidden = contentBounds.Size()[axis] - viewBounds.Size()[axis];
    if (hidden <= 1e-3f) return (viewBounds.min[axis] > contentBounds.min[axis] + 1e-3f) ? 1.0f : 0.0f;
    return (viewBounds.min[axis] - contentBounds.min[axis]) / hidden;
}

// The inverse of Normalized, with value not limited to 0 to 1. In the same example 0.5 wants the
// content's min edge at -100, so the content moves by -50.
void ScrollRect::SetNormalized(int axis, float value) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    UpdateBounds();
    const float hidden = contentBounds.Size()[axis] - viewBounds.Size()[axis];
    const float wantedMin = viewBounds.min[axis] - value * hidden;
    Vector2 p = c->AnchoredPosition();
    const float moved = p[axis] + wantedMin - contentBounds.min[axis];
    if (std::fabs(moved - p[axis]) < 1e-4f) return;
    p[axis] = moved;
    c->SetAnchoredPosition(p);
    velocity[axis] = 0.0f;
    UpdateBounds();
    onValueChanged.Raise(Vector2(Normalized(0), Normalized(1)));
}

float ScrollRect::HorizontalNormalizedPosition() const { return Normalized(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }
float ScrollRect::VerticalNormalizedPosition() const { return Normalized(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }

}  // namespace Engine
