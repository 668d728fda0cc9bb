#include "engine/render/TextShaper.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace Engine {
namespace {

// The fallback chain: the first face is the main one; the others are asked only for the
// characters the earlier ones lack. Latin, Cyrillic and Greek are in the first.
struct FaceWish {
    // Compared exactly with the family fontconfig returns, so a near match is rejected.
    const char* family;
    const char* script;  // HarfBuzz script tag for shaping, null to let HarfBuzz guess
    bool rightToLeft;
};
constexpr FaceWish FaceChain[] = {
    {"Noto Sans", nullptr, false},
    {"DejaVu Sans", nullptr, false},
    {"Noto Sans Arabic", "Arab", true},
    {"Noto Sans Hebrew", "Hebr", true},
    {"Noto Sans Devanagari", "Deva", false},
    {"Noto Sans Bengali", "Beng", false},
    {"Noto Sans Thai", "Thai", false},
    {"Noto Sans Myanmar", "Mymr", false},
    // One CJK face draws every Han character; SetLanguage puts the language's own first (the
    // same character takes a different shape in Japan, Korea, China and Hong Kong).
    {"Noto Sans CJK SC", nullptr, false},
    {"Noto Sans CJK TC", nullptr, false},
    {"Noto Sans CJK HK", nullptr, false},
    {"Noto Sans CJK JP", nullptr, false},
    {"Noto Sans CJK KR", nullptr, false},
    {"Noto Sans Symbols", nullptr, false},
    {"Noto Sans Symbols2", nullptr, false},
};

struct Face {
    std::string file;
    int index = 0;
    const FaceWish* wish = nullptr;
    TTF_Font* font = nullptr;
    int size = 0;
    int style = TTF_STYLE_NORMAL;
    bool rightToLeft = false;  // the direction HarfBuzz shapes with now
};

bool IsCjkFamily(const char* family) { return std::string_view(family).starts_with("Noto Sans CJK"); }

// The CJK face a table code asks for: "ja", "ko", "zh-Hant-HK", "zh-Hans-CN", ...
const char* CjkFamilyOf(std::string_view language) {
    if (language.starts_with("ja")) return "Noto Sans CJK JP";
    if (language.starts_with("ko")) return "Noto Sans CJK KR";
    if (language.starts_with("zh-Hant") || language.starts_with("zh-HK") || language.starts_with("zh-TW")) {
        return language.ends_with("TW") ? "Noto Sans CJK TC" : "Noto Sans CJK HK";
    }
    return "Noto Sans CJK SC";
}

// Characters that never need a glyph of their own: joiners, direction marks, variation selectors.
bool IsInvisibleControl(char32_t c) {
    return c == '\n' || c == 0x200B || c == 0x200C || c == 0x200D || c == 0x200E || c == 0x200F || c == 0x2060 ||
           c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F);
}

// Decodes one code point at `i` and advances it; invalid bytes decode as U+FFFD.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    // Needs i < s.size(). The leading bits give the number of continuation bytes, and each of
    // those adds six bits. E2 82 AC starts with 2, becomes 0x82 after the second byte and 0x20AC
    // after the third.
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; }
    else { ++i; return 0xFFFD; }
    // The last continuation byte sits at i + extra and must lie inside the string. A sequence cut
    // off by the end uses up the rest as one U+FFFD.
    if (i + static_cast<size_t>(extra) >= s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            // Stops on the offending byte instead of passing it, since it may start a valid
            // character. k is at least 1, so the caller's loop still advances.
            i += static_cast<size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// Scripts written without spaces between words: a line may break between any two characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x0E00 && c <= 0x0E7F) || (c >= 0x1000 && c <= 0x109F) ||
           (c >= 0x3000 && c <= 0x303F);
}

// Marks that attach to the previous character: never start a new run or a line with them.
bool IsCombining(char32_t c) {
    // The zero-width joiners U+200C and U+200D and the variation selectors are included, because
    // they too affect the characters beside them and must be shaped together with them.
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0591 && c <= 0x05C7) || (c >= 0x064B && c <= 0x065F) ||
           (c >= 0x0900 && c <= 0x0903) || (c >= 0x093A && c <= 0x094F) || (c >= 0x0980 && c <= 0x0983) ||
           (c >= 0x09BC && c <= 0x09D7) || (c >= 0x0E31 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E) ||
           (c >= 0x102B && c <= 0x103E) || c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

// Covers the right-to-left blocks and their presentation forms. Render applies it to the first
// character of a line to choose the direction.
bool IsRtlChar(char32_t c) { return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF); }

// A piece of a line: bytes [begin, end) of the text drawn with one face; a line may break
// after it when `breakAfter`.
struct Piece {
    size_t begin = 0;
    size_t end = 0;
    int face = 0;
    int width = 0;
    bool breakAfter = false;
    bool newlineAfter = false;
    bool isSpace = false;
    bool rightToLeft = false;  // shaped right to left (a run of Arabic or Hebrew letters)
};

// How a character orders within a line: letters of Arabic and Hebrew read right to left, other
// letters and digits left to right, spaces and punctuation follow the run they stand in.
enum class Strength { RightToLeft, LeftToRight, Neutral };
Strength StrengthOf(char32_t c) {
    if (c >= 0x0660 && c <= 0x0669) return Strength::LeftToRight;  // Arabic-Indic digits: numbers read left to right
    if (c >= 0x06F0 && c <= 0x06F9) return Strength::LeftToRight;  // their Persian and Urdu forms
    if (IsRtlChar(c)) return Strength::RightToLeft;
    if (c < 0x80) {
        const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        return letterOrDigit ? Strength::LeftToRight : Strength::Neutral;
    }
    if ((c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F) || c == 0x00A0 || (c >= 0x00A1 && c <= 0x00BF) ||
        c == 0x00D7 || c == 0x00F7) {
        return Strength::Neutral;
    }
    return Strength::LeftToRight;
}

// A range of consecutive entries in `pieces`, given by index, so it is valid until the next Split.
struct Line {
    size_t firstPiece = 0;
    size_t pieceCount = 0;
    int width = 0;
};

}  // namespace

struct TextShaper::Impl {
    std::vector<Face> faces;
    bool ttfInitialised = false;
    FcConfig* fontConfig = nullptr;  // our own, so it can be released without disturbing others
    std::vector<int> lookupOrder;  // face indices in the order a character's face is searched
    std::string language;
    mutable std::unordered_map<char32_t, int> faceOfChar;
    mutable std::unordered_set<std::string> reportedMissing;
    mutable std::unordered_map<std::string, Vector2> measureCache;
    // A member so that building the key for a lookup can reuse the string's memory.
    mutable std::string measureKey;
    // Shared by Width and Render; each use overwrites the last, so its content must be consumed
    // before measuring again.
    mutable std::string scratch;
    mutable std::vector<Piece> pieces;
    mutable std::vector<Line> lines;

    Impl() {
        if (TTF_WasInit() == 0) {
            if (TTF_Init() != 0) {
                Log::ErrorF("[Text]: SDL_ttf could not start: {}", TTF_GetError());
                return;
            }
        }
        ttfInitialised = true;
        FindFaces();
        if (faces.empty()) Log::Error("[Text]: no font found through fontconfig (install fonts-noto-core or fonts-dejavu-core); text is not drawn");
        OrderFaces();
        measureCache.reserve(1024);
        pieces.reserve(64);
        lines.reserve(8);
    }

    ~Impl() {
        // Fonts must be closed before TTF_Quit shuts down the library they belong to.
        for (Face& f : faces) {
            if (f.font != nullptr) TTF_CloseFont(f.font);
        }
        if (ttfInitialised) TTF_Quit();
        if (fontConfig != nullptr) FcConfigDestroy(fontConfig);
    }

    void FindFaces() {
        fontConfig = FcInitLoadConfigAndFonts();
        if (fontConfig == nullptr) return;
        for (const FaceWish& wish : FaceChain) {
            FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(wish.family));
            if (pattern == nullptr) continue;
            FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>("Regular"));
            FcConfigSubstitute(fontConfig, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            FcPattern* match = FcFontMatch(fontConfig, pattern, &result);
            FcPatternDestroy(pattern);
            if (match == nullptr) continue;
            FcChar8* family = nullptr;
            FcChar8* file = nullptr;
            int index = 0;
            // fontconfig always answers with something; only the family asked for counts.
            if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                std::string(reinterpret_cast<const char*>(family)) == wish.family) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                const std::string path(reinterpret_cast<const char*>(file));
                const bool duplicate = std::any_of(faces.begin(), faces.end(), [&](const Face& f) { return f.file == path && f.index == index; });
                if (!duplicate) {
                    Face face;
                    face.file = path;
                    face.index = index;
                    face.wish = &wish;
                    face.font = TTF_OpenFontIndex(path.c_str(), 16, index);
                    face.size = 16;
                    if (face.font != nullptr) {
                        TTF_SetFontDirection(face.font, TTF_DIRECTION_LTR);
                        // Without HarfBuzz in SDL_ttf, Indic, Thai and Burmese clusters and Arabic joining fall apart.
                        if (wish.script != nullptr && TTF_SetFontScriptName(face.font, wish.script) != 0) {
                            Log::ErrorF("[Text]: '{}' cannot shape script {}: {}", wish.family, wish.script, TTF_GetError());
                        }
                        faces.push_back(std::move(face));
                    } else {
                        Log::ErrorF("[Text]: cannot open font '{}': {}", path, TTF_GetError());
                    }
                }
            }
            FcPatternDestroy(match);
        }
    }

    // Every face in chain order, except that the CJK face of the language comes before the other CJK faces.
    void OrderFaces() {
        lookupOrder.clear();
        const std::string_view wanted = CjkFamilyOf(language);
        int firstCjk = -1;
        for (size_t i = 0; i < faces.size(); ++i) {
            if (IsCjkFamily(faces[i].wish->family) && firstCjk < 0) firstCjk = static_cast<int>(lookupOrder.size());
            lookupOrder.push_back(static_cast<int>(i));
        }
        if (firstCjk < 0) return;
        for (size_t k = static_cast<size_t>(firstCjk); k < lookupOrder.size(); ++k) {
            if (faces[static_cast<size_t>(lookupOrder[k])].wish->family == wanted) {
                std::rotate(lookupOrder.begin() + firstCjk, lookupOrder.begin() + static_cast<std::ptrdiff_t>(k),
                            lookupOrder.begin() + static_cast<std::ptrdiff_t>(k) + 1);
                break;
            }
        }
    }

    TTF_Font* FontAt(int faceIndex, int pixelSize, bool bold, bool rightToLeft = false) const {
        Face& f = const_cast<Face&>(faces[static_cast<size_t>(faceIndex)]);
        if (f.rightToLeft != rightToLeft) {
            TTF_SetFontDirection(f.font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
            f.rightToLeft = rightToLeft;
        }
        if (f.size != pixelSize) {
            TTF_SetFontSize(f.font, pixelSize);
            f.size = pixelSize;
        }
        const int style = bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
        if (f.style != style) {
            TTF_SetFontStyle(f.font, style);
            f.style = style;
        }
        return f.font;
    }

    int FaceFor(char32_t c, int current) const {
        if (current >= 0 && TTF_GlyphIsProvided32(faces[static_cast<size_t>(current)].font, c)) return current;
        if (auto it = faceOfChar.find(c); it != faceOfChar.end()) return it->second;
        int chosen = 0;
        for (const int i : lookupOrder) {
            if (TTF_GlyphIsProvided32(faces[static_cast<size_t>(i)].font, c)) {
                chosen = i;
                break;
            }
        }
        faceOfChar.emplace(c, chosen);
        return chosen;
    }

    int Width(const std::string& text, size_t begin, size_t end, int face, int size, bool bold, bool rightToLeft) const {
        if (end <= begin) return 0;
        scratch.assign(text, begin, end - begin);
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(FontAt(face, size, bold, rightToLeft), scratch.c_str(), &w, &h);
        return w;
    }

    // Splits the text into pieces (one face and one direction each, ending at break opportunities
    // and where the direction turns) and measures them. `paragraphRtl`: the direction neutral
    // characters take at the start of a line.
    void Split(const std::string& text, int size, bool bold, bool paragraphRtl) const {
        pieces.clear();
        size_t i = 0;
        int face = -1;
        bool rtl = paragraphRtl;
        Piece piece;
        piece.rightToLeft = rtl;
        auto close = [&](size_t end, bool breakAfter, bool newline) {
            piece.end = end;
            piece.breakAfter = breakAfter;
            piece.newlineAfter = newline;
            if (piece.end > piece.begin || newline) {
                piece.width = Width(text, piece.begin, piece.end, piece.face, size, bold, piece.rightToLeft);
                pieces.push_back(piece);
            }
            piece = Piece{};
            piece.begin = end;
            piece.face = face < 0 ? 0 : face;
            piece.rightToLeft = rtl;
        };
        piece.begin = 0;
        while (i < text.size()) {
            const size_t at = i;
            const char32_t c = NextCodePoint(text, i);
            if (c == '\n') {
                piece.face = face < 0 ? 0 : face;
                close(at, true, true);
                rtl = paragraphRtl;
                piece.rightToLeft = rtl;
                piece.begin = i;
                continue;
            }
            if (!IsCombining(c)) {
                const Strength strength = StrengthOf(c);
                const bool charRtl = strength == Strength::Neutral ? rtl : strength == Strength::RightToLeft;
                const int f = FaceFor(c, face);
                if ((f != face || charRtl != rtl) && at > piece.begin) {
                    rtl = charRtl;
                    close(at, false, false);
                }
                rtl = charRtl;
                piece.rightToLeft = rtl;
                face = f;
                piece.face = f;
            } else if (face < 0) {
                face = 0;
                piece.face = 0;
            }
            // Peek: a combining mark after this character keeps it in the piece.
            size_t peek = i;
            const bool nextCombines = peek < text.size() && IsCombining(NextCodePoint(text, peek));
            if (c == ' ' && !nextCombines) {
                close(i, true, false);
                pieces.back().isSpace = pieces.back().end - pieces.back().begin == 1;
            } else if (BreaksAnywhere(c) && !nextCombines) {
                close(i, true, false);
            }
        }
        if (i > piece.begin) close(i, false, false);
    }

    void BreakLines(int maxWidth) const {
        lines.clear();
        Line line;
        for (size_t p = 0; p < pieces.size(); ++p) {
            const Piece& piece = pieces[p];
            // With a limit of 80, widths 40, 30 and 50 give lines of 70 and 50. Requiring a piece
            // on the line lets one wider than the limit stand alone instead of leaving an empty
            // line before it. A limit of 0 turns wrapping off.
            if (maxWidth > 0 && line.pieceCount > 0 && line.width + piece.width > maxWidth && !piece.isSpace) {
                // Break after the last opportunity; a piece that cannot break moves with its word.
                lines.push_back(line);
                line = Line{p, 0, 0};
            }
            ++line.pieceCount;
            line.width += piece.width;
            if (piece.newlineAfter) {
                lines.push_back(line);
                line = Line{p + 1, 0, 0};
            }
        }
        // Empty text still yields one line, so it measures one line high. Text ending in a newline
        // gets no extra line after it.
        if (line.pieceCount > 0 || lines.empty()) lines.push_back(line);
        // Trailing spaces do not count towards a line's width.
        for (Line& l : lines) {
            size_t last = l.firstPiece + l.pieceCount;
            while (last > l.firstPiece && pieces[last - 1].isSpace) {
                // Only the width shrinks; the pieces stay in the line, and Render clips pixels
                // that fall outside the bitmap.
                l.width -= pieces[last - 1].width;
                --last;
            }
        }
    }

    // Taken from the main face even when a line uses others, so all lines of a text are equally
    // high.
    int LineHeight(int size, bool bold) const { return faces.empty() ? size : TTF_FontLineSkip(FontAt(0, size, bold)); }
};

TextShaper::TextShaper() : impl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
TextShaper::~TextShaper() = default;

bool TextShaper::IsReady() const { return !impl->faces.empty(); }

std::vector<std::string> TextShaper::FontFiles() const {
    std::vector<std::string> files;
    // A collection's path can appear more than once, for faces with different indexes.
    for (const Face& f : impl->faces) files.push_back(f.file);
    return files;
}

void TextShaper::SetLanguage(const std::string& language) {
    if (impl->language == language) return;
    impl->language = language;
    impl->OrderFaces();
    impl->faceOfChar.clear();
    impl->measureCache.clear();
}

const std::string& TextShaper::Language() const { return impl->language; }

std::vector<char32_t> TextShaper::MissingGlyphs(const std::string& text) const {
    std::vector<char32_t> missing;
    size_t i = 0;
    while (i < text.size()) {
        const char32_t c = NextCodePoint(text, i);
        if (IsInvisibleControl(c)) continue;
        bool found = false;
        if (IsReady()) {
            const int face = impl->FaceFor(c, -1);
            found = TTF_GlyphIsProvided32(impl->faces[static_cast<size_t>(face)].font, c) != 0;
        }
        if (!found && std::find(missing.begin(), missing.end(), c) == missing.end()) missing.push_back(c);
    }
    return missing;
}

bool TextShaper::CanDraw(const std::string& text) const { return IsReady() && MissingGlyphs(text).empty(); }

void TextShaper::ReportMissingGlyphs(const std::string& text) const {
    if (!IsReady() || impl->reportedMissing.contains(text)) return;
    const std::vector<char32_t> missing = MissingGlyphs(text);
    if (missing.empty()) return;
    impl->reportedMissing.insert(text);
    std::string codes;
    for (const char32_t c : missing) codes += fmt::format("{}U+{:04X}", codes.empty() ? "" : ", ", static_cast<std::uint32_t>(c));
    Log::ErrorF("[Text]: no font of the chain has {} in \"{}\"; a box is drawn instead", codes, text);
}

bool TextShaper::StartsRightToLeft(std::string_view text) {
    size_t i = 0;
    const std::string s(text);
    while (i < s.size()) {
        const Strength strength = StrengthOf(NextCodePoint(s, i));
        if (strength != Strength::Neutral) return strength == Strength::RightToLeft;
    }
    return false;
}

namespace {
// Whole pixels, at least 1: 15.5 becomes 16 and 0.2 becomes 1.
int PixelSize(float fontSize) { return std::max(1, static_cast<int>(std::lround(fontSize))); }
}  // namespace

Vector2 TextShaper::Measure(const std::string& text, float fontSize, float maxWidth, bool bold) const {
    const int size = PixelSize(fontSize);
    if (!IsReady()) {
        // Rough figures so layout still works without fonts.
        return {static_cast<float>(text.size()) * fontSize * 0.5f, fontSize * 1.2f};
    }
    std::string& key = impl->measureKey;
    key.assign(text);
    key += '\x1f';
    key += std::to_string(size);
    key += bold ? 'b' : 'r';
    key += std::to_string(maxWidth > 0.0f ? static_cast<int>(maxWidth) : 0);
    if (auto it = impl->measureCache.find(key); it != impl->measureCache.end()) return it->second;
    impl->Split(text, size, bold, StartsRightToLeft(text));
    impl->BreakLines(maxWidth > 0.0f ? static_cast<int>(maxWidth) : 0);
    int width = 0;
    for (const Line& l : impl->lines) width = std::max(width, l.width);
    const Vector2 result{static_cast<float>(width), static_cast<float>(impl->LineHeight(size, bold) * static_cast<int>(impl->lines.size()))};
    if (impl->measureCache.size() > 4096) impl->measureCache.clear();
    impl->measureCache.emplace(key, result);
    return result;
}

bool TextShaper::Render(const std::string& text, float fontSize, float maxWidth, bool bold, bool rightToLeft, UiTextAlign align,
                        TextBitmap& out) const {
    out.Width = out.Height = 0;
    out.Alpha.clear();
    if (!IsReady() || text.empty()) return false;
    const int size = PixelSize(fontSize);
    ReportMissingGlyphs(text);
    // The paragraph's direction orders the runs of every line; inside a run HarfBuzz orders the glyphs.
    const bool paragraphRtl = rightToLeft || StartsRightToLeft(text);
    impl->Split(text, size, bold, paragraphRtl);
    impl->BreakLines(maxWidth > 0.0f ? static_cast<int>(maxWidth) : 0);
    const int lineHeight = impl->LineHeight(size, bold);
    int width = 0;
    for (const Line& l : impl->lines) width = std::max(width, l.width);
    if (width <= 0) return false;
    out.Width = width;
    out.Height = lineHeight * static_cast<int>(impl->lines.size());
    out.Alpha.assign(static_cast<size_t>(out.Width) * static_cast<size_t>(out.Height), 0);

    const bool alignRight = align == UiTextAlign::UpperRight || align == UiTextAlign::MiddleRight || align == UiTextAlign::LowerRight;
    const bool alignCentre = align == UiTextAlign::UpperCenter || align == UiTextAlign::MiddleCenter || align == UiTextAlign::LowerCenter;
    const SDL_Color white{255, 255, 255, 255};
    for (size_t li = 0; li < impl->lines.size(); ++li) {
        const Line& line = impl->lines[li];
        int x = alignRight ? width - line.width : (alignCentre ? (width - line.width) / 2 : 0);
        const int y = static_cast<int>(li) * lineHeight;
        const bool lineRtl = paragraphRtl;
        int cursor = lineRtl ? x + line.width : x;
        // Runs: consecutive pieces of one face are drawn together so shaping sees whole words.
        size_t p = line.firstPiece;
        const size_t endPiece = line.firstPiece + line.pieceCount;
        while (p < endPiece) {
            size_t q = p + 1;
            while (q < endPiece && impl->pieces[q].face == impl->pieces[p].face &&
                   impl->pieces[q].rightToLeft == impl->pieces[p].rightToLeft && !impl->pieces[q - 1].newlineAfter) {
                ++q;
            }
            size_t runEnd = impl->pieces[q - 1].end;
            int runWidth = 0;
            for (size_t k = p; k < q; ++k) runWidth += impl->pieces[k].width;
            const int face = impl->pieces[p].face;
            const bool runRtl = impl->pieces[p].rightToLeft;
            impl->scratch.assign(text, impl->pieces[p].begin, runEnd - impl->pieces[p].begin);
            while (!impl->scratch.empty() && (impl->scratch.back() == '\n')) impl->scratch.pop_back();
            const int drawX = lineRtl ? cursor - runWidth : cursor;
            cursor = lineRtl ? cursor - runWidth : cursor + runWidth;
            p = q;
            if (impl->scratch.empty()) continue;
            SDL_Surface* surface = TTF_RenderUTF8_Blended(impl->FontAt(face, size, bold, runRtl), impl->scratch.c_str(), white);
            if (surface == nullptr) continue;
            SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888 ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            if (argb != nullptr) {
                SDL_LockSurface(argb);
                // Every run sits on the main face's baseline: faces differ in ascent (Burmese stacks are
                // tall), and a run placed by its own top would float above or sink below its neighbours.
                const int top = y + TTF_FontAscent(impl->FontAt(0, size, bold)) - TTF_FontAscent(impl->FontAt(face, size, bold, runRtl));
                for (int row = std::max(0, -top); row < argb->h && top + row < out.Height; ++row) {
                    const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + row * argb->pitch);
                    std::uint8_t* dst = out.Alpha.data() + static_cast<size_t>(top + row) * static_cast<size_t>(out.Width);
                    for (int col = 0; col < argb->w; ++col) {
                        const int dx = drawX + col;
                        if (dx < 0 || dx >= out.Width) continue;
                        const auto a = static_cast<std::uint8_t>(src[col] >> 24);
                        dst[dx] = std::max(dst[dx], a);
                    }
                }
                SDL_UnlockSurface(argb);
                if (argb != surface) SDL_FreeSurface(argb);
            }
            SDL_FreeSurface(surface);
        }
    }
    return true;
}

}  // namespace Engine
