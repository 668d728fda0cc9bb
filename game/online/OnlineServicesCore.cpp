/*
 * Keeps one process-wide record of whether initialisation succeeded and under which name. The
 * record changes when the posted work is drained, not when InitializeAsync returns.
 */
#include "game/online/OnlineServicesCore.h"

#include <utility>

namespace Kelvarin::Online {

namespace {
struct CoreState {
    bool initialized = false;
    std::string environment;
};
CoreState& State() {
    static CoreState state;
    return state;
}
}  // namespace

void OnlineServicesCore::InitializeAsync(std::string environmentName, const MainThreadQueue::Poster& mainThread,
                                         std::function<void(const OnlineServicesResult&)> onDone) {
    // The check runs inside the posted work, so the state is written just before onDone sees it. A
    // failed attempt leaves an earlier success in place. If the queue is gone, onDone never runs.
    mainThread.Post([environment = std::move(environmentName), onDone = std::move(onDone)] {
        OnlineServicesResult result{.Succeeded = !environment.empty(), .Environment = environment, .Error = {}};
        if (result.Succeeded) {
            State().initialized = true;
            State().environment = environment;
        } else {
            result.Error = "the environment name is empty";
        }
        if (onDone) onDone(result);
    });
}

bool OnlineServicesCore::IsInitialized() { return State().initialized; }

const std::string& OnlineServicesCore::Environment() { return State().environment; }

void OnlineServicesCore::Reset() { State() = CoreState{}; }

}  // namespace Kelvarin::Online
