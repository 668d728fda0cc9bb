#pragma once
// The rectangle of a UI element, beside its Transform on the same object. The Transform
// hierarchy is the UI hierarchy: sibling order is drawing order (later siblings on top).
//
// Spaces (all y up except where "screen" is said):
// - Local: canvas units, origin at this element's pivot. `Rect()` is in this space.
// - Parent-local: the parent's local space. The element's Transform local position (x, y) is
//   kept equal to  parentRect.min + parentSize * lerp(anchorMin, anchorMax, pivot)
//                  + anchoredPosition
//   so Transform world values, SetParent(worldPositionStays), Transform::Position() and
//   LossyScale() all work on UI elements as they do elsewhere.
// - UI world: what Transform::Position() returns for a UI element under a root canvas: window
//   pixels, origin bottom-left, y up (the root canvas maps its units to pixels).
// - Screen: window pixels, origin top-left, y down, as in UiDrawList and PointerEvent.
//   screen = (worldX, screenHeight - worldY).
//
// The anchored position is the stored value; when the Transform's local position is moved by
// other code (Transform::SetPosition, SetParent keeping the world position) the anchored
// position follows it the next time it is read or laid out. Resizing a parent keeps the
// children's anchored positions and size deltas, so stretched children stretch.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/UiRect.h"

#include <array>
#include <vector>

namespace Engine {

class Canvas;
class CanvasGroup;
class GameObject;
class Graphic;
class GraphicRaycaster;
class LayoutGroup;
class Mask;
class UiSystem;

// The UI components on one object, kept here so the per-frame walks never search components.
// Each component enters itself when it wakes and leaves when it is destroyed.
struct UiParts {
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    Graphic* graphic = nullptr;  // one per object
    Mask* mask = nullptr;
    GraphicRaycaster* raycaster = nullptr;
    LayoutGroup* layout = nullptr;
};

class RectTransform final : public Component {
public:
    // The object's RectTransform, added when missing (every UI component needs one).
    static RectTransform& Ensure(GameObject& object);

    [[nodiscard]] Vector2 AnchorMin() const { return anchorMin; }
    [[nodiscard]] Vector2 AnchorMax() const { return anchorMax; }
    [[nodiscard]] Vector2 Pivot() const { return pivot; }
    [[nodiscard]] Vector2 SizeDelta() const { return sizeDelta; }
    [[nodiscard]] Vector2 AnchoredPosition() const;
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 minValue, Vector2 maxValue);
    void SetPivot(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetSizeDelta(Vector2 value);
    // Sets the size delta so that the rect has this size under the current anchors.
    void SetSize(Vector2 size);
    // All four at once, laying out the subtree a single time (layout groups).
    void SetRect(Vector2 newAnchorMin, Vector2 newAnchorMax, Vector2 newSizeDelta, Vector2 newAnchoredPosition);
    // Anchors to all four parent edges with the given insets (0: fill the parent).
    void Stretch(float left = 0.0f, float right = 0.0f, float bottom = 0.0f, float top = 0.0f);

    // Size of the rect in canvas units: parentSize * (anchorMax - anchorMin) + sizeDelta.
    [[nodiscard]] Vector2 Size() const;
    // The rect in local space (origin at the pivot).
    [[nodiscard]] UiRect Rect() const;
    // Size of the parent rect (the canvas rect for children of a root canvas; zero without a
    // RectTransform parent).
    [[nodiscard]] Vector2 ParentSize() const;
    // Size() when the parent's size is already known (walks down the tree pass it along).
    [[nodiscard]] Vector2 SizeIn(Vector2 parentSize) const;

    // Corners in UI world space: bottom-left, top-left, top-right, bottom-right.
    [[nodiscard]] std::array<Vector3, 4> WorldCorners() const;
    // The smallest screen rectangle (pixels, y down) holding the element.
    [[nodiscard]] UiRect ScreenRect() const;
    // The pivot in screen pixels (y down).
    [[nodiscard]] Vector2 ScreenPosition() const;
    // A screen point (pixels, y down) in this element's local space; false when the element is
    // scaled to nothing.
    [[nodiscard]] bool ScreenToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const;
    [[nodiscard]] bool ContainsScreenPoint(Vector2 screenPoint) const;
    // Re-parents keeping the world position, rotation and scale (Transform::SetParent); with
    // `keepScreenRect` the size delta is also adjusted so the rect keeps its size under the new
    // parent's anchors (needed for stretched elements). Sibling index: last.
    void SetParent(Transform* newParent, bool keepScreenRect = true);
    // Re-parents keeping the rect values (anchors, pivot, anchored position, size delta) and lays
    // the element out under the new parent at once: placing an element made from a template.
    void SetParentKeepingLayout(Transform* newParent);

    // The nearest Canvas on this object or above it; null outside any canvas.
    [[nodiscard]] Canvas* GetCanvas() const;
    [[nodiscard]] RectTransform* ParentRect() const;

    // Writes this element's Transform from its rect values, and below it every child's.
    // The UiSystem's layout pass calls it from each root canvas; setters call it themselves.
    void ApplyLayoutRecursive();
    // The same, leaving out subtrees under a disabled canvas (hidden pages): the frame's layout
    // pass, which a canvas makes up for when it is enabled again.
    void ApplyVisibleLayout();

    [[nodiscard]] const UiParts& Parts() const { return parts; }
    void Attach(Canvas& part) { parts.canvas = &part; }
    void Attach(CanvasGroup& part) { parts.group = &part; }
    void Attach(Graphic& part);
    void Attach(Mask& part) { parts.mask = &part; }
    void Attach(GraphicRaycaster& part) { parts.raycaster = &part; }
    void Attach(LayoutGroup& part) { parts.layout = &part; }
    void Detach(const Component& part);
    // The RectTransforms of the children in sibling order; null for a child without one (its
    // subtree is not part of the UI). Valid until the children change.
    [[nodiscard]] const std::vector<RectTransform*>& ChildRects() const;
    [[nodiscard]] UiSystem& System() const;

protected:
    // Places the Transform from the (default) rect values, so a new element starts laid out.
    void Awake() override { WriteTransform(); }
    bool CanBeDisabled() const override { return false; }

private:
    // Reads a move of the Transform made behind this rect's back into the anchored position.
    void SyncFromTransform() const;
    // Sets the Transform's local x, y from the rect values (after SyncFromTransform).
    void WriteTransform();
    void WriteTransformAt(Vector2 reference);
    void ApplyChildren();
    void ApplyTree(const RectTransform* parent, Vector2 parentSize, bool visibleOnly = false);
    [[nodiscard]] Vector2 AnchorReference() const;  // parent-local point the anchored position is from
    [[nodiscard]] Vector2 ReferenceIn(const RectTransform* parent, Vector2 parentSize) const;
    [[nodiscard]] bool IsDrivenByCanvas() const;

    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    Vector2 pivot{0.5f};
    Vector2 sizeDelta{100.0f};
    mutable Vector2 anchoredPosition{0.0f};

    // What the Transform held when this rect last wrote or read it.
    mutable bool synced = false;
    mutable Vector2 syncedLocal{0.0f};
    mutable Vector2 syncedReference{0.0f};
    mutable const Transform* syncedParent = nullptr;

    UiParts parts;
    mutable UiSystem* system = nullptr;
    mutable const Transform* cachedParent = nullptr;
    mutable Ref<RectTransform> cachedParentRect;
    mutable std::vector<const Transform*> childTransforms;
    mutable std::vector<Ref<RectTransform>> childRefs;
    mutable std::vector<RectTransform*> childRects;
};

}  // namespace Engine
