/*
 * Turns an image into one quad of the draw list, or none when it is fully transparent or has no
 * area.
 */
#include "engine/ui/Image.h"

namespace Engine {

void Image::Emit(UiDrawListWriter& writer, const UiDrawContext& context) const {
    Color c = DrawColor();
    c.a *= context.alpha;
    if (c.a <= 0.0f) return;
    Vector2 min, max;
    float rotation = 0.0f;
    if (!ScreenBox(context.localRect, context.screenHeight, min, max, rotation)) return;
    // Added only after both early returns, so a skipped image leaves no half-filled quad.
    UiQuad& q = writer.AddQuad();
    q.min = min;
    q.max = max;
    q.rotationDegrees = rotation;
    q.color = c;
    q.sprite.assign(sprite);
    // Other types, Sliced included, leave the quad's fill fields as AddQuad gave them.
    if (type == ImageType::Filled) {
        q.fill = fillMethod;
        q.fillAmount = Math::Clamp01(fillAmount);
        q.fillOrigin = fillOrigin;
        q.fillClockwise = fillClockwise;
    }
    q.clipMin = context.clip.min;
    q.clipMax = context.clip.max;
}

}  // namespace Engine
