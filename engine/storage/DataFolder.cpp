/*
 * Picks the folder for persistent data and proves it usable before handing it out. Choosing only
 * reads the arguments and the environment; opening builds on that choice, creates the folder,
 * tries a file in it and returns an object holding the path and the rule that chose it. Failures
 * to open are logged and copied to the caller on request.
 */
#include "engine/storage/DataFolder.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Engine {
namespace {

std::filesystem::path Absolute(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path a = std::filesystem::absolute(p, ec);
    // Normalising works on the text alone, so the folder need not exist yet: "../data" seen from
    // "/srv/game/bin" becomes "/srv/game/data". If the working directory cannot be found, the path
    // is returned as given.
    return ec ? p : a.lexically_normal();
}

}  // namespace

std::optional<DataFolder::Choice> DataFolder::Resolve(const std::filesystem::path& explicitFolder,
                                                      const EnvironmentLookup& environment) {
    auto env = [&](const char* name) -> std::string {
        const char* v = environment ? environment(name) : std::getenv(name);
        // An unset variable becomes an empty string, so unset and empty both fall through to the
        // next rule.
        return v == nullptr ? std::string() : std::string(v);
    };
    if (!explicitFolder.empty()) return Choice{Absolute(explicitFolder), DataFolderSource::Explicit};
    if (const std::string v = env(EnvironmentVariable); !v.empty()) {
        return Choice{Absolute(v), DataFolderSource::Environment};
    }
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const std::string v = env("XDG_DATA_HOME"); !v.empty() && std::filesystem::path(v).is_absolute()) {
        return Choice{std::filesystem::path(v) / FolderName, DataFolderSource::XdgDataHome};
    }
    if (const std::string home = env("HOME"); !home.empty()) {
        return Choice{std::filesystem::path(home) / ".local" / "share" / FolderName, DataFolderSource::Home};
    }
    return std::nullopt;
}

std::optional<DataFolder> DataFolder::Open(const std::filesystem::path& explicitFolder, std::string* error,
                                           const EnvironmentLookup& environment) {
    auto fail = [&](std::string message) -> std::optional<DataFolder> {
        // Logged first, because the next line moves the message away.
        Log::Error(message);
        if (error != nullptr) *error = std::move(message);
        return std::nullopt;
    };
    const std::optional<Choice> choice = Resolve(explicitFolder, environment);
    if (!choice) {
        return fail(fmt::format("[Storage]: no data folder: neither --data-dir, {}, XDG_DATA_HOME nor HOME is set",
                                EnvironmentVariable));
    }
    std::error_code ec;
    std::filesystem::create_directories(choice->Path, ec);
    // A folder that already exists is no error; the second test makes sure that the path really is
    // a folder.
    if (ec || !std::filesystem::is_directory(choice->Path)) {
        return fail(fmt::format("[Storage]: cannot create the data folder '{}': {}", choice->Path.string(),
                                ec ? ec.message() : "a file of that name is in the way"));
    }
    // A folder that exists but takes no files (read-only mount, another user's folder) would let a
    // whole game play and keep nothing: find out now by making and removing a file there.
    const std::filesystem::path probe = choice->Path / fmt::format(".write-test-{}", ::getpid());
    // The process id in the name keeps two running games from colliding, and O_EXCL means that the
    // file removed below is one made here.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return fail(fmt::format("[Storage]: cannot write in the data folder '{}': {}", choice->Path.string(),
                                std::strerror(errno)));
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return DataFolder(choice->Path, choice->Source);
}

}  // namespace Engine
