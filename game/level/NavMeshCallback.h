#pragma once
// A waiting "agent" that is only a callback: the room change registers one to resume play once
// the new room's mesh is ready.
#include "game/level/INavMeshAgent.h"

#include <functional>
#include <utility>

namespace Kelvarin::LevelSystem {

class NavMeshCallback final : public INavMeshAgent {
public:
    explicit NavMeshCallback(std::function<void()> callback) : onNavMeshInitialised(std::move(callback)) {}

    void OnNavMeshUpdated() override {
        if (onNavMeshInitialised) onNavMeshInitialised();
    }

private:
    std::function<void()> onNavMeshInitialised;
};

}  // namespace Kelvarin::LevelSystem
