#pragma once
// The headless text measurer: no font files, widths estimated per code point (wide CJK/kana/
// Hangul glyphs one em, spaces 0.3 em, everything else 0.55 em), lines 1.2 em high, greedy
// wrapping at spaces (and between wide glyphs, which need no spaces). Good enough for layout
// tests and best-fit; the renderer installs a measurer backed by the real fonts.
#include "engine/ui/UiDrawList.h"

#include <string_view>

namespace Engine {

class EstimatingTextMeasurer final : public TextMeasurer {
public:
    static constexpr float LineHeightEm = 1.2f;

    [[nodiscard]] Vector2 Measure(const std::string& text, float fontSize, float maxWidth) const override;
    [[nodiscard]] static float AdvanceEm(char32_t codePoint);
};

// Decodes one UTF-8 code point at `index` and moves past it; malformed bytes read as U+FFFD.
[[nodiscard]] char32_t DecodeUtf8(std::string_view text, size_t& index);

}  // namespace Engine
