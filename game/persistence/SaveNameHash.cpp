/*
 * Turns a UTF-8 name into the 32-bit key of its record. NextCodePoint decodes one character at a
 * time, and Of feeds it as one or two UTF-16 units into the two chains. An empty name leaves both
 * chains at 5381 and gives 371857150.
 */
#include "game/persistence/SaveNameHash.h"

namespace Kelvarin {
namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Decodes one code point at `i` and advances past it.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t point = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        point = lead & 0x07;
    } else {
        return ReplacementCharacter;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size()) return ReplacementCharacter;
        const auto next = static_cast<unsigned char>(text[i]);
        // The offending byte is not consumed, so the next call reads it again as a lead byte.
        if ((next & 0xC0) != 0x80) return ReplacementCharacter;
        point = (point << 6) | (next & 0x3F);
        ++i;
    }
    if (point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return ReplacementCharacter;
    return point;
}

}  // namespace

std::int32_t SaveNameHash::Of(std::string_view name) {
    std::uint32_t a = 5381;
    std::uint32_t b = 5381;
    bool even = true;
    const auto feed = [&](std::uint32_t unit) {
        if (even) {
            a = (a * 33u) ^ unit;
        } else {
            b = (b * 33u) ^ unit;
        }
        // Flips per UTF-16 unit, not per character, so a surrogate pair feeds both chains.
        even = !even;
    };
    size_t i = 0;
    while (i < name.size()) {
        const char32_t point = NextCodePoint(name, i);
        if (point == 0) break;
        // Split into a surrogate pair: U+1F600 gives v = 0xF600, hence units 0xD83D and 0xDE00.
        if (point >= 0x10000) {
            const char32_t v = point - 0x10000;
            feed(0xD800u + static_cast<std::uint32_t>(v >> 10));
            feed(0xDC00u + static_cast<std::uint32_t>(v & 0x3FF));
        } else {
            feed(static_cast<std::uint32_t>(point));
        }
    }
    return static_cast<std::int32_t>(a + b * 0x5D588B65u);
}

}  // namespace Kelvarin
