#include "game/online/MainThreadQueue.h"

namespace Kelvarin::Online {

struct MainThreadQueue::Poster::Core {
    mutable std::mutex mutex;
    std::vector<std::function<void()>> pending;
};

void MainThreadQueue::Poster::Post(std::function<void()> work) const {
    const std::shared_ptr<Core> queue = core.lock();
    if (!queue) return;
    const std::lock_guard lock(queue->mutex);
    queue->pending.push_back(std::move(work));
}

MainThreadQueue::MainThreadQueue() : core(std::make_shared<Poster::Core>()) {}

MainThreadQueue::~MainThreadQueue() = default;

MainThreadQueue& MainThreadQueue::Of(Engine::Runtime& runtime) {
    if (auto* existing = runtime.GetSystem<MainThreadQueue>()) return *existing;
    return static_cast<MainThreadQueue&>(runtime.AdoptSystem(std::make_unique<MainThreadQueue>(), FrameOrder));
}

void MainThreadQueue::Drain() {
    {
        const std::lock_guard lock(core->mutex);
        if (core->pending.empty()) return;
        draining.swap(core->pending);
    }
    // Swapped out first: a piece of work may post more, or drain again, without touching this list.
    std::vector<std::function<void()>> work;
    work.swap(draining);
    for (auto& w : work) w();
    work.clear();
    if (draining.empty()) draining.swap(work);  // keep the capacity for the next frame
}

size_t MainThreadQueue::PendingCount() const {
    const std::lock_guard lock(core->mutex);
    return core->pending.size();
}

}  // namespace Kelvarin::Online
