#pragma once
// The root of a UI tree drawn over the screen. A Canvas on an object without a Canvas above it
// is a root canvas: it drives its own Transform so that UI world space is window pixels with
// the origin at the bottom-left and y up (see RectTransform.h), and its rect is the screen
// divided by the scale factor, in canvas units.
//
// A Canvas below another one is a nested canvas: it takes part in its parent's layout, and its
// `enabled` switch shows or hides its subtree (pages toggle their canvas this way). With
// `overrideSorting` it is drawn and hit-tested at its own `sortOrder` among the root canvases.
//
// Scale with screen size follows the usual canvas-scaler rule: with match m in 0..1,
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), m)
// so m = 0 keeps the reference width on screen, m = 1 the reference height, and values between
// blend in log space (a screen twice as wide and equally high at m = 0.5 scales by sqrt 2).
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace Engine {

class UiSystem;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class CanvasScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas final : public Component {
public:
    // Drawing order among canvases: higher on top; equal orders keep creation order.
    int sortOrder = 0;
    // Nested canvases only: draw and hit-test at `sortOrder` instead of in the parent's order.
    bool overrideSorting = false;

    // Scaling. Each setter lays the canvas out again at once (Transform values of the elements
    // below are current right after it).
    [[nodiscard]] CanvasScaleMode ScaleMode() const { return scaleMode; }
    void SetScaleMode(CanvasScaleMode value);
    // Used while the mode is ScaleWithScreenSize.
    [[nodiscard]] Vector2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(Vector2 value);
    [[nodiscard]] CanvasScreenMatchMode ScreenMatchMode() const { return screenMatchMode; }
    void SetScreenMatchMode(CanvasScreenMatchMode value);
    [[nodiscard]] float MatchWidthOrHeight() const { return matchWidthOrHeight; }  // 0 width, 1 height
    void SetMatchWidthOrHeight(float value);
    // Used while the mode is ConstantPixelSize.
    [[nodiscard]] float ConstantScaleFactor() const { return constantScaleFactor; }
    void SetConstantScaleFactor(float value);

    // Canvas units to pixels, of this canvas's root canvas.
    [[nodiscard]] float ScaleFactor() const;
    // Window size in pixels (UiSystem::ScreenSize of the runtime).
    [[nodiscard]] Vector2 PixelSize() const;
    // Size of the root canvas rect in canvas units: the screen divided by the scale factor.
    [[nodiscard]] Vector2 CanvasSize() const;
    [[nodiscard]] bool IsRootCanvas() const;
    // The topmost canvas of this one's chain (itself for a root canvas).
    [[nodiscard]] Canvas& RootCanvas();
    [[nodiscard]] const Canvas& RootCanvas() const;
    // The order this canvas is drawn with: its own for roots and override-sorting canvases,
    // otherwise the one of the canvas it is drawn with.
    [[nodiscard]] int EffectiveSortOrder() const;

    // The pure scaler formula, for tests and the curtain's reference-size maths.
    [[nodiscard]] static float ComputeScaleFactor(Vector2 screenPixels, Vector2 reference, CanvasScreenMatchMode mode,
                                                  float match);

    // A root canvas places its Transform: pivot at the matching screen point, scale = scale factor.
    void DriveRootTransform();
    // DriveRootTransform, then the layout of everything below (after scale or screen changes).
    void Relayout();

    // Canvases on ancestors change what IsRootCanvas answers, as re-parenting does.
    Canvas() { Transform::NoteHierarchyChange(); }
    ~Canvas() override { Transform::NoteHierarchyChange(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920.0f, 1080.0f};
    CanvasScreenMatchMode screenMatchMode = CanvasScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float constantScaleFactor = 1.0f;
    bool registered = false;
    UiSystem* system = nullptr;
    // IsRootCanvas as of `rootEpoch` (Transform::HierarchyEpoch): sizes ask it all the time.
    mutable std::uint64_t rootEpoch = 0;
    mutable bool rootCached = false;
};

}  // namespace Engine
