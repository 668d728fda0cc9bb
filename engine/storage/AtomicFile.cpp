/*
 * Replaces, reads and sets aside whole files; calls share no state but a counter that keeps
 * temporary names apart. A write runs in a fixed order: fill a temporary file beside the target,
 * flush it, close it, rename it over the target, then flush the folder. Reading comes in two
 * forms: a plain one that logs its own errors, and a capped one that hands the reason back to the
 * caller. A file to be set aside is renamed under a time-stamped name in its own folder.
 */
#include "engine/storage/AtomicFile.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {
namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

// Unique per process and call, so concurrent writers of different targets never share a temp file.
std::filesystem::path TempPathFor(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    // The process id separates processes and the counter separates calls within one: in process
    // 4242 the first call, for "data/save", gives "data/.save.tmp-4242-0", and the next call ends
    // in "-1".
    const std::string name = fmt::format(".{}.tmp-{}-{}", target.filename().string(), static_cast<long>(::getpid()),
                                         counter.fetch_add(1));
    // Same folder as the target, because a rename cannot cross file systems.
    return target.parent_path() / name;
}

bool WriteAll(int fd, std::string_view bytes, int& error) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // A write may take fewer bytes than asked: if 4096 of 10000 go out, the next turn starts
        // at byte 4096 with 5904 left.
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Copied at once, since the caller closes the descriptor before it builds the message
            // and that may change errno.
            error = errno;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

StorageStatus AtomicFile::Write(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // A bare name such as "save" is placed under ".", so the temporary file and the folder flush
    // below name the same directory.
    const std::filesystem::path temp = TempPathFor(target.has_parent_path() ? target : folder / target);
    // O_EXCL makes a leftover file of the same name an error instead of something to write into.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return StorageStatus::Failure(
            fmt::format("cannot create temporary file '{}': {}", temp.string(), ErrnoText(errno)));
    }
    // The message is built before this runs, so the unlink cannot disturb the errno it reports.
    auto abandon = [&](std::string message) {
        ::unlink(temp.c_str());
        return StorageStatus::Failure(std::move(message));
    };
    int error = 0;
    if (!WriteAll(fd, bytes, error)) {
        ::close(fd);
        return abandon(fmt::format("cannot write '{}': {}", temp.string(), ErrnoText(error)));
    }
    // Must come before the rename: otherwise a crash could leave the target's name on content that
    // never reached the disk.
    if (::fsync(fd) != 0) {
        error = errno;
        ::close(fd);
        return abandon(fmt::format("cannot flush '{}' to disk: {}", temp.string(), ErrnoText(error)));
    }
    // Some file systems report a failed write only here. The descriptor is not closed a second
    // time, as its number may already belong to another open file.
    if (::close(fd) != 0) {
        return abandon(fmt::format("cannot close '{}': {}", temp.string(), ErrnoText(errno)));
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        return abandon(
            fmt::format("cannot rename '{}' over '{}': {}", temp.string(), target.string(), ErrnoText(errno)));
    }
    // The rename is durable only once the folder entry reaches the disk.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        const int syncResult = ::fsync(dirFd);
        const int syncError = errno;
        ::close(dirFd);
        // EINVAL means that this file system cannot flush a folder, which does not count as a
        // failure.
        if (syncResult != 0 && syncError != EINVAL) {
            return StorageStatus::Failure(fmt::format("'{}' is written but its folder could not be flushed: {}",
                                                      target.string(), ErrnoText(syncError)));
        }
    }
    return StorageStatus::Success();
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    // Opening a folder as a stream can succeed on Linux, hence the separate check.
    if (!in || std::filesystem::is_directory(path, ec)) {
        Log::ErrorF("[Storage]: cannot read '{}'", path.string());
        return std::nullopt;
    }
    // An empty file gives an empty string, not none: copying no characters marks only `text` as
    // failed, and that state is not looked at.
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        Log::ErrorF("[Storage]: reading '{}' failed", path.string());
        return std::nullopt;
    }
    return text.str();
}

AtomicFile::BoundedRead AtomicFile::ReadRegular(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    BoundedRead result;
    // Moves `result` out, so it may run only once per call; each use returns straight away.
    const auto fail = [&result](ReadProblem problem, std::string message) {
        result.problem = problem;
        result.message = std::move(message);
        return std::move(result);
    };
    // Non-blocking, so opening a FIFO returns at once; the type is then checked on the open
    // descriptor, so nothing swapped in between a check and the open is ever read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        // A missing file is told apart from an unreadable one and carries no message.
        if (error == ENOENT) return fail(ReadProblem::Missing, {});
        return fail(ReadProblem::Unreadable, fmt::format("cannot open '{}': {}", path.string(), ErrnoText(error)));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(ReadProblem::Unreadable, fmt::format("cannot inspect '{}': {}", path.string(), ErrnoText(error)));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(ReadProblem::NotRegular, fmt::format("'{}' is not a regular file", path.string()));
    }
    // Turns away a file already over the cap before any buffer is made.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return fail(ReadProblem::TooLarge, fmt::format("'{}' holds {} bytes, more than the {} allowed", path.string(),
                                                       static_cast<std::uintmax_t>(info.st_size), maxBytes));
    }
    // The size can change under us: the buffer starts at the size seen (a large cap costs nothing
    // for a small file) and grows while the file does, to at most one byte past the cap, which is
    // how a file that grew is noticed.
    const size_t limit = static_cast<size_t>(maxBytes) + 1;
    std::string bytes;
    // The spare byte lets an unchanged file finish without growing the buffer: with 40 bytes and a
    // cap of 100 it holds 41, the first read can fill 40 and the next one finds the end.
    bytes.resize(std::min(static_cast<size_t>(info.st_size) + 1, limit));
    size_t filled = 0;
    while (filled < limit) {
        // A full buffer must grow before reading, because a read of zero bytes returns 0 and would
        // pass for the end of the file. In the same example it grows from 41 to 82, then to the
        // limit of 101.
        if (filled == bytes.size()) bytes.resize(std::min(bytes.size() * 2, limit));
        const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return fail(ReadProblem::Unreadable, fmt::format("reading '{}' failed: {}", path.string(), ErrnoText(error)));
        }
        if (n == 0) break;
        filled += static_cast<size_t>(n);
    }
    ::close(fd);
    // Exactly `maxBytes` is still accepted; only the extra byte shows that the file went past the
    // cap.
    if (filled > maxBytes) {
        return fail(ReadProblem::TooLarge, fmt::format("'{}' grew past the {} bytes allowed", path.string(), maxBytes));
    }
    // Cuts off the unused tail, so the size of the string is the size of the content.
    bytes.resize(filled);
    result.bytes = std::move(bytes);
    return result;
}

std::optional<std::filesystem::path> AtomicFile::MoveAside(const std::filesystem::path& file, std::string_view label) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = fmt::format("{}.{}-{}", file.filename().string(), label, stamp);
    std::error_code ec;
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::filesystem::path aside =
            file.parent_path() / (attempt == 1 ? base : fmt::format("{}-{}", base, attempt));
        // A rename replaces an existing file, so a taken name is skipped to keep what was set
        // aside earlier in the same second.
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            Log::ErrorF("[Storage]: cannot move '{}' aside to '{}': {}", file.string(), aside.string(), ec.message());
            return std::nullopt;
        }
        return aside;
    }
    Log::ErrorF("[Storage]: cannot move '{}' aside: every name is taken", file.string());
    return std::nullopt;
}

}  // namespace Engine
