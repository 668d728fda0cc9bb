/*
 * Gives a test its own directory under the system temp path and deletes it with everything inside
 * on destruction, so files written by one test cannot be read by another.
 */
#pragma once
// A fresh, empty data folder per test, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace PersistenceTest {

class TempDataFolder final {
public:
    TempDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "strandfire-save-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the writable buffer of a
        // non-const string.
        path = ::mkdtemp(pattern.data());
    }
    ~TempDataFolder() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::filesystem::remove_all(path, ec);
    }
    // A copy would delete the same directory a second time, while the other object still uses it.
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return path / name; }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    [[nodiscard]] std::string Read(const std::string& name) const {
        std::ifstream in(path / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Names of the files whose name starts with `prefix`.
    [[nodiscard]] std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            const std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        return names;
    }

    std::filesystem::path path;
};

}  // namespace PersistenceTest
