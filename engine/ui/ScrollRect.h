#pragma once
// A scroll view: dragging moves `content` inside the viewport (this object's rect unless
// `viewport` is set) along the enabled axes; released, it coasts with `velocity` decaying by
// `decelerationRate` per second (0.135: to 13.5% after one second) and stops below 1 unit/s.
// At the ends: Elastic lets the content be pulled past the edge with growing resistance and
// springs it back (smooth-damped over `elasticity` seconds), Clamped stops it at the edge,
// Unrestricted lets it go anywhere. Movement runs in LateUpdate on unscaled time, so a page
// open during a pause still scrolls.
//
// All positions are the content's anchored position, in the content parent's units (the
// content is expected to be a child of the viewport).
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class RectTransform;

enum class ScrollMovementType { Unrestricted, Elastic, Clamped };

class ScrollRect final : public Behaviour, public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's rect
    bool horizontal = true;
    bool vertical = false;
    ScrollMovementType movementType = ScrollMovementType::Elastic;
    float elasticity = 0.1f;  // seconds
    bool inertia = true;
    float decelerationRate = 0.135f;
    // Raised with the normalized position whenever the content moves.
    Event<Vector2> onValueChanged;

    [[nodiscard]] Vector2 Velocity() const { return velocity; }
    void SetVelocity(Vector2 value) { velocity = value; }
    void StopMovement() { velocity = Vector2(0.0f); }
    [[nodiscard]] bool IsDragging() const { return dragging; }

    // Places the content at anchored x (the scroll strip's "content x") and stops coasting.
    void SetContentX(float x);
    [[nodiscard]] float ContentX() const;
    // 0 shows the content's left edge, 1 its right edge (0 when it fits in the viewport).
    [[nodiscard]] float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    [[nodiscard]] float VerticalNormalizedPosition() const;  // 0 bottom, 1 top
    void SetVerticalNormalizedPosition(float value);

    [[nodiscard]] bool HandlesPointerEvent(PointerEventKind kind) const override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    // The resistance of an elastic pull: `overStretch` units past the edge move the content by
    // less, approaching `viewSize` asymptotically.
    [[nodiscard]] static float RubberDelta(float overStretch, float viewSize);
    // The critically damped spring used for the spring-back (same contract as the usual
    // SmoothDamp: `velocity` is read and updated).
    [[nodiscard]] static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    [[nodiscard]] RectTransform* ViewRect() const;
    void UpdateBounds() const;
    [[nodiscard]] Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalized(int axis, float value);
    [[nodiscard]] float Normalized(int axis) const;

    Vector2 velocity{0.0f};
    bool dragging = false;
    Vector2 pointerStartLocal{0.0f};
    Vector2 contentStartPosition{0.0f};
    Vector2 previousPosition{0.0f};
    mutable UiRect viewBounds;
    mutable UiRect contentBounds;
};

}  // namespace Engine
