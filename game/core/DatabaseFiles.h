#pragma once
// What every designer database loader does: read one JSON file of the content into its type,
// noting the file as checked and every error as one line, and phrase a broken rule the way the
// content reader phrases its own errors.
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelvarin::DatabaseFiles {

// The file's content as T; null (errors appended) when it cannot be read or does not fit.
template <typename T>
std::unique_ptr<T> LoadFile(const Engine::ContentLibrary& content, std::string_view file,
                            std::vector<std::string>& errors, std::vector<std::string>& checked) {
    checked.emplace_back(file);
    auto loaded = content.LoadAs<T>(file);
    if (!loaded) {
        for (const Engine::ContentError& e : loaded.Errors()) errors.push_back(e.Message());
        return nullptr;
    }
    return std::make_unique<T>(std::move(loaded).Value());
}

// A rule between fields or files that the reader cannot see by itself.
inline Engine::ContentError Rule(std::string_view file, std::string path, std::string expected, std::string got) {
    return Engine::ContentError{std::string(file), std::move(path), std::move(expected), std::move(got)};
}

}  // namespace Kelvarin::DatabaseFiles
