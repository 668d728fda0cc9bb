#pragma once
// Our stand-in for the remote configuration service: the "server" is `remote_config.json` in the
// data folder, a JSON object of key -> value (numbers, texts or booleans). The calls follow the
// service's shape: check dependencies, register defaults, fetch, activate, read all values.
//
// Threads: the dependency check answers on a worker thread (its continuation must only log and
// start the next call); every later answer is posted to the main thread through the queue given
// at construction. A missing file, or one that is not such an object, is a fetch that completed
// with LastFetchStatus Failure; the values stay as they were (defaults only).
//
// Calls other than the continuation are made on the main thread; the service is thread-safe for
// the continuation's SetDefaultsAsync. The destructor waits for its worker threads.
#include "game/online/MainThreadQueue.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace Kelvarin::Online {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
[[nodiscard]] std::string_view ToString(DependencyStatus status);

enum class LastFetchStatus { Success, Failure, Pending };
[[nodiscard]] std::string_view ToString(LastFetchStatus status);

// What a fetch answers.
struct FetchTask {
    bool IsCompleted = false;
};

struct RemoteConfigOptions {
    std::filesystem::path File;  // the values "on the server"
    // What the dependency check reports; a device without the services answers otherwise.
    DependencyStatus Dependencies = DependencyStatus::Available;
    // Every request is answered on the calling thread (its result still reaches the main thread
    // through the queue): a headless run then does not depend on when a worker got to it.
    bool Synchronous = false;
};

class RemoteConfigService final {
public:
    static constexpr const char* FileName = "remote_config.json";

    RemoteConfigService(RemoteConfigOptions options, MainThreadQueue::Poster mainThread);
    ~RemoteConfigService();
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    // `continuation` runs on a worker thread.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    // Registers the values read until a fetch is activated; `onDone` on the main thread.
    void SetDefaultsAsync(std::map<std::string, std::int64_t> defaults, std::function<void()> onDone);
    // Reads the file on a worker thread; `onDone` on the main thread. The stand-in keeps no
    // cache, so every expiry asks the "server".
    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(FetchTask)> onDone);
    // Makes the last successful fetch the active values; `onDone(changed)` on the main thread.
    void ActivateAsync(std::function<void(bool)> onDone);

    [[nodiscard]] LastFetchStatus GetLastFetchStatus() const;
    // Why the last fetch failed (file path and reason); empty after a success.
    [[nodiscard]] std::string LastFetchError() const;
    // Active values (defaults overlaid by activated ones) as texts, ordered by key.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> AllValues() const;

private:
    void RunOnWorker(std::function<void()> work);

    RemoteConfigOptions options;
    MainThreadQueue::Poster mainThread;
    mutable std::mutex mutex;
    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> fetched;    // the last successful fetch
    std::map<std::string, std::string> activated;  // fetched values made active
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    std::string lastFetchError;
    std::vector<std::jthread> workers;
};

}  // namespace Kelvarin::Online
