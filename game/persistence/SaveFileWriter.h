#pragma once
// Writes save snapshots off the main thread, one at a time.
//
// A snapshot submitted while another is being written waits; if several wait, only the newest
// is written (it holds everything the older ones did), so writes never overlap and the last
// state always reaches the file. A worker thread runs only while there is something to write.
#include "engine/storage/StorageStatus.h"
#include "game/persistence/GlobalSave.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Kelvarin {

class BaseSaveWrapper;

class SaveFileWriter final {
public:
    SaveFileWriter() = default;
    ~SaveFileWriter();
    SaveFileWriter(const SaveFileWriter&) = delete;
    SaveFileWriter& operator=(const SaveFileWriter&) = delete;

    // Queues `snapshot` for `wrapper`, which must live until WaitIdle() returns.
    void Submit(GlobalSave snapshot, BaseSaveWrapper& wrapper, std::string fileName);
    // Writes on the calling thread, after any queued write.
    Engine::StorageStatus WriteNow(const GlobalSave& snapshot, BaseSaveWrapper& wrapper, const std::string& fileName);
    // Returns once nothing is queued or being written.
    void WaitIdle();

    // The outcome of the latest finished write: a failed one makes the next save write again.
    [[nodiscard]] bool LastWriteFailed() const;
    void ClearFailure();
    // Writes finished since this writer was made (tests watch coalescing with it).
    [[nodiscard]] std::uint64_t CompletedWrites() const;

private:
    struct Job {
        GlobalSave snapshot;
        BaseSaveWrapper* wrapper;
        std::string fileName;
    };
    void Run();
    void Record(const Engine::StorageStatus& status);  // mutex held

    mutable std::mutex mutex;
    std::condition_variable idle;
    std::optional<Job> pending;
    std::thread worker;
    bool running = false;
    bool lastFailed = false;
    std::uint64_t completed = 0;
};

}  // namespace Kelvarin
