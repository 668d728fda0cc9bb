/*
 * Turns a text component into one entry of the frame's draw list and answers layout questions
 * about its size. Drawing and measuring both take best-fit sizes from FitSize, which keeps its
 * last result in mutable fields, so these const methods share state. Sizes are worked out in
 * canvas units, and only Emit converts them to pixels. Reading direction depends on the text and
 * the interface, mirrored alignment on the interface alone.
 */
#include "engine/ui/Text.h"

#include "engine/ui/EstimatingTextMeasurer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace Engine {
namespace {

bool IsRightToLeftCodePoint(char32_t cp) {
    return (cp >= 0x0590 && cp <= 0x08FF) ||  // Hebrew, Arabic, Syriac, Thaana, NKo, ... Arabic Extended
           (cp >= 0xFB1D && cp <= 0xFDFF) ||  // Hebrew and Arabic presentation forms A
           (cp >= 0xFE70 && cp <= 0xFEFF);    // Arabic presentation forms B
}

// Characters that decide no direction. This has to be asked before IsRightToLeftCodePoint: the
// Arabic-Indic digits lie inside that function's first range and would otherwise count as strong
// letters.
bool IsNeutral(char32_t cp) {
    if (cp < 0x80) return !((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'));
    return (cp >= 0x2000 && cp <= 0x206F) || (cp >= 0x3000 && cp <= 0x303F) || cp == 0x00A0 ||
           (cp >= 0x0660 && cp <= 0x0669);  // punctuation, spaces, Arabic-Indic digits
}

}  // namespace

// DecodeUtf8 moves `i` forward, and the loop returns at the first character that is not neutral.
// In "12: " followed by a Hebrew word, the digits, colon and space are skipped and the result is
// true; digits alone give false.
bool Text::StartsRightToLeft(std::string_view utf8) {
    size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = DecodeUtf8(utf8, i);
        if (IsNeutral(cp)) continue;
        return IsRightToLeftCodePoint(cp);
    }
    return false;
}

bool Text::IsRightToLeft() const {
    switch (direction) {
        case TextDirection::LeftToRight: return false;
        case TextDirection::RightToLeft: return true;
        case TextDirection::Auto: break;
    }
    return UiSystem::Of(GetRuntime()).IsRightToLeft() || StartsRightToLeft(text);
}

UiTextAlign Text::Mirrored(UiTextAlign align) {
    switch (align) {
        case UiTextAlign::UpperLeft: return UiTextAlign::UpperRight;
        case UiTextAlign::UpperRight: return UiTextAlign::UpperLeft;
        case UiTextAlign::MiddleLeft: return UiTextAlign::MiddleRight;
        case UiTextAlign::MiddleRight: return UiTextAlign::MiddleLeft;
        case UiTextAlign::LowerLeft: return UiTextAlign::LowerRight;
        case UiTextAlign::LowerRight: return UiTextAlign::LowerLeft;
        default: return align;
    }
}

// Looks at the interface, not at IsRightToLeft(): a Hebrew text under a left-to-right interface
// keeps its alignment.
UiTextAlign Text::DrawnAlignment() const { return UiSystem::Of(GetRuntime()).IsRightToLeft() ? Mirrored(alignment) : alignment; }

std::optional<Text::OverflowReport> Text::Overflow() const {
    if (text.empty()) return std::nullopt;
    const RectTransform* r = GetRect();
    if (r == nullptr) return std::nullopt;
    const Vector2 box = r->Size();
    const Vector2 needed =
        UiSystem::Of(GetRuntime()).Measurer().MeasureStyled(text, ResolvedFontSize(), wrap ? box.x : 0.0f, bold);
    // Half a unit of slack: measurements are whole pixels, boxes are not.
    if (needed.x <= box.x + 0.5f && needed.y <= box.y + 0.5f) return std::nullopt;
    return OverflowReport{needed, box};
}

float Text::FitSize(const TextMeasurer& measurer, Vector2 box) const {
    // The measurer's address is part of the key because Emit passes the context's measurer and
    // ResolvedFontSize the UI system's.
    if (fitText == text && fitBox == box && fitMin == bestFitMinSize && fitMax == bestFitMaxSize && fitWrap == wrap &&
        fitMeasurer == &measurer) {
        return fitResult;
    }
    // With limits 10 and 40, sizes 40 down to 11 are measured and 10 is taken unmeasured. With a
    // minimum of 10.5 the loop stops at 10 and the max() below raises it to 10.5.
    float size = std::floor(bestFitMaxSize);
    const float minSize = std::min(bestFitMinSize, bestFitMaxSize);
    for (; size > minSize; size -= 1.0f) {
        const Vector2 m = measurer.MeasureStyled(text, size, wrap ? box.x : 0.0f, bold);
        if (m.x <= box.x + 1e-3f && m.y <= box.y + 1e-3f) break;
    }
    size = std::max(size, minSize);
    fitText = text;
    fitBox = box;
    fitMin = bestFitMinSize;
    fitMax = bestFitMaxSize;
    fitWrap = wrap;
    fitMeasurer = &measurer;
    fitResult = size;
    return size;
}

float Text::ResolvedFontSize() const {
    if (!bestFit) return fontSize;
    const RectTransform* r = GetRect();
    if (r == nullptr) return fontSize;
    return FitSize(UiSystem::Of(GetRuntime()).Measurer(), r->Size());
}

Vector2 Text::PreferredSize() const {
    const RectTransform* r = GetRect();
    const float width = wrap && r != nullptr ? r->Size().x : 0.0f;
    return UiSystem::Of(GetRuntime()).Measurer().MeasureStyled(text, ResolvedFontSize(), width, bold);
}

void Text::Emit(UiDrawListWriter& writer, const UiDrawContext& context) const {
    if (text.empty()) return;
    Color c = DrawColor();
    c.a *= context.alpha;
    if (c.a <= 0.0f) return;
    Vector2 min, max;
    float rotation = 0.0f;
    if (!ScreenBox(context.localRect, context.screenHeight, min, max, rotation)) return;
    float size = fontSize;
    if (bestFit) size = FitSize(*context.measurer, context.localRect.Size());
    // Canvas units to pixels: the vertical scale of the whole chain (canvas scale included).
    const Matrix4& m = GetTransform().LocalToWorldMatrix();
    // The second column is the local y axis in world space, so its length is the scale even when
    // the text is rotated. At 1.5 pixels per unit, size 24 becomes 36 pixels.
    const float pixelsPerUnit = glm::length(Vector2(m[1][0], m[1][1]));
    UiText& t = writer.AddText();
    t.min = min;
    t.max = max;
    t.text.assign(text);
    t.fontSize = size * pixelsPerUnit;
    t.color = c;
    t.align = DrawnAlignment();
    t.wrap = wrap;
    t.bold = bold;
    t.rightToLeft = IsRightToLeft();
    if (HasOutline()) {
        t.outlineWidth = outlineWidth * pixelsPerUnit;
        t.outlineColor = outlineColor;
        // `c.a` already includes the group's alpha: 0.85 at half opacity gives 0.425.
        t.outlineColor.a *= c.a;
    }
    t.clipMin = context.clip.min;
    t.clipMax = context.clip.max;
}

}  // namespace Engine
