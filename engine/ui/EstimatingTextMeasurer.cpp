/*
 * Estimates the size of a text block in one pass without fonts. Measure decodes the string one
 * code point at a time, takes glyph widths from AdvanceEm, and keeps the running line width
 * together with the last place where the line may wrap. The font size is applied only to the final
 * result, so the widths compared along the way are in em.
 */
#include "engine/ui/EstimatingTextMeasurer.h"

#include <algorithm>

namespace Engine {

char32_t DecodeUtf8(std::string_view text, size_t& index) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(index);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++index;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++index;
        return 0xFFFD;
    }
    // With a two-byte lead at the last index, index + 1 equals the size, so the rest of the text
    // is consumed as one U+FFFD instead of being read past the end.
    if (index + static_cast<size_t>(extra) >= text.size()) {  // cut off at the end
        index = text.size();
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char b = byte(index + static_cast<size_t>(i));
        if ((b & 0xC0) != 0x80) {
            // Stops on the offending byte rather than after it, so that byte is decoded next as a
            // lead of its own.
            index += static_cast<size_t>(i);
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    index += static_cast<size_t>(extra) + 1;
    return cp;
}

float EstimatingTextMeasurer::AdvanceEm(char32_t cp) {
    if (cp == U' ') return 0.3f;
    const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                      (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0x20000 && cp <= 0x3FFFD);
    return wide ? 1.0f : 0.55f;
}

Vector2 EstimatingTextMeasurer::Measure(const std::string& text, float fontSize, float maxWidth) const {
    if (text.empty() || fontSize <= 0.0f) return {0.0f, 0.0f};
    const float limit = maxWidth > 0.0f ? maxWidth / fontSize : 1e30f;  // in em
    int lines = 1;
    float widest = 0.0f;
    float line = 0.0f;        // width of the current line
    float wordStart = 0.0f;   // line width before the word being read
    bool lineHasBreak = false;  // a place to wrap exists on this line
    size_t i = 0;
    while (i < text.size()) {
        const char32_t cp = DecodeUtf8(text, i);
        if (cp == U'\n') {
            widest = std::max(widest, line);
            ++lines;
            line = wordStart = 0.0f;
            lineHasBreak = false;
            continue;
        }
        const float advance = AdvanceEm(cp);
        const bool wide = advance >= 1.0f;
        if (cp == U' ') {
            line += advance;
            wordStart = line;
            lineHasBreak = true;
            continue;
        }
        if (wide) {
            wordStart = line;  // wide glyphs may wrap before any of them
            lineHasBreak = true;
        }
        // At size 20 and maxWidth 100 the limit is 5 em: in "aaaaa aaaaa" the ninth letter would
        // reach 5.25, so the three letters already read of the second word (1.65) move down and
        // the first line counts 3.05, giving 61 by 48. The line > 0 test keeps a glyph wider than
        // the limit from leaving an empty line before it.
        if (line + advance > limit && line > 0.0f) {
            if (lineHasBreak && wordStart > 0.0f) {
                // Move the word read so far to the next line; trailing space stays behind.
                const float word = line - wordStart;
                widest = std::max(widest, wordStart);
                line = word;
            } else {
                widest = std::max(widest, line);  // one long word: break inside it
                line = 0.0f;
            }
            ++lines;
            wordStart = 0.0f;
            lineHasBreak = wide;
        }
        line += advance;
    }
    widest = std::max(widest, line);
    return {widest * fontSize, static_cast<float>(lines) * LineHeightEm * fontSize};
}

}  // namespace Engine
