/*
 * Submit parks a snapshot in the single pending slot and starts a worker if none runs; Run drains
 * that slot and Record notes each outcome. WriteNow first lets the worker finish, then writes on
 * the caller's thread. One mutex guards the slot, flags and counters, but the disk write runs
 * without it, so callers can submit or query meanwhile.
 */
#include "game/persistence/SaveFileWriter.h"

#include "engine/core/Log.h"
#include "game/persistence/BaseSaveWrapper.h"

namespace Kelvarin {

SaveFileWriter::~SaveFileWriter() { WaitIdle(); }

void SaveFileWriter::Submit(GlobalSave snapshot, BaseSaveWrapper& wrapper, std::string fileName) {
    std::unique_lock lock(mutex);
    pending = Job{std::move(snapshot), &wrapper, std::move(fileName)};
    if (running) return;  // the worker takes it when its current write is done
    // Set under the lock before the thread starts, so a further Submit only replaces pending
    // instead of starting a second worker.
    running = true;
    // A worker of an earlier burst has already left its loop (running was false); reap it.
    if (worker.joinable()) worker.join();
    worker = std::thread([this] { Run(); });
}

void SaveFileWriter::Run() {
    std::unique_lock lock(mutex);
    while (pending) {
        Job job = std::move(*pending);
        // Emptied before unlocking: whatever is in the slot after the write is a newer job for the
        // next pass.
        pending.reset();
        lock.unlock();
        const Engine::StorageStatus status = job.wrapper->Save(job.snapshot, job.fileName);
        lock.lock();
        Record(status);
    }
    // Cleared under the same lock hold that found pending empty; with a gap between them, a Submit
    // could leave its job without a worker.
    running = false;
    idle.notify_all();
}

Engine::StorageStatus SaveFileWriter::WriteNow(const GlobalSave& snapshot, BaseSaveWrapper& wrapper,
                                               const std::string& fileName) {
    WaitIdle();
    const Engine::StorageStatus status = wrapper.Save(snapshot, fileName);
    std::lock_guard lock(mutex);
    Record(status);
    return status;
}

void SaveFileWriter::Record(const Engine::StorageStatus& status) {
    lastFailed = !status.Ok;
    // Failed writes count too.
    ++completed;
    if (!status) {
        Engine::Log::ErrorF(
            "[Save Controller]: Could not write the save file ({}); the previous save is kept and the next save tries "
            "again",
            status.Message);
    }
}

void SaveFileWriter::WaitIdle() {
    std::thread finished;
    {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return !running; });
        finished = std::move(worker);
    }
    if (finished.joinable()) finished.join();
}

bool SaveFileWriter::LastWriteFailed() const {
    std::lock_guard lock(mutex);
    return lastFailed;
}

void SaveFileWriter::ClearFailure() {
    std::lock_guard lock(mutex);
    lastFailed = false;
}

std::uint64_t SaveFileWriter::CompletedWrites() const {
    std::lock_guard lock(mutex);
    return completed;
}

}  // namespace Kelvarin
