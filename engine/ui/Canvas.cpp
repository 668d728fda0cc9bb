/*
 * Turns the window size into a scale factor and fits a root canvas's transform to it, then has the
 * rect tree below laid out. Scale settings are read from the topmost canvas, so those stored on a
 * nested canvas do not affect the result. Each scaling setter stores its value and runs Relayout,
 * which goes up to the root, drives its transform and lays out downwards from there. Awake must
 * run first to attach the rect and register with the UiSystem; OnDestroy undoes both.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float Canvas::ComputeScaleFactor(Vector2 screenPixels, Vector2 reference, CanvasScreenMatchMode mode, float match) {
    // Written as a negated test so that NaN sizes also end up at 1, along with zero and negative
    // ones; past this line both ratios are above 0, as log2 needs.
    if (!(reference.x > 0.0f && reference.y > 0.0f && screenPixels.x > 0.0f && screenPixels.y > 0.0f)) return 1.0f;
    const float sx = screenPixels.x / reference.x;
    const float sy = screenPixels.y / reference.y;
    switch (mode) {
        // A 2560x1080 screen against 1920x1080 gives sx = 1.33 and sy = 1: Expand picks 1, Shrink
        // 1.33.
        case CanvasScreenMatchMode::Expand: return std::min(sx, sy);
        case CanvasScreenMatchMode::Shrink: return std::max(sx, sy);
        case CanvasScreenMatchMode::MatchWidthOrHeight: break;
    }
    const float blended = Math::Lerp(std::log2(sx), std::log2(sy), match);
    return std::exp2(blended);
}

float Canvas::ScaleFactor() const {
    const Canvas& root = RootCanvas();
    if (root.scaleMode == CanvasScaleMode::ConstantPixelSize) {
        return root.constantScaleFactor > 0.0f ? root.constantScaleFactor : 1.0f;
    }
    return ComputeScaleFactor(PixelSize(), root.referenceResolution, root.screenMatchMode, root.matchWidthOrHeight);
}

// Before Awake has cached `system`, the lookup goes through the runtime instead.
Vector2 Canvas::PixelSize() const { return (system != nullptr ? *system : UiSystem::Of(GetRuntime())).ScreenSize(); }

Vector2 Canvas::CanvasSize() const { return PixelSize() / ScaleFactor(); }

bool Canvas::IsRootCanvas() const {
    const std::uint64_t epoch = Transform::HierarchyEpoch();
    // The parent walk is repeated only after the hierarchy epoch has moved, which creating or
    // destroying a canvas also causes.
    if (rootEpoch == epoch) return rootCached;
    rootCached = true;
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        if (t->GetGameObject().GetComponent<Canvas>() != nullptr) {
            rootCached = false;
            break;
        }
    }
    rootEpoch = epoch;
    return rootCached;
}

Canvas& Canvas::RootCanvas() { return const_cast<Canvas&>(static_cast<const Canvas*>(this)->RootCanvas()); }

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        // No break here: the last canvas met on the way up is the topmost.
        if (const Canvas* c = t->GetGameObject().GetComponent<Canvas>()) root = c;
    }
    return *root;
}

int Canvas::EffectiveSortOrder() const {
    if (overrideSorting) return sortOrder;
    const Canvas* sorting = this;
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        if (const Canvas* c = t->GetGameObject().GetComponent<Canvas>()) {
            sorting = c;
            // The nearest overriding ancestor decides; without one the walk ends at the root.
            // Below a nested canvas overriding with 5, under a root of 0, the answer is 5.
            if (c->overrideSorting) break;
        }
    }
    return sorting->sortOrder;
}

void Canvas::DriveRootTransform() {
    if (!IsRootCanvas()) return;
    const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    const Vector2 pivot = rect != nullptr ? rect->Pivot() : Vector2(0.5f);  // root canvases only: rare
    const Vector2 pixels = PixelSize();
    const float scale = ScaleFactor();
    Transform& t = GetTransform();
    // With a pivot of 0.5 on 1920x1080 pixels this is (960, 540, 0).
    const Vector3 position(pixels.x * pivot.x, pixels.y * pivot.y, 0.0f);
    if (t.LocalPosition() != position) t.SetLocalPosition(position);
    const Vector3 scale3(scale, scale, scale);
    if (t.LocalScale() != scale3) t.SetLocalScale(scale3);
}

void Canvas::Relayout() {
    Canvas& root = RootCanvas();
    root.DriveRootTransform();
    if (auto* rect = root.GetGameObject().GetComponent<RectTransform>()) rect->ApplyLayoutRecursive();
}

void Canvas::SetScaleMode(CanvasScaleMode value) {
    scaleMode = value;
    Relayout();
}
void Canvas::SetReferenceResolution(Vector2 value) {
    referenceResolution = value;
    Relayout();
}
void Canvas::SetScreenMatchMode(CanvasScreenMatchMode value) {
    screenMatchMode = value;
    Relayout();
}
void Canvas::SetMatchWidthOrHeight(float value) {
    matchWidthOrHeight = Math::Clamp01(value);
    Relayout();
}
void Canvas::SetConstantScaleFactor(float value) {
    // Zero or negative values are kept as given, but ScaleFactor treats them as 1.
    constantScaleFactor = value;
    Relayout();
}

void Canvas::Awake() {
    system = &UiSystem::Of(GetRuntime());
    RectTransform::Ensure(GetGameObject()).Attach(*this);
    UiSystem::Of(GetRuntime()).Register(*this);
    registered = true;
    DriveRootTransform();
}

void Canvas::OnEnable() {
    // The frame's layout leaves disabled canvases alone: catch up before anyone reads this one.
    if (system != nullptr) system->LayoutSubtree(RectTransform::Ensure(GetGameObject()));
}

void Canvas::OnDestroy() {
    if (registered) UiSystem::Of(GetRuntime()).Unregister(*this);
    registered = false;
    // Uses a plain lookup, not Ensure, so teardown never adds a RectTransform.
    if (auto* rect = GetGameObject().GetComponent<RectTransform>()) rect->Detach(*this);
}

}  // namespace Engine
