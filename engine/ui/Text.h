#pragma once
// A UTF-8 text drawn in its rect. Font size is in canvas units (pixels = size x scale).
// Best fit shrinks the size, one unit at a time from `bestFitMaxSize` down to
// `bestFitMinSize`, until the measured text fits the rect.
// Outline: a band of `outlineColor`, `outlineWidth` canvas units wide, around the glyphs keeps a
// text readable over any scenery (light text over a light floor); it fades with the text.
// Direction: Auto reads the first strong character: Hebrew or Arabic letters make the text
// right to left (the renderer then shapes and orders it so), any other letter left to right;
// under a right-to-left interface (UiSystem::IsRightToLeft) Auto is always right to left, and a
// text aligned to the left is drawn at the right and the other way round.
// Overflow: what does not fit its rect after wrapping and best fit (best fit gives up at its
// minimum size) is reported by Overflow(), so a layout can be checked in every language.
#include "engine/ui/Graphic.h"

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class TextDirection { Auto, LeftToRight, RightToLeft };

class Text final : public Graphic {
public:
    Text() { raycastTarget = false; }  // labels on buttons must not steal the button's hits

    std::string text;
    float fontSize = 24.0f;
    UiTextAlign alignment = UiTextAlign::MiddleCenter;
    bool wrap = true;
    bool bold = false;
    bool bestFit = false;
    float bestFitMinSize = 10.0f;
    float bestFitMaxSize = 40.0f;
    TextDirection direction = TextDirection::Auto;
    float outlineWidth = 0.0f;  // canvas units; 0: no outline
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.85f};

    [[nodiscard]] bool HasOutline() const { return outlineWidth > 0.0f && outlineColor.a > 0.0f; }

    [[nodiscard]] bool IsRightToLeft() const;
    // The alignment drawn: `alignment`, mirrored left for right under a right-to-left interface.
    [[nodiscard]] UiTextAlign DrawnAlignment() const;
    [[nodiscard]] static UiTextAlign Mirrored(UiTextAlign align);
    // The font size the text is drawn with, in canvas units (best fit applied).
    [[nodiscard]] float ResolvedFontSize() const;
    // Measured size at the resolved font size, wrapped at the rect width when `wrap` is on.
    [[nodiscard]] Vector2 PreferredSize() const;
    // The text's measured size against its rect's, in canvas units, when it does not fit: wider
    // than the rect (a word too long for a line, or an unwrapped text) or taller (too many lines).
    struct OverflowReport {
        Vector2 needed;
        Vector2 box;
    };
    [[nodiscard]] std::optional<OverflowReport> Overflow() const;

    void Emit(UiDrawListWriter& writer, const UiDrawContext& context) const override;

    // True when the first strong character belongs to a right-to-left script.
    [[nodiscard]] static bool StartsRightToLeft(std::string_view utf8);

private:
    [[nodiscard]] float FitSize(const TextMeasurer& measurer, Vector2 box) const;

    // Best fit is measured again only when the text, box or limits change.
    mutable std::string fitText;
    mutable Vector2 fitBox{-1.0f};
    mutable float fitMin = -1.0f, fitMax = -1.0f;
    mutable float fitResult = 0.0f;
    mutable bool fitWrap = false;
    mutable const TextMeasurer* fitMeasurer = nullptr;
};

}  // namespace Engine
