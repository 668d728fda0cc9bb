#pragma once
// The UI of one runtime: the screen size, the canvases, layout, hit tests and the draw list.
// Created on first use (UiSystem::Of) and owned by the runtime; a new runtime starts clean.
//
// Order: canvases are drawn by sort order (ties: creation order); inside a canvas depth first
// in sibling order, a parent before its children, so later siblings are on top. Hit tests see
// the same order from the top down. Only objects with a RectTransform take part: a subtree under
// a plain object inside a canvas is not drawn or hit.
#include "engine/core/Runtime.h"
#include "engine/math/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EstimatingTextMeasurer.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

#include <string>
#include <vector>

namespace Engine {

class Canvas;
class Graphic;
class LayoutGroup;
class RectTransform;

class UiSystem final : public FrameSystem {
public:
    static constexpr Vector2 DefaultScreenSize{1280.0f, 720.0f};

    UiSystem() = default;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    [[nodiscard]] static UiSystem& Of(Runtime& runtime);
    [[nodiscard]] static UiSystem& Current() { return Of(Runtime::Current()); }

    // Window size in pixels; the platform sets it every frame (headless: 1280x720).
    // Sizes below one pixel are refused with an error.
    void SetScreenSize(Vector2 pixels);
    [[nodiscard]] Vector2 ScreenSize() const { return screenSize; }

    // The measurer used for best fit and preferred sizes. Not owned; it must outlive its use
    // here. Null restores the built-in estimating one.
    void SetTextMeasurer(const TextMeasurer* measurer);
    [[nodiscard]] const TextMeasurer& Measurer() const { return measurer != nullptr ? *measurer : estimating; }

    // The language the interface shows (a text table code) and whether it reads right to left.
    // Right to left, every text reads right to left and a text aligned to one side is drawn at
    // the other. `onTextLanguageChanged` tells the fonts (which pick faces by language).
    void SetTextLanguage(const std::string& language, bool rightToLeft);
    [[nodiscard]] const std::string& TextLanguage() const { return textLanguage; }
    [[nodiscard]] bool IsRightToLeft() const { return rightToLeft; }
    Event<const std::string&> onTextLanguageChanged;

    // Places every root canvas on the screen, runs the layout groups and brings every element's
    // Transform in step with its rect. Runs each frame after Update (so LateUpdate sees laid-out
    // rows), and draws and hit tests call it themselves.
    // Subtrees under a disabled canvas (hidden pages) are left as they are; a canvas lays its
    // subtree out when it is enabled again (LayoutSubtree), so a shown page is never stale.
    void UpdateLayout();
    // Runs the layout groups under `rect` and brings its subtree in step, as the frame's pass does.
    void LayoutSubtree(RectTransform& rect);
    void OnAfterUpdate(float /*dt*/) override { UpdateLayout(); }
    // Rewrites `list` with this frame's quads and texts (reusing its storage).
    void BuildDrawList(UiDrawList& list);

    // The topmost graphic that takes a pointer hit at a screen point (pixels, y down): a raycast
    // target on an active object, inside its rect and every mask above it, with every canvas
    // group above blocking raycasts and no disabled raycaster on its canvases. Null over nothing.
    [[nodiscard]] Graphic* Raycast(Vector2 screenPoint);
    // Every such graphic, topmost first.
    void RaycastAll(Vector2 screenPoint, std::vector<Graphic*>& hits);

    // Screen pixels (y down) to UI world space (pixels, y up) and back.
    [[nodiscard]] Vector2 ScreenToUiWorld(Vector2 screenPoint) const { return {screenPoint.x, screenSize.y - screenPoint.y}; }
    [[nodiscard]] Vector2 UiWorldToScreen(Vector2 worldPoint) const { return {worldPoint.x, screenSize.y - worldPoint.y}; }

    [[nodiscard]] const std::vector<Canvas*>& Canvases() const { return canvases; }
    // Called by Canvas when it wakes and when it is destroyed.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

private:
    struct WalkState {
        CanvasGroupState group;
        bool raycastable = true;
        UiRect clip{Vector2(-1e9f), Vector2(1e9f)};
    };
    enum class WalkMode { Draw, Raycast, CollectLayout };

    void SortBuckets();
    [[nodiscard]] bool EntryState(const Canvas& bucket, WalkState& state) const;
    void Walk(RectTransform& rect, Vector2 parentSize, WalkState state, bool isBucketRoot, WalkMode mode);
    [[nodiscard]] static RectTransform& RootRect(Canvas& canvas);
    [[nodiscard]] static bool ContainsPoint(const RectTransform& rect, Vector2 size, Vector2 screenPoint);

    Vector2 screenSize = DefaultScreenSize;
    EstimatingTextMeasurer estimating;
    const TextMeasurer* measurer = nullptr;
    std::string textLanguage = "en";
    bool rightToLeft = false;
    std::vector<Canvas*> canvases;  // registration order
    std::vector<Canvas*> buckets;   // canvases drawn on their own, by sort order
    std::vector<LayoutGroup*> layoutGroups;
    std::vector<Canvas*> layoutRoots;  // this frame's active, enabled root canvases
    // Scratch of the walk in progress.
    UiDrawListWriter* writer = nullptr;
    Vector2 rayPoint{0.0f};
    std::vector<Graphic*>* rayHits = nullptr;
    std::vector<Graphic*> rayScratch;
};

}  // namespace Engine
