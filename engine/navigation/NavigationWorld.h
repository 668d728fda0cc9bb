#pragma once
// The navigation of one Runtime: the installed navigation mesh, the crowd that moves every
// enabled NavMeshAgent over it, nearest-point queries, and the worker threads that build meshes.
// Detour lives in the .cpp only.
//
// Threads: Detour's mesh, query and crowd are not thread-safe, so they are touched on the main
// thread only. A build copies its sources and runs Recast on a worker; the finished tile data
// comes back at the start of a later frame (OnFrameBegin), where it is installed and the build's
// callback runs. The mesh that was installed before keeps serving until then.
//
// Each frame after Update (OnAfterUpdate, with the scaled delta time; a time scale of 0 freezes
// agents): agents that game code moved follow their transform onto the mesh, the crowd steps,
// and every agent's transform takes the new position and turns toward its velocity.
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshHit.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

class NavMeshAgent;
class NavMeshSurface;

// How agents steer around each other (DetourCrowd's velocity sampling) and how far they look.
// The defaults are tuned for rooms of up to a few hundred agents: a coarser sample pattern than
// the library's (5 directions, 2 rings, 2 refinements: 22 samples instead of 71) and a look-ahead
// of 3 radii (1.5 m for the usual agent) instead of 12 keep the sampling, neighbour and wall
// queries per agent small, while the time-of-impact and side weights still turn agents aside
// early enough that a group crossing a doorway or two agents meeting head-on do not lock up.
struct CrowdSettings {
    float velocityBias = 0.5f;
    float weightDesiredVelocity = 2.0f;
    float weightCurrentVelocity = 0.75f;
    float weightSide = 0.75f;
    float weightTimeOfImpact = 2.5f;
    float horizonSeconds = 2.0f;
    int adaptiveDivisions = 5;
    int adaptiveRings = 2;
    int adaptiveDepth = 2;
    bool avoidObstacles = true;        // false: no velocity sampling, agents only push apart
    float collisionRangeRadii = 3.0f;  // neighbours and walls considered, in agent radii
    float pathOptimizationRadii = 30.0f;
    float separationWeight = 2.0f;
    // Destinations, warps and placement snap to the mesh within this box (half size).
    Vector3 searchExtents{2.0f, 4.0f, 2.0f};
    // A moved target closer than this to the old one slides the path's end instead of planning
    // a new path; farther moves plan anew.
    float retargetSlideDistance = 1.0f;
    // A transform moved by game code farther than this is placed anew instead of slid along
    // the mesh surface.
    float followSlideDistance = 1.0f;
};

class NavigationWorld final : public FrameSystem {
public:
    static constexpr int SystemOrder = 100;

    NavigationWorld();
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // The runtime's world, created and adopted on first use.
    [[nodiscard]] static NavigationWorld& For(Runtime& runtime);
    // The runtime's world if one exists (may be null).
    [[nodiscard]] static NavigationWorld* Find(const Runtime& runtime);

    // --- the mesh
    // Replaces the mesh (null clears it). Agents are placed again at the points of the new mesh
    // nearest to them and keep their destinations. `source` (may be null) remembers which
    // surface installed it. Data that Detour refuses logs an error and clears the mesh.
    bool SetNavMeshData(std::shared_ptr<const NavMeshData> data, const NavMeshSurface* source = nullptr);
    // Clears the mesh if `source` installed it.
    void ClearNavMeshData(const NavMeshSurface* source);
    [[nodiscard]] const std::shared_ptr<const NavMeshData>& NavMeshDataInUse() const;
    [[nodiscard]] bool HasNavMesh() const;

    [[nodiscard]] bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const;
    // See NavMesh::CalculatePath. Paths longer than MaxPathPolygons polygons are cut there
    // (partial); at most MaxPathCorners corners are returned.
    static constexpr int MaxPathPolygons = 256;
    static constexpr int MaxPathCorners = 128;
    bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;
    // The mesh's outline: every polygon edge with no polygon on its other side (walls, obstacles,
    // the rim of the floor), as point pairs appended to `edges`. Nothing without a mesh. For maps
    // and debugging, not for the frame.
    void AppendBoundaryEdges(std::vector<std::pair<Vector3, Vector3>>& edges) const;

    // --- builds
    using BuildCallback = std::function<void(NavMeshBuildResult&)>;
    // Builds on a worker thread; `onDone` runs on the main thread at the start of the frame after
    // the worker finished. Builds still running when the world is destroyed are cancelled and
    // their callbacks never run (the objects they would talk to are gone by then).
    void StartBuild(NavMeshBuildSources sources, const NavMeshBuildSettings& settings, BuildCallback onDone);
    [[nodiscard]] int BuildsRunning() const;
    // Delivers finished builds now (OnFrameBegin does this every frame).
    // With `wait` every build started lands at the next poll, however long its worker takes:
    // a run's frames then see the same meshes at the same moments whatever the machine (headless
    // runs and tests). Without it a build lands at the first poll after it finished.
    void SetWaitForBuilds(bool wait) { waitForBuilds = wait; }
    [[nodiscard]] bool WaitsForBuilds() const { return waitForBuilds; }
    void PollBuilds();

    // --- agents
    [[nodiscard]] const CrowdSettings& GetCrowdSettings() const { return crowdSettings; }
    void SetCrowdSettings(const CrowdSettings& settings);
    [[nodiscard]] int AgentCount() const;
    // One crowd step of `dt` game seconds (OnAfterUpdate calls it; benchmarks call it directly).
    void Step(float dt);

    void OnFrameBegin() override;
    void OnAfterUpdate(float dt) override;

private:
    friend class NavMeshAgent;
    struct Impl;

    // Agent entry points (NavMeshAgent forwards to these).
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    bool AgentSetDestination(NavMeshAgent& agent, Vector3 target);
    void AgentSetStopped(NavMeshAgent& agent, bool stopped);
    void AgentResetPath(NavMeshAgent& agent);
    bool AgentWarp(NavMeshAgent& agent, Vector3 position);
    void AgentParametersChanged(NavMeshAgent& agent);
    [[nodiscard]] bool AgentOnNavMesh(const NavMeshAgent& agent) const;
    [[nodiscard]] Vector3 AgentVelocity(const NavMeshAgent& agent) const;
    [[nodiscard]] float AgentRemainingDistance(const NavMeshAgent& agent) const;
    [[nodiscard]] bool AgentPathPending(const NavMeshAgent& agent) const;

    CrowdSettings crowdSettings;
    std::unique_ptr<Impl> impl;
    bool waitForBuilds = false;
};

}  // namespace Engine
