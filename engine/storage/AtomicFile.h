#pragma once
// Whole-file writes that a crash cannot tear: the bytes go to a temporary file in the same
// folder, which is flushed to disk (fsync) and renamed over the target, and the folder entry is
// flushed too. At any moment the target holds either its old or its new content.
#include "engine/storage/StorageStatus.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class AtomicFile final {
public:
    // Replaces `target` with `bytes`. On failure the target is untouched and no temporary file
    // is left behind; the status says what failed. The folder must exist.
    [[nodiscard]] static StorageStatus Write(const std::filesystem::path& target, std::string_view bytes);
    // The whole file; none when it does not exist. A file that exists but cannot be read is
    // logged and also gives none.
    [[nodiscard]] static std::optional<std::string> Read(const std::filesystem::path& path);

    // Why ReadRegular gave no bytes.
    enum class ReadProblem {
        None,
        Missing,
        NotRegular,  // a folder, FIFO, device or socket (a symbolic link counts as what it names)
        TooLarge,    // more than the cap
        Unreadable,
    };
    struct BoundedRead {
        std::optional<std::string> bytes;
        ReadProblem problem = ReadProblem::None;
        std::string message;  // says what failed, for the log; empty on success and when missing
    };
    // The whole file when it is a regular file of at most `maxBytes`. Never blocks on a FIFO and
    // never reads more than `maxBytes` + 1 bytes, whatever the file claims. Logs nothing.
    [[nodiscard]] static BoundedRead ReadRegular(const std::filesystem::path& path, std::uintmax_t maxBytes);
    // Renames a bad file aside as "<name>.<label>-YYYYMMDD-HHMMSS" (UTC; "-2", "-3"... when that
    // name is taken) so nothing is lost silently. The new path, or none when it could not be moved.
    [[nodiscard]] static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                                        std::string_view label);
};

}  // namespace Engine
