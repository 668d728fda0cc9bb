#pragma once
// Base of everything the UI draws (Image, Text). A graphic is drawn over its RectTransform's
// rect; with `raycastTarget` it also takes pointer hits there (whatever its alpha).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class RectTransform;

// What the walk over the UI tree hands each graphic it draws.
struct UiDrawContext {
    float alpha = 1.0f;                             // product of the canvas groups above
    UiRect clip{Vector2(-1e9f), Vector2(1e9f)};     // screen pixels, y down
    float screenHeight = 720.0f;
    const TextMeasurer* measurer = nullptr;         // never null during a build
    UiRect localRect;                               // the graphic's Rect(), computed by the walk
};

// Component-wise product (colour times tint).
[[nodiscard]] inline Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // A multiplier over `color` owned by a Button's colour transition, so the authored colour is
    // never overwritten by pressed/disabled looks.
    [[nodiscard]] Color Tint() const { return tint; }
    void SetTint(Color value) { tint = value; }
    // `color` times the tint.
    [[nodiscard]] Color DrawColor() const { return Multiply(color, tint); }

    // Null only when the RectTransform was destroyed on its own.
    [[nodiscard]] RectTransform* GetRect() const;

    // Appends this graphic to the list (the walk calls it for enabled graphics of active objects).
    virtual void Emit(UiDrawListWriter& writer, const UiDrawContext& context) const = 0;

    // The rect on screen as the draw list wants it: centre-sized box in pixels (y down) and a
    // clockwise rotation about its centre. False when the graphic has no rect or no area.
    bool ScreenBox(float screenHeight, Vector2& min, Vector2& max, float& rotationDegrees) const;
    bool ScreenBox(const UiRect& localRect, float screenHeight, Vector2& min, Vector2& max, float& rotationDegrees) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    mutable Ref<RectTransform> rect;
    Color tint = Color::White();
};

}  // namespace Engine
