// Feeds arbitrary bytes to the remote config stand-in as its "server" file: fetch, activate and
// read every value, the order the game's start-up uses.
#include "engine/core/Log.h"
#include "game/online/MainThreadQueue.h"
#include "game/online/RemoteConfigService.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

using namespace Kelvarin::Online;

std::filesystem::path file;

// Drains the queue until `done` holds; the fetch answers from a worker thread.
template <typename Done>
void DrainUntil(MainThreadQueue& queue, Done done) {
    while (!done()) {
        queue.Drain();
        std::this_thread::yield();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsoleEnabled(false);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("strandfire-fuzz-remote-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    file = folder / RemoteConfigService::FileName;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    MainThreadQueue queue;
    RemoteConfigService service({.File = file}, queue.GetPoster());
    bool defaultsSet = false;
    service.SetDefaultsAsync({{"revive_price", 100}}, [&] { defaultsSet = true; });
    DrainUntil(queue, [&] { return defaultsSet; });
    bool fetched = false;
    service.FetchAsync(std::chrono::seconds(0), [&](FetchTask) { fetched = true; });
    DrainUntil(queue, [&] { return fetched; });
    bool activated = false;
    service.ActivateAsync([&](bool) { activated = true; });
    DrainUntil(queue, [&] { return activated; });
    (void)service.AllValues();
    (void)service.LastFetchError();
    return 0;
}
