/*
 * Loads JSON text and converts the parser's exceptions into content errors. Load reads the whole
 * file and hands the text to Parse, which on a syntax error turns the byte offset into a line and
 * column and splits the parser's message into an expected and a got part.
 */
#include "engine/content/JsonFile.h"

#include <fstream>
#include <sstream>

namespace Engine {
namespace {

// nlohmann reports a byte offset (one past the offending character); people want line and column.
void LineAndColumn(std::string_view text, size_t byteOffset, int& line, int& column) {
    line = 1;
    column = 1;
    const size_t end = std::min(byteOffset > 0 ? byteOffset - 1 : 0, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// "[json.exception.parse_error.101] parse error at line 2, column 5: syntax error while parsing
// object - unexpected '}'; expected string literal" -> expected "string literal", got "'}'".
void SplitParseMessage(std::string_view what, std::string& expected, std::string& got) {
    std::string_view detail = what;
    // The first ": " follows the position, which the error already carries in Line and Column.
    if (const size_t colon = detail.find(": "); colon != std::string_view::npos) detail = detail.substr(colon + 2);
    if (const size_t dash = detail.find(" - "); dash != std::string_view::npos) detail = detail.substr(dash + 3);
    const size_t expectedAt = detail.find("; expected ");
    if (expectedAt != std::string_view::npos) {
        expected = std::string(detail.substr(expectedAt + 11));
        got = std::string(detail.substr(0, expectedAt));
    } else {
        // A message without an expected part is kept whole as what was found.
        expected = "valid JSON";
        got = std::string(detail);
    }
    if (got.starts_with("unexpected ")) got = got.substr(11);
}

}  // namespace

ContentResult<nlohmann::json> JsonFile::Parse(std::string_view text, std::string_view fileName) {
    try {
        // The last two arguments make the parser throw on errors and skip comments.
        return ContentResult<nlohmann::json>(nlohmann::json::parse(text, nullptr, true, true));
    } catch (const nlohmann::json::parse_error& e) {
        ContentError error{std::string(fileName), "", "", "", 0, 0};
        LineAndColumn(text, e.byte, error.Line, error.Column);
        SplitParseMessage(e.what(), error.Expected, error.Got);
        return ContentResult<nlohmann::json>(std::move(error));
    } catch (const std::exception& e) {
        // Position 1:1 makes Message() use its malformed JSON form, which needs a positive line.
        return ContentResult<nlohmann::json>(ContentError{std::string(fileName), "", "valid JSON", e.what(), 1, 1});
    }
}

ContentResult<nlohmann::json> JsonFile::Load(const std::filesystem::path& path, std::string_view fileName) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // The error_code overload keeps this check from throwing; it only picks the wording of the
        // error.
        std::error_code ec;
        const bool exists = std::filesystem::exists(path, ec);
        return ContentResult<nlohmann::json>(ContentError{std::string(fileName), "", "a readable JSON file",
                                                          exists ? "a file that cannot be read" : "no such file", 0, 0});
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), fileName);
}

}  // namespace Engine
