#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace Engine {

RectTransform& RectTransform::Ensure(GameObject& object) {
    if (auto* rect = object.GetComponent<RectTransform>()) return *rect;
    return object.AddComponent<RectTransform>();
}

Canvas* RectTransform::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    return parent != nullptr ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

bool RectTransform::IsDrivenByCanvas() const {
    const Canvas* canvas = GetGameObject().GetComponent<Canvas>();
    return canvas != nullptr && canvas->IsRootCanvas();
}

Vector2 RectTransform::ParentSize() const {
    const RectTransform* parent = ParentRect();
    return parent != nullptr ? parent->Size() : Vector2(0.0f);
}

Vector2 RectTransform::Size() const {
    if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>(); canvas != nullptr && canvas->IsRootCanvas()) {
        return canvas->CanvasSize();
    }
    return ParentSize() * (anchorMax - anchorMin) + sizeDelta;
}

UiRect RectTransform::Rect() const {
    const Vector2 size = Size();
    const Vector2 min = -pivot * size;
    return {min, min + size};
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) return Vector2(0.0f);
    const Vector2 parentSize = parent->Size();
    const Vector2 parentMin = -parent->pivot * parentSize;
    return parentMin + parentSize * glm::mix(anchorMin, anchorMax, pivot);
}

void RectTransform::SyncFromTransform() const {
    if (!synced || IsDrivenByCanvas()) return;
    const Vector3 local = GetTransform().LocalPosition();
    const Vector2 now(local.x, local.y);
    // Same local position: nothing moved it (a parent change without keeping the world position
    // keeps the authored anchored position, as instantiating under a parent expects).
    if (now == syncedLocal) return;
    const Transform* parent = GetTransform().Parent();
    const Vector2 base = parent == syncedParent ? syncedReference : AnchorReference();
    anchoredPosition = now - base;
    syncedLocal = now;
    syncedReference = base;
    syncedParent = parent;
}

void RectTransform::WriteTransform() {
    if (IsDrivenByCanvas()) {
        GetGameObject().GetComponent<Canvas>()->DriveRootTransform();
        return;
    }
    const Vector2 reference = AnchorReference();
    const Vector2 wanted = reference + anchoredPosition;
    Transform& t = GetTransform();
    const Vector3 local = t.LocalPosition();
    if (local.x != wanted.x || local.y != wanted.y) t.SetLocalPosition({wanted.x, wanted.y, local.z});
    synced = true;
    syncedLocal = wanted;
    syncedReference = reference;
    syncedParent = t.Parent();
}

void RectTransform::ApplyChildren() {
    for (Transform* child : GetTransform().Children()) {
        if (auto* rect = child->GetGameObject().GetComponent<RectTransform>()) rect->ApplyLayoutRecursive();
    }
}

void RectTransform::ApplyLayoutRecursive() {
    SyncFromTransform();
    WriteTransform();
    ApplyChildren();
}

Vector2 RectTransform::AnchoredPosition() const {
    SyncFromTransform();
    return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    SyncFromTransform();
    anchoredPosition = value;
    WriteTransform();
}

void RectTransform::SetAnchorMin(Vector2 value) { SetAnchors(value, anchorMax); }
void RectTransform::SetAnchorMax(Vector2 value) { SetAnchors(anchorMin, value); }

void RectTransform::SetAnchors(Vector2 minValue, Vector2 maxValue) {
    SyncFromTransform();
    anchorMin = minValue;
    anchorMax = maxValue;
    WriteTransform();
    ApplyChildren();
}

void RectTransform::SetPivot(Vector2 value) {
    SyncFromTransform();
    pivot = value;
    WriteTransform();
    ApplyChildren();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    SyncFromTransform();
    sizeDelta = value;
    WriteTransform();
    ApplyChildren();
}

void RectTransform::SetSize(Vector2 size) { SetSizeDelta(size - ParentSize() * (anchorMax - anchorMin)); }

void RectTransform::Stretch(float left, float right, float bottom, float top) {
    SyncFromTransform();
    anchorMin = Vector2(0.0f);
    anchorMax = Vector2(1.0f);
    // With full-parent anchors the rect spans [left, W - right]; the pivot point sits inside it.
    sizeDelta = Vector2(-(left + right), -(bottom + top));
    anchoredPosition = Vector2(left * (1.0f - pivot.x) - right * pivot.x, bottom * (1.0f - pivot.y) - top * pivot.y);
    WriteTransform();
    ApplyChildren();
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const UiRect r = Rect();
    const Matrix4& m = GetTransform().LocalToWorldMatrix();
    auto at = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0.0f, 1.0f)); };
    return {at(r.min.x, r.min.y), at(r.min.x, r.max.y), at(r.max.x, r.max.y), at(r.max.x, r.min.y)};
}

UiRect RectTransform::ScreenRect() const {
    const float height = UiSystem::Of(GetRuntime()).ScreenSize().y;
    const auto corners = WorldCorners();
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
    return {p.x, UiSystem::Of(GetRuntime()).ScreenSize().y - p.y};
}

bool RectTransform::ScreenToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const {
    const Matrix4& m = GetTransform().LocalToWorldMatrix();
    const float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];  // of the screen-plane part
    if (std::fabs(det) < 1e-12f) return false;
    const float height = UiSystem::Of(GetRuntime()).ScreenSize().y;
    const Vector3 world(screenPoint.x, height - screenPoint.y, GetTransform().Position().z);
    const Vector3 local = GetTransform().InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    return ScreenToLocalPoint(screenPoint, local) && Rect().Contains(local);
}

void RectTransform::SetParent(Transform* newParent, bool keepScreenRect) {
    const Vector2 size = Size();
    GetTransform().SetParent(newParent, true);
    SyncFromTransform();
    if (keepScreenRect) sizeDelta = size - ParentSize() * (anchorMax - anchorMin);
    WriteTransform();
    ApplyChildren();
}

}  // namespace Engine
