#pragma once
// Read-only text resources by name: "Lang/en/content" is <content root>/Lang/en/content.json,
// or .txt when no .json exists. The text is returned as it is in the file; parsing is the
// caller's business. Results (found or not) are cached; safe to call from any thread.
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {

class TextResources final {
public:
    explicit TextResources(std::filesystem::path contentRoot);
    TextResources(const TextResources&) = delete;
    TextResources& operator=(const TextResources&) = delete;

    // The text of the resource, or none when there is no such resource (the caller picks the
    // fallback). Names are relative, '/' separated, without extension; a name that leaves the
    // content root (absolute, "..") is logged and gives none.
    [[nodiscard]] std::optional<std::string> Load(std::string_view name) const;
    void ClearCache();

private:
    std::filesystem::path root;
    mutable std::mutex mutex;
    mutable std::unordered_map<std::string, std::optional<std::string>> cache;
};

}  // namespace Engine
