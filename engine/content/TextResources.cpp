/*
 * Turns a resource name into file text: checks the name's shape, looks in the cache, then reads
 * from disk. One mutex guards the cache and stays held during the read, so threads asking for the
 * same new name read it once. A refused name returns before the lock and leaves no cache entry.
 */
#include "engine/content/TextResources.h"

#include "engine/core/Log.h"

#include <fstream>
#include <sstream>

namespace Engine {
namespace {

bool IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // The <= lets a trailing slash yield one last, empty part: for "Lang/" start reaches 5, equal
    // to the size, and the name is refused.
    while (start <= name.size()) {
        const size_t slash = name.find('/', start);
        const std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TextResources::TextResources(std::filesystem::path contentRoot) : root(std::move(contentRoot)) {}

std::optional<std::string> TextResources::Load(std::string_view name) const {
    if (!IsSafeName(name)) {
        Log::ErrorF("[Text Resources]: '{}' is not a resource name (relative, '/' separated, no '..')", name);
        return std::nullopt;
    }
    std::lock_guard lock(mutex);
    const std::string key(name);
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    std::optional<std::string> text = ReadWhole(root / (key + ".json"));
    if (!text) text = ReadWhole(root / (key + ".txt"));
    // A miss is stored too, so a file added later stays unseen until ClearCache.
    cache.emplace(key, text);
    return text;
}

void TextResources::ClearCache() {
    std::lock_guard lock(mutex);
    cache.clear();
}

}  // namespace Engine
