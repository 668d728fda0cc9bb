/*
 * Turns anchors, pivot, size delta and anchored position into the Transform's local position, and
 * answers size, corner and hit questions from the same values. Sizes depend on the parent: the
 * getters climb the ancestors for them, while a layout walk carries each size down so that no
 * level climbs again. A setter first takes in any outside move of the Transform, then stores its
 * values, writes the Transform and lays out the children if their reference points may have
 * shifted. The synced fields hold the last known Transform state, and comparing against them is
 * how an outside move is noticed.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace Engine {

RectTransform& RectTransform::Ensure(GameObject& object) {
    if (auto* rect = object.GetComponent<RectTransform>()) return *rect;
    return object.AddComponent<RectTransform>();
}

UiSystem& RectTransform::System() const {
    if (system == nullptr) system = &UiSystem::Of(GetRuntime());
    return *system;
}

void RectTransform::Attach(Graphic& part) {
    // Unlike the other parts, where the latest one attached wins, the first graphic keeps the
    // slot. Attaching the same graphic again passes quietly.
    if (parts.graphic != nullptr && parts.graphic != &part) {
        Log::ErrorF("[UI]: '{}' already has a graphic; only the first one is drawn", GetGameObject().Name());
        return;
    }
    parts.graphic = &part;
}

void RectTransform::Detach(const Component& part) {
    // Slots are matched by address, so a graphic that was refused by Attach can be detached
    // without clearing the slot of the one that is drawn.
    const auto same = [&](const Component* c) { return c == &part; };
    if (same(parts.canvas)) parts.canvas = nullptr;
    if (same(parts.group)) parts.group = nullptr;
    if (same(parts.graphic)) parts.graphic = nullptr;
    if (same(parts.mask)) parts.mask = nullptr;
    if (same(parts.raycaster)) parts.raycaster = nullptr;
    if (same(parts.layout)) parts.layout = nullptr;
}

const std::vector<RectTransform*>& RectTransform::ChildRects() const {
    const auto& children = GetTransform().Children();
    const size_t n = children.size();
    // The cached list must match in length and in order, so reordering siblings rebuilds it too.
    // The length test comes first and keeps the loop from reading past the end of the cached list.
    bool same = childTransforms.size() == n;
    for (size_t i = 0; same && i < n; ++i) same = childTransforms[i] == children[i];
    if (!same) {
        childTransforms.assign(children.begin(), children.end());
        childRefs.assign(n, Ref<RectTransform>());
        childRects.assign(n, nullptr);
    }
    for (size_t i = 0; i < n; ++i) {
        RectTransform* r = childRefs[i].Get();
        // Children without a rect are looked up again: they may have gained one since.
        if (r == nullptr) {
            r = children[i]->GetGameObject().GetComponent<RectTransform>();
            childRefs[i] = Ref<RectTransform>(r);
        }
        childRects[i] = r;
    }
    return childRects;
}

Canvas* RectTransform::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    if (parent == nullptr) return nullptr;
    // Only a found rect is served from the cache. A parent without one is searched again on each
    // call, so a rect added to it later is picked up. The search looks at the direct parent alone
    // and does not skip to a grandparent.
    if (parent == cachedParent) {
        if (RectTransform* r = cachedParentRect.Get()) return r;
    }
    RectTransform* r = parent->GetGameObject().GetComponent<RectTransform>();
    cachedParent = parent;
    cachedParentRect = Ref<RectTransform>(r);
    return r;
}

// A root canvas dictates size and placement, so the anchors and size delta stored on its own rect
// have no say in Size() or in layout.
bool RectTransform::IsDrivenByCanvas() const { return parts.canvas != nullptr && parts.canvas->IsRootCanvas(); }

Vector2 RectTransform::ParentSize() const {
    const RectTransform* parent = ParentRect();
    return parent != nullptr ? parent->Size() : Vector2(0.0f);
}

Vector2 RectTransform::Size() const {
    if (IsDrivenByCanvas()) return parts.canvas->CanvasSize();
    return ParentSize() * (anchorMax - anchorMin) + sizeDelta;
}

Vector2 RectTransform::SizeIn(Vector2 parentSize) const {
    if (IsDrivenByCanvas()) return parts.canvas->CanvasSize();
    return parentSize * (anchorMax - anchorMin) + sizeDelta;
}

UiRect RectTransform::Rect() const {
    const Vector2 size = Size();
    // The pivot is the local origin: a width of 100 with pivot 0.25 spans -25 to 75.
    const Vector2 min = -pivot * size;
    return {min, min + size};
}

Vector2 RectTransform::ReferenceIn(const RectTransform* parent, Vector2 parentSize) const {
    if (parent == nullptr) return Vector2(0.0f);
    const Vector2 parentMin = -parent->pivot * parentSize;
    // Works in the parent's local space, whose origin is the parent's pivot. With a parent 200
    // wide and pivot 0.5, its left edge is -100; anchors 0 and 1 with an own pivot of 0.25 give
    // -100 + 200 * 0.25 = -50.
    return parentMin + parentSize * glm::mix(anchorMin, anchorMax, pivot);
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    return ReferenceIn(parent, parent != nullptr ? parent->Size() : Vector2(0.0f));
}

void RectTransform::SyncFromTransform() const {
    // Before the first write there is no recorded state to compare with, so a difference would not
    // mean a move.
    if (!synced || IsDrivenByCanvas()) return;
    const Vector3 local = GetTransform().LocalPosition();
    const Vector2 now(local.x, local.y);
    // Same local position: nothing moved it (a parent change without keeping the world position
    // keeps the authored anchored position, as instantiating under a parent expects).
    if (now == syncedLocal) return;
    const Transform* parent = GetTransform().Parent();
    // Under the same parent the move is measured from the reference used for the last write, even
    // if the parent has been resized since; the next write then adds the new reference. Under
    // another parent the old reference belongs to a different space and is worked out afresh. For
    // example, a reference of 20 and a local x moved to 50 give an anchored x of 30.
    const Vector2 base = parent == syncedParent ? syncedReference : AnchorReference();
    anchoredPosition = now - base;
    syncedLocal = now;
    syncedReference = base;
    syncedParent = parent;
}

void RectTransform::WriteTransformAt(Vector2 reference) {
    const Vector2 wanted = reference + anchoredPosition;
    Transform& t = GetTransform();
    const Vector3 local = t.LocalPosition();
    // Local z is carried over, since layout decides only x and y. An unchanged position skips the
    // Transform call.
    if (local.x != wanted.x || local.y != wanted.y) t.SetLocalPosition({wanted.x, wanted.y, local.z});
    synced = true;
    // Recording what was just written keeps the next sync from taking this write for an outside
    // move.
    syncedLocal = wanted;
    syncedReference = reference;
    syncedParent = t.Parent();
}

void RectTransform::WriteTransform() {
    if (IsDrivenByCanvas()) {
        parts.canvas->DriveRootTransform();
        return;
    }
    WriteTransformAt(AnchorReference());
}

void RectTransform::ApplyTree(const RectTransform* parent, Vector2 parentSize, bool visibleOnly) {
    // Returns before this element is written as well, so a disabled canvas keeps its old placement
    // along with its subtree. Setters leave visibleOnly false and therefore lay out hidden
    // subtrees too.
    if (visibleOnly && parts.canvas != nullptr && !parts.canvas->IsEnabled()) return;
    Vector2 size;
    if (IsDrivenByCanvas()) {
        parts.canvas->DriveRootTransform();
        size = parts.canvas->CanvasSize();
    } else {
        // Must come before the write, which would otherwise put the Transform back and lose a move
        // made by other code.
        SyncFromTransform();
        WriteTransformAt(ReferenceIn(parent, parentSize));
        size = parentSize * (anchorMax - anchorMin) + sizeDelta;
    }
    // Index loop over a copy-free view: a child's own call may rebuild this list only if the
    // hierarchy changes, which layout never does.
    const std::vector<RectTransform*>& children = ChildRects();
    for (size_t i = 0; i < children.size(); ++i) {
        if (RectTransform* child = children[i]) child->ApplyTree(this, size, visibleOnly);
    }
}

void RectTransform::ApplyChildren() {
    const Vector2 size = Size();
    const std::vector<RectTransform*>& children = ChildRects();
    for (size_t i = 0; i < children.size(); ++i) {
        if (RectTransform* child = children[i]) child->ApplyTree(this, size);
    }
}

void RectTransform::ApplyLayoutRecursive() {
    const RectTransform* parent = ParentRect();
    ApplyTree(parent, parent != nullptr ? parent->Size() : Vector2(0.0f));
}

void RectTransform::ApplyVisibleLayout() {
    const RectTransform* parent = ParentRect();
    ApplyTree(parent, parent != nullptr ? parent->Size() : Vector2(0.0f), true);
}

Vector2 RectTransform::AnchoredPosition() const {
    SyncFromTransform();
    return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    SyncFromTransform();
    anchoredPosition = value;
    // Children are not laid out here: their local positions are relative to this element, so they
    // travel with it.
    WriteTransform();
}

void RectTransform::SetAnchorMin(Vector2 value) { SetAnchors(value, anchorMax); }
void RectTransform::SetAnchorMax(Vector2 value) { SetAnchors(anchorMin, value); }

void RectTransform::SetAnchors(Vector2 minValue, Vector2 maxValue) {
    // Runs before the anchors change, because after a change of parent the sync computes its
    // reference from the current anchors.
    SyncFromTransform();
    if (anchorMin == minValue && anchorMax == maxValue) return;
    anchorMin = minValue;
    anchorMax = maxValue;
    WriteTransform();
    ApplyChildren();
}

void RectTransform::SetPivot(Vector2 value) {
    SyncFromTransform();
    if (pivot == value) return;
    pivot = value;
    WriteTransform();
    // Children measure from this rect's lower-left corner, which lies at -pivot * size, so a new
    // pivot shifts their reference points even though the size stays the same.
    ApplyChildren();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    SyncFromTransform();
    if (sizeDelta == value) return;
    sizeDelta = value;
    WriteTransform();
    ApplyChildren();
}

// With a parent 200 wide and anchors 0 and 1, asking for a width of 150 stores a delta of -50.
void RectTransform::SetSize(Vector2 size) { SetSizeDelta(size - ParentSize() * (anchorMax - anchorMin)); }

void RectTransform::SetRect(Vector2 newAnchorMin, Vector2 newAnchorMax, Vector2 newSizeDelta, Vector2 newAnchoredPosition) {
    SyncFromTransform();
    const bool resized = anchorMin != newAnchorMin || anchorMax != newAnchorMax || sizeDelta != newSizeDelta;
    // Nothing changed means no write and no walk below, which matters to callers that repeat the
    // same values in each layout pass. A change of position alone also spares the children.
    if (!resized && anchoredPosition == newAnchoredPosition) return;
    anchorMin = newAnchorMin;
    anchorMax = newAnchorMax;
    sizeDelta = newSizeDelta;
    anchoredPosition = newAnchoredPosition;
    WriteTransform();
    if (resized) ApplyChildren();
}

void RectTransform::Stretch(float left, float right, float bottom, float top) {
    // With full-parent anchors the rect spans [left, W - right]; the pivot point sits inside it.
    SetRect(Vector2(0.0f), Vector2(1.0f), Vector2(-(left + right), -(bottom + top)),
            Vector2(left * (1.0f - pivot.x) - right * pivot.x, bottom * (1.0f - pivot.y) - top * pivot.y));
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const UiRect r = Rect();
    const Matrix4& m = GetTransform().LocalToWorldMatrix();
    auto at = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0.0f, 1.0f)); };
    return {at(r.min.x, r.min.y), at(r.min.x, r.max.y), at(r.max.x, r.max.y), at(r.max.x, r.min.y)};
}

UiRect RectTransform::ScreenRect() const {
    const float height = System().ScreenSize().y;
    const auto corners = WorldCorners();
    // Starts inside out so that the first corner replaces both bounds. The bounds are gathered
    // after the y flip, which swaps top and bottom, and cover a rotated element as well.
    UiRect out{Vector2(1e30f), Vector2(-1e30f)};
    for (const Vector3& c : corners) {
        const Vector2 screen(c.x, height - c.y);
        out.min = glm::min(out.min, screen);
        out.max = glm::max(out.max, screen);
    }
    return out;
}

Vector2 RectTransform::ScreenPosition() const {
    const Vector3 p = GetTransform().Position();
    return {p.x, System().ScreenSize().y - p.y};
}

bool RectTransform::ScreenToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const {
    // UI lies in the screen plane: invert the 2D part of the local-to-world matrix.
    const Matrix4& m = GetTransform().LocalToWorldMatrix();
    const float a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1];
    const float det = a * d - b * c;
    // A determinant this close to zero means the element has collapsed to a line or a point and
    // has no inverse; localPoint is left untouched.
    if (std::fabs(det) < 1e-12f) return false;
    const float wx = screenPoint.x - m[3][0];
    const float wy = (System().ScreenSize().y - screenPoint.y) - m[3][1];
    // Inverse of the 2x2 part, applied after removing the translation. With scale 2 and
    // translation 100, screen x 140 gives wx = 40 and det = 4, hence 2 * 40 / 4 = 20.
    localPoint = {(d * wx - c * wy) / det, (a * wy - b * wx) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    return ScreenToLocalPoint(screenPoint, local) && Rect().Contains(local);
}

void RectTransform::SetParentKeepingLayout(Transform* newParent) {
    // Takes in a pending move while the old parent's reference still applies.
    SyncFromTransform();
    GetTransform().SetParent(newParent, false);
    syncedLocal = Vector2(GetTransform().LocalPosition());  // not a move: the rect values rule
    ApplyLayoutRecursive();
}

void RectTransform::SetParent(Transform* newParent, bool keepScreenRect) {
    // Has to be read before the move, since a stretched rect takes its size from the old parent.
    const Vector2 size = Size();
    GetTransform().SetParent(newParent, true);
    // Keeping the world position changes the local one, and this turns it into an anchored
    // position under the new parent.
    SyncFromTransform();
    // A rect stretched over 400 with delta 0, moved under a parent 300 wide, gets a delta of 100
    // and stays 400 wide.
    if (keepScreenRect) sizeDelta = size - ParentSize() * (anchorMax - anchorMin);
    WriteTransform();
    ApplyChildren();
}

}  // namespace Engine
