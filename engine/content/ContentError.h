#pragma once
// One problem found in designer content: which file, where in it (a JSON pointer such as
// "/worlds/0/levels/3/type"), what was expected there and what was found instead.
#include <string>
#include <vector>

namespace Engine {

struct ContentError {
    std::string File;      // as shown to people: relative to the content root when known
    std::string Path;      // JSON pointer of the offending value; "" for the whole document
    std::string Expected;  // "integer", "one of Pistol, Sniper (name or value)", ...
    std::string Got;       // "string \"abc\"", "missing", ...; may be empty
    int Line = 0;          // 1-based position for malformed JSON; 0 when not known
    int Column = 0;

    // "levels.json: /worlds/0/type: expected integer, got string \"x\"" or, for malformed JSON,
    // "levels.json:3:14: malformed JSON: expected '}', got end of input".
    [[nodiscard]] std::string Message() const;
};

// Errors of one file, collected while it is read so a checker can report all of them at once.
// Readers keep a pointer to it: it must outlive every JsonReader made over it.
class ContentErrorList final {
public:
    explicit ContentErrorList(std::string fileName) : file(std::move(fileName)) {}
    ContentErrorList(const ContentErrorList&) = delete;
    ContentErrorList& operator=(const ContentErrorList&) = delete;

    [[nodiscard]] const std::string& File() const { return file; }
    void Add(std::string path, std::string expected, std::string got);
    void Add(ContentError error) { errors.push_back(std::move(error)); }
    [[nodiscard]] bool Empty() const { return errors.empty(); }
    [[nodiscard]] size_t Count() const { return errors.size(); }
    [[nodiscard]] const std::vector<ContentError>& Errors() const { return errors; }
    [[nodiscard]] std::vector<ContentError> Take() { return std::move(errors); }

private:
    std::string file;
    std::vector<ContentError> errors;
};

// Every message on its own line (for a checker's report or a start-up failure).
[[nodiscard]] std::string FormatErrors(const std::vector<ContentError>& errors);

}  // namespace Engine
