/*
 * Turns content errors into readable text. Line selects the form: a positive value prints a text
 * position, while zero prints the JSON pointer of the offending value. Errors added by path store
 * zero for both line and column, so they take the pointer form.
 */
#include "engine/content/ContentError.h"

#include <fmt/format.h>

namespace Engine {

std::string ContentError::Message() const {
    if (Line > 0) {
        return fmt::format("{}:{}:{}: malformed JSON: expected {}{}{}", File, Line, Column, Expected,
                           Got.empty() ? "" : ", got ", Got);
    }
    return fmt::format("{}: {}: expected {}{}{}", File, Path.empty() ? "/" : Path, Expected,
                       Got.empty() ? "" : ", got ", Got);
}

void ContentErrorList::Add(std::string path, std::string expected, std::string got) {
    errors.push_back(ContentError{file, std::move(path), std::move(expected), std::move(got), 0, 0});
}

std::string FormatErrors(const std::vector<ContentError>& errors) {
    std::string out;
    for (const ContentError& e : errors) {
        out += e.Message();
        out += '\n';
    }
    return out;
}

}  // namespace Engine
