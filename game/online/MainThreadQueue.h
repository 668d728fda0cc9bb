#pragma once
// Work handed back to the main thread by outside-service stand-ins whose answers arrive on
// worker threads. Posting is safe from any thread; the queue is drained at the start of every
// frame of the runtime that owns it, in posting order.
#include "engine/core/Runtime.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Kelvarin::Online {

class MainThreadQueue final : public Engine::FrameSystem {
public:
    // A handle a worker keeps: posting after the runtime is gone drops the work silently.
    class Poster final {
    public:
        Poster() = default;
        void Post(std::function<void()> work) const;
        [[nodiscard]] bool IsValid() const { return !core.expired(); }

    private:
        friend class MainThreadQueue;
        struct Core;
        explicit Poster(std::weak_ptr<Core> queueCore) : core(std::move(queueCore)) {}
        std::weak_ptr<Core> core;
    };

    // Frame order: before every other system's frame-begin hook.
    static constexpr int FrameOrder = -1000;

    MainThreadQueue();
    ~MainThreadQueue() override;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // The runtime's queue, installed on first use.
    [[nodiscard]] static MainThreadQueue& Of(Engine::Runtime& runtime);

    [[nodiscard]] Poster GetPoster() const { return Poster(core); }
    void Post(std::function<void()> work) const { GetPoster().Post(std::move(work)); }
    // Runs everything posted so far (work posted while draining waits for the next drain).
    void Drain();
    [[nodiscard]] size_t PendingCount() const;

    void OnFrameBegin() override { Drain(); }

private:
    std::shared_ptr<Poster::Core> core;
    std::vector<std::function<void()>> draining;
};

}  // namespace Kelvarin::Online
