/*
 * Serves configuration values from a local JSON file through asynchronous calls. A fetch fills
 * `fetched`, activation merges that into `activated`, and reading lays `activated` over
 * `defaults`, so fetched values stay invisible until activated. One mutex guards these maps, the
 * fetch status and the worker list, and it is released before any callback is run or posted. Apart
 * from the dependency check, answers go through the main thread's queue and are dropped if that
 * queue is gone.
 */
#include "game/online/RemoteConfigService.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <optional>

namespace Kelvarin::Online {

// The return after the switch serves a value outside the enumeration. Leaving out a default case
// lets compilers warn when a new status has no name.
std::string_view ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

// A value outside the enumeration is reported as a failure, never as a success.
std::string_view ToString(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success: return "Success";
        case LastFetchStatus::Failure: return "Failure";
        case LastFetchStatus::Pending: return "Pending";
    }
    return "Failure";
}

namespace {

// Either `values` is set or `error` says why not. An empty JSON object is a success with no
// values, which is why the map is optional.
struct FileRead {
    std::optional<std::map<std::string, std::string>> values;
    std::string error;
};

// Scalars only: the service hands every value out as text.
FileRead ReadValues(const std::filesystem::path& path) {
    // Takes all or nothing: one null, list or nested object rejects the whole file, so a fetch
    // never delivers part of it. Numbers and booleans become their JSON text, so 5 gives "5" and
    // true gives "true".
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, path.string() + ": the file is missing or cannot be opened"};
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return {std::nullopt, path.string() + ": not valid JSON"};
    if (!json.is_object()) return {std::nullopt, path.string() + ": expected an object of key -> value"};
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            values[key] = value.dump();
        } else {
            return {std::nullopt, path.string() + ": value of '" + key + "' is not a number, text or boolean"};
        }
    }
    return {std::move(values), {}};
}

}  // namespace

RemoteConfigService::RemoteConfigService(RemoteConfigOptions serviceOptions, MainThreadQueue::Poster mainThreadPoster)
    : options(std::move(serviceOptions)), mainThread(std::move(mainThreadPoster)) {}

RemoteConfigService::~RemoteConfigService() {
    // Join here, before the members the workers use go away.
    std::vector<std::jthread> running;
    {
        // The threads are moved out under the lock but joined after it is released. A fetch worker
        // needs the same mutex to store its result, so joining while holding it would deadlock.
        const std::lock_guard lock(mutex);
        running.swap(workers);
    }
    running.clear();
}

// In synchronous mode the work runs before this returns and without the lock held, because the
// work may take the mutex itself. Callers must not hold it either.
void RemoteConfigService::RunOnWorker(std::function<void()> work) {
    if (options.Synchronous) {
        work();
        return;
    }
    // The dependency continuation can start a fetch from a worker thread, so the list needs the
    // lock. Finished threads stay in it until the destructor.
    const std::lock_guard lock(mutex);
    workers.emplace_back(std::move(work));
}

// The status is copied into the work, which therefore does not touch the service itself.
void RemoteConfigService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    const DependencyStatus status = options.Dependencies;
    RunOnWorker([status, continuation = std::move(continuation)] {
        if (continuation) continuation(status);
    });
}

// The defaults are in place when this returns; only `onDone` waits for the queue. Keys registered
// earlier and not named again keep their values.
void RemoteConfigService::SetDefaultsAsync(std::map<std::string, std::int64_t> values, std::function<void()> onDone) {
    {
        const std::lock_guard lock(mutex);
        for (const auto& [key, value] : values) defaults[key] = std::to_string(value);
    }
    mainThread.Post([onDone = std::move(onDone)] {
        if (onDone) onDone();
    });
}

// The file is read before the lock is taken, so slow disk access does not block readers. A failure
// leaves `fetched` untouched. `IsCompleted` is true either way, so the caller has to ask
// GetLastFetchStatus, which is already updated when `onDone` is posted.
void RemoteConfigService::FetchAsync(std::chrono::seconds /*cacheExpiration*/, std::function<void(FetchTask)> onDone) {
    RunOnWorker([this, onDone = std::move(onDone)]() mutable {
        FileRead read = ReadValues(options.File);
        {
            const std::lock_guard lock(mutex);
            if (read.values) {
                fetched = std::move(*read.values);
                lastFetchStatus = LastFetchStatus::Success;
                lastFetchError.clear();
            } else {
                lastFetchStatus = LastFetchStatus::Failure;
                lastFetchError = std::move(read.error);
            }
        }
        mainThread.Post([onDone = std::move(onDone)] {
            if (onDone) onDone(FetchTask{.IsCompleted = true});
        });
    });
}

// Does nothing but answer false unless the latest fetch succeeded, so a failed one also holds back
// earlier values not yet activated. Keys are merged: one that is absent from a newer fetch stays
// active.
void RemoteConfigService::ActivateAsync(std::function<void(bool)> onDone) {
    bool changed = false;
    {
        const std::lock_guard lock(mutex);
        if (lastFetchStatus == LastFetchStatus::Success) {
            for (const auto& [key, value] : fetched) {
                // try_emplace leaves an existing value alone, so the old one can still be compared
                // before it is overwritten. With "a" active as "1", fetching "2" reports a change,
                // and activating again does not. Defaults play no part in this comparison.
                auto [it, inserted] = activated.try_emplace(key, value);
                if (inserted || it->second != value) changed = true;
                it->second = value;
            }
        }
    }
    mainThread.Post([changed, onDone = std::move(onDone)] {
        if (onDone) onDone(changed);
    });
}

LastFetchStatus RemoteConfigService::GetLastFetchStatus() const {
    const std::lock_guard lock(mutex);
    return lastFetchStatus;
}

// Returns a copy, since a worker may replace the string as soon as the lock is released.
std::string RemoteConfigService::LastFetchError() const {
    const std::lock_guard lock(mutex);
    return lastFetchError;
}

std::vector<std::pair<std::string, std::string>> RemoteConfigService::AllValues() const {
    const std::lock_guard lock(mutex);
    // Works on a copy so the defaults survive the overlay. Defaults a=1, b=2 with b=5 activated
    // give a=1, b=5; the map supplies the key order.
    std::map<std::string, std::string> all = defaults;
    for (const auto& [key, value] : activated) all[key] = value;
    return {all.begin(), all.end()};
}

}  // namespace Kelvarin::Online
