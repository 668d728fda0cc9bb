#pragma once
// The content check of the text tables: every table of the supported languages against the
// English one. Each fault is one error naming the file, the JSON path of the text, what was
// expected and what was found. The game itself only falls back at run time (English for a broken
// table, the caller's default for a missing key); this is where a broken table is caught first.
#include "engine/content/ContentError.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ContentLibrary;
}

namespace Game::Language {

// The list of texts that may equal English, relative to the content root.
inline constexpr std::string_view SameAsEnglishFile = "Lang/SameAsEnglish.json";

// Checks "Lang/<code>/content.json" for every supported code and the list of texts that may stay
// English. Every table must be valid UTF-8 and one JSON object of texts holding exactly the keys of
// English, keep every "{0}"-style and printf-style field of the English text, and translate every
// text except those the list names. Adds each file it looked at to `checked`.
[[nodiscard]] std::vector<Engine::ContentError> CheckTextTables(const Engine::ContentLibrary& content,
                                                                std::vector<std::string>& checked);

// The fields a text must keep in every language, in order of appearance: "{0}", "{name}", "%d", "%s".
[[nodiscard]] std::vector<std::string> TextFields(std::string_view text);

// Offset of the first byte that breaks UTF-8 (bad lead byte, truncated or overlong sequence,
// surrogate, above U+10FFFF); npos when the whole text is valid.
[[nodiscard]] size_t FirstInvalidUtf8(std::string_view text);

}  // namespace Game::Language
