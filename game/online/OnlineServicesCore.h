#pragma once
// Our stand-in for the online-services core: initialisation with an environment name, answered
// asynchronously on the main thread. There is no server; an empty environment name is the one
// way it fails (as the real core refuses one).
#include "game/online/MainThreadQueue.h"

#include <functional>
#include <string>

namespace Kelvarin::Online {

struct OnlineServicesResult {
    bool Succeeded = false;
    std::string Environment;
    std::string Error;  // empty on success
};

class OnlineServicesCore final {
public:
    OnlineServicesCore() = delete;

    // `onDone` runs on the main thread at the next drain of `mainThread`.
    static void InitializeAsync(std::string environmentName, const MainThreadQueue::Poster& mainThread,
                                std::function<void(const OnlineServicesResult&)> onDone);
    // Whether an initialisation has succeeded since the last Reset, and with which environment.
    [[nodiscard]] static bool IsInitialized();
    [[nodiscard]] static const std::string& Environment();
    static void Reset();
};

}  // namespace Kelvarin::Online
