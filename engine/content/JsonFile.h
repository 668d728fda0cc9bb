#pragma once
// Reading a JSON text or file into a document or straight into a typed struct. Malformed JSON
// becomes a ContentError with the line and column; nothing here throws.
#include "engine/content/ContentResult.h"
#include "engine/content/JsonReader.h"

#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class JsonFile final {
public:
    // Parses `text`; `fileName` is what error messages call the file. `//` and `/* */` comments
    // are allowed (designer notes).
    [[nodiscard]] static ContentResult<nlohmann::json> Parse(std::string_view text, std::string_view fileName);
    // Reads and parses the file at `path`; a missing or unreadable file is an error at "/".
    [[nodiscard]] static ContentResult<nlohmann::json> Load(const std::filesystem::path& path, std::string_view fileName);

    // The document read into a T through its ReadJson (see JsonReader.h); every problem found.
    template <typename T>
    [[nodiscard]] static ContentResult<T> Read(const nlohmann::json& document, std::string_view fileName) {
        ContentErrorList errors{std::string(fileName)};
        T value{};
        try {
            JsonReader(document, errors).Read(value);
        } catch (const std::exception& e) {
            // A reader of our own that throws is a bug, but content loading must still end in an error.
            errors.Add("", "content that its reader accepts", e.what());
        }
        if (!errors.Empty()) return ContentResult<T>(errors.Take());
        return ContentResult<T>(std::move(value));
    }
    template <typename T>
    [[nodiscard]] static ContentResult<T> ParseAs(std::string_view text, std::string_view fileName) {
        auto doc = Parse(text, fileName);
        if (!doc) return ContentResult<T>(doc.Errors());
        return Read<T>(doc.Value(), fileName);
    }
    template <typename T>
    [[nodiscard]] static ContentResult<T> LoadAs(const std::filesystem::path& path, std::string_view fileName) {
        auto doc = Load(path, fileName);
        if (!doc) return ContentResult<T>(doc.Errors());
        return Read<T>(doc.Value(), fileName);
    }
};

}  // namespace Engine
