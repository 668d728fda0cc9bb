#pragma once
// Rebuilds the walkable area of each room and tells waiting objects when it is ready. Enemies and
// the player's navigation agent must not move before that.
//
// Class-wide state, as the level flow has one room at a time; Reset() (a new game scene, every
// test) also forgets the surface. Mesh state per room: Reset (not ready) -> RecalculateNavMesh
// (rebuilding) -> finish (ready). Agents stay registered after a finish until ClearAgents or Reset.
//
// The rebuild runs on the engine's worker thread; its completion is polled once per tween step in
// game time, so it waits while the time scale is 0.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/time/TweenCase.h"
#include "game/level/INavMeshAgent.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class GameObject;
class NavMeshSurface;
}  // namespace Engine

namespace Kelvarin::LevelSystem {

class NavMeshController final {
public:
    NavMeshController() = delete;

    // Adds the surface to `parentObject` (the level root): agent type 0, children of the root
    // only, the Ground layer walkable and the Obstacle layer carving, built from colliders, with
    // `navMeshData`'s agent and a voxel size of 0.2 and a minimum region area of 2. Empties the
    // waiting list.
    static void Initialise(Engine::GameObject& parentObject, const Engine::NavMeshBuildSettings& navMeshData);
    // Sets `surface` up as Initialise does, without making it the level's surface: the content
    // checker builds rooms with the very mesh the game walks on.
    static void ConfigureSurface(Engine::NavMeshSurface& surface, const Engine::NavMeshBuildSettings& navMeshData);

    // Starts a rebuild unless one runs; `callback` (may be empty) runs after the rebuild that
    // is running or started now has finished and told the waiting agents.
    static void RecalculateNavMesh(std::function<void()> callback = {});
    // Tells `agent` at once when the mesh is ready, else keeps it until the next finish. `owner`
    // is the object whose destruction ends the registration (the agent's component); without
    // one the agent must outlive its registration.
    static void InvokeOrSubscribe(INavMeshAgent& agent, const Engine::Object* owner = nullptr);
    // A registration the controller owns (a NavMeshCallback of a room change).
    static void InvokeOrSubscribe(std::shared_ptr<INavMeshAgent> agent);
    // Nothing when the mesh is ready; otherwise stops the running rebuild and finishes at once.
    static void ForceActivation();
    static void ClearAgents();
    // Not ready again: stops the running rebuild (its callbacks are dropped) and empties the list.
    static void Reset();
    // Forgets everything, the surface included (a new game scene).
    static void ResetAll();

    [[nodiscard]] static Engine::NavMeshSurface* NavMeshSurface();
    [[nodiscard]] static bool IsNavMeshCalculated() { return isNavMeshCalculated; }
    [[nodiscard]] static bool IsRecalculating() { return navMeshRecalculating; }
    [[nodiscard]] static int NavMeshAgentsCount() { return static_cast<int>(navMeshAgents.size()); }

    // Raised after every finished rebuild.
    static inline Engine::Event<> OnNavMeshRecalculated;

private:
    struct Waiting {
        Engine::Ref<INavMeshAgent> agent;       // registrations with an owner
        INavMeshAgent* unowned = nullptr;       // registrations without one
        std::shared_ptr<INavMeshAgent> owned;   // registrations the controller keeps alive
        [[nodiscard]] INavMeshAgent* Get() const;
    };

    static void Finish();

    static inline std::vector<Waiting> navMeshAgents;
    static inline Engine::Ref<Engine::NavMeshSurface> navMeshSurface;
    static inline bool isNavMeshCalculated = false;
    static inline bool navMeshRecalculating = false;
    static inline Engine::TweenCase navMeshTweenCase;
    static inline std::vector<std::function<void()>> pendingCallbacks;
};

}  // namespace Kelvarin::LevelSystem
