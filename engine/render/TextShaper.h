#pragma once
// Lays out and rasterises UTF-8 text with SDL_ttf (HarfBuzz shaping) over a chain of system
// fonts found through fontconfig: each character is drawn by the first font that has it, so a
// line that mixes scripts never shows boxes. Arabic and Hebrew runs are shaped right to left.
// Needs no window: headless runs measure with the same fonts the window draws with.
// Main thread only.
#include "engine/math/Math.h"
#include "engine/ui/UiDrawList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One channel of coverage, top row first; the renderer tints it with the text colour.
struct TextBitmap {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Alpha;
};

class TextShaper final {
public:
    TextShaper();
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // False when no font could be opened (the error was logged once); measuring then
    // estimates from the font size and rendering gives empty bitmaps.
    [[nodiscard]] bool IsReady() const;
    // The font files of the fallback chain, in order.
    [[nodiscard]] std::vector<std::string> FontFiles() const;

    // The language whose texts are drawn (a table code: "ja", "ko", "zh-Hans-CN", "zh-Hant-HK",
    // ...): it picks the CJK face that draws Han characters. Measurements are forgotten.
    void SetLanguage(const std::string& language);
    [[nodiscard]] const std::string& Language() const;

    // True when every character of `text` is in some font of the chain (no missing-glyph boxes).
    [[nodiscard]] bool CanDraw(const std::string& text) const;
    // The code points of `text` that no font of the chain has, each once, in text order.
    // Joiners, direction marks and variation selectors need no glyph and are never listed.
    [[nodiscard]] std::vector<char32_t> MissingGlyphs(const std::string& text) const;
    // Logs "[Text]: no font of the chain has U+XXXX in \"<text>\"" once per text; Render calls it.
    void ReportMissingGlyphs(const std::string& text) const;
    // True when the first letter or digit of `text` is Arabic or Hebrew.
    [[nodiscard]] static bool StartsRightToLeft(std::string_view text);
    // Size in pixels, wrapped at `maxWidth` when it is > 0 (words stay whole; CJK and Thai
    // break between characters; "\n" always breaks).
    [[nodiscard]] Vector2 Measure(const std::string& text, float fontSize, float maxWidth, bool bold = false) const;
    // Rasterises as Measure lays out; lines are aligned inside the bitmap as `align` says
    // horizontally. The runs of a line (one font and one direction each: Arabic and Hebrew
    // letters right to left, other letters and digits left to right) are placed from the right
    // when `rightToLeft` or the text starts with a right-to-left letter, else from the left.
    bool Render(const std::string& text, float fontSize, float maxWidth, bool bold, bool rightToLeft, UiTextAlign align,
                TextBitmap& out) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// The UI's measurer, backed by the real fonts.
class TtfTextMeasurer final : public TextMeasurer {
public:
    explicit TtfTextMeasurer(const TextShaper& textShaper) : shaper(textShaper) {}
    [[nodiscard]] Vector2 Measure(const std::string& text, float fontSize, float maxWidth) const override {
        return shaper.Measure(text, fontSize, maxWidth);
    }
    [[nodiscard]] Vector2 MeasureStyled(const std::string& text, float fontSize, float maxWidth, bool bold) const override {
        return shaper.Measure(text, fontSize, maxWidth, bold);
    }

private:
    const TextShaper& shaper;
};

}  // namespace Engine
