/*
 * Builds a room's navigation mesh in the background and holds agents and callbacks back until it
 * is done. RecalculateNavMesh starts the build and a polling tween calls Finish, which
 * ForceActivation can also reach directly. Finish marks the mesh ready, tells the agents, raises
 * the event and runs the callbacks, in that order. A rebuild alone does not clear the ready flag,
 * so Reset has to come before agents of a new room register, or they are told at once on the
 * strength of the old mesh.
 */
#include "game/level/NavMeshController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/LayerMask.h"

#include <utility>

namespace Kelvarin::LevelSystem {
namespace {

// The walkable area the game's rooms are tuned for, whatever the settings' voxels say.
constexpr float RoomVoxelSize = 0.2f;
constexpr float RoomMinRegionArea = 2.0f;

}  // namespace

INavMeshAgent* NavMeshController::Waiting::Get() const {
    if (owned) return owned.get();
    if (unowned != nullptr) return unowned;
    // Only this handle can turn null by itself, once the owner has gone; Finish then skips the
    // entry.
    return agent.Get();
}

void NavMeshController::Initialise(Engine::GameObject& parentObject, const Engine::NavMeshBuildSettings& navMeshData) {
    auto& surface = parentObject.AddComponent<Engine::NavMeshSurface>();
    surface.SetEnabled(false);
    ConfigureSurface(surface, navMeshData);
    surface.SetEnabled(true);
    navMeshSurface = Engine::Ref<Engine::NavMeshSurface>(surface);
    navMeshAgents.clear();
}

void NavMeshController::ConfigureSurface(Engine::NavMeshSurface& surface, const Engine::NavMeshBuildSettings& navMeshData) {
    surface.SetAgentTypeId(0);
    surface.SetCollectChildrenOnly(true);
    surface.SetWalkableLayers(Engine::LayerMask::GetMask({"Ground"}));
    surface.SetObstacleLayers(Engine::LayerMask::GetMask({"Obstacle"}));
    surface.Settings() = navMeshData;
    // These two must follow the copy of navMeshData, which would overwrite them.
    surface.Settings().voxelSize = RoomVoxelSize;
    surface.Settings().minRegionArea = RoomMinRegionArea;
}

Engine::NavMeshSurface* NavMeshController::NavMeshSurface() { return navMeshSurface.Get(); }

void NavMeshController::RecalculateNavMesh(std::function<void()> callback) {
    // Queued before the check for a running rebuild, so a call made meanwhile joins it: two calls
    // in a row give one build and two callbacks.
    if (callback) pendingCallbacks.push_back(std::move(callback));
    if (navMeshRecalculating) return;

    Engine::NavMeshSurface* surface = navMeshSurface.Get();
    if (surface == nullptr) {
        // No level root (the controller was not initialised): nothing can be built, so nothing
        // may wait for it either.
        Engine::Log::Error("[NavMesh Controller] No navigation surface to rebuild; the room is treated as ready");
        Finish();
        return;
    }
    navMeshRecalculating = true;
    std::shared_ptr<Engine::NavMeshBuildOperation> operation = surface->BuildNavMeshAsync();
    // The predicate holds its own share of the operation, which keeps it alive for as long as it
    // is polled.
    navMeshTweenCase = Engine::Runtime::Current()
                           .Tweens()
                           .WaitUntil([operation] { return operation->isDone; })
                           .OnComplete([] {
                               navMeshTweenCase.Reset();
                               Finish();
                           });
}

void NavMeshController::Finish() {
    isNavMeshCalculated = true;
    // An agent may register more (told at once now) or reset the controller (the list empties
    // and the walk ends); index the live list rather than a copy.
    for (size_t i = 0; i < navMeshAgents.size(); ++i) {
        if (INavMeshAgent* agent = navMeshAgents[i].Get()) agent->OnNavMeshUpdated();
    }
    navMeshRecalculating = false;
    navMeshTweenCase.Reset();
    OnNavMeshRecalculated.Raise();

    // The list is taken out first, so a callback that asks for another rebuild queues for that one
    // instead of growing the vector under this loop.
    std::vector<std::function<void()>> callbacks = std::exchange(pendingCallbacks, {});
    for (auto& callback : callbacks) callback();
}

void NavMeshController::InvokeOrSubscribe(INavMeshAgent& agent, const Engine::Object* owner) {
    if (isNavMeshCalculated) {
        agent.OnNavMeshUpdated();
        // An agent told here is not put on the list, so later rebuilds do not call it, unlike one
        // that had to wait.
        return;
    }
    Waiting waiting;
    if (owner != nullptr) {
        waiting.agent = Engine::Ref<INavMeshAgent>(&agent, *owner);
    } else {
        waiting.unowned = &agent;
    }
    navMeshAgents.push_back(std::move(waiting));
}

void NavMeshController::InvokeOrSubscribe(std::shared_ptr<INavMeshAgent> agent) {
    if (!agent) return;
    if (isNavMeshCalculated) {
        agent->OnNavMeshUpdated();
        return;
    }
    Waiting waiting;
    waiting.owned = std::move(agent);
    navMeshAgents.push_back(std::move(waiting));
}

void NavMeshController::ForceActivation() {
    if (isNavMeshCalculated) return;
    // The tween goes first so that its completion does not run Finish a second time. Agents, event
    // and callbacks then run inside this call, even if no rebuild was started.
    navMeshTweenCase.Kill();
    Finish();
}

void NavMeshController::ClearAgents() { navMeshAgents.clear(); }

void NavMeshController::Reset() {
    // Stopped before the lists are emptied, so the old room's build cannot finish into the next
    // room's registrations.
    navMeshTweenCase.Kill();
    navMeshTweenCase.Reset();
    navMeshRecalculating = false;
    isNavMeshCalculated = false;
    navMeshAgents.clear();
    pendingCallbacks.clear();
}

void NavMeshController::ResetAll() {
    Reset();
    // Without a surface the next RecalculateNavMesh only logs an error and reports ready, so
    // Initialise has to run again first.
    navMeshSurface.Reset();
    OnNavMeshRecalculated.Clear();
}

}  // namespace Kelvarin::LevelSystem
