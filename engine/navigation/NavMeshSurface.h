#pragma once
// A navigation mesh built from the physics colliders below (or around) its object.
//
// Sources: every enabled, active, non-trigger collider under the surface's object (or in the
// whole runtime when `CollectChildrenOnly` is false) whose layer is in the walkable mask (the
// floor, by default the Ground layer 7) or in the obstacle mask (blockers, by default the
// Obstacle layer 3; a blocker taller than the agent's step height cuts a hole in the floor).
//
// While the surface is enabled its mesh is the runtime's navigation mesh (installed in
// OnEnable, removed in OnDisable). A build replaces it when it finishes. A runtime has one mesh:
// with several surfaces, the one enabled or built last provides it.
//
// BuildNavMeshAsync takes the collider snapshot now, on the main thread, and runs Recast on a
// worker; the new mesh is installed at the start of a later frame, until then the old mesh
// serves. A request made while a build runs is queued: every request queued during one build
// is served by the single next build, which snapshots the colliders when it starts, and each
// request's operation completes when that build does. Nothing requested is ever dropped: if the
// surface is destroyed first, the queued operations complete as failed.
#include "engine/core/Component.h"
#include "engine/navigation/NavMeshBuildOperation.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/physics/LayerMask.h"

#include <memory>

namespace Engine {

class NavMeshSurface final : public Component {
public:
    static constexpr int GroundLayer = 7;
    static constexpr int ObstacleLayer = 3;

    NavMeshSurface();
    ~NavMeshSurface() override;

    // Only agent type 0 (the one agent size the settings describe) exists.
    [[nodiscard]] int AgentTypeId() const { return agentTypeId; }
    void SetAgentTypeId(int id);
    [[nodiscard]] LayerMask WalkableLayers() const { return walkableLayers; }
    void SetWalkableLayers(LayerMask mask) { walkableLayers = mask; }
    [[nodiscard]] LayerMask ObstacleLayers() const { return obstacleLayers; }
    void SetObstacleLayers(LayerMask mask) { obstacleLayers = mask; }
    [[nodiscard]] bool CollectChildrenOnly() const { return collectChildrenOnly; }
    void SetCollectChildrenOnly(bool value) { collectChildrenOnly = value; }
    // Voxel size, minimum region area, agent size; read when a build starts.
    [[nodiscard]] NavMeshBuildSettings& Settings() { return settings; }
    [[nodiscard]] const NavMeshBuildSettings& Settings() const { return settings; }

    // The mesh this surface provides (null before its first build). Setting data installs it at
    // once when the surface is enabled.
    [[nodiscard]] const std::shared_ptr<const NavMeshData>& GetNavMeshData() const { return data; }
    void SetNavMeshData(std::shared_ptr<const NavMeshData> meshData);

    // The colliders as they stand now.
    void CollectSources(NavMeshBuildSources& out) const;

    [[nodiscard]] std::shared_ptr<NavMeshBuildOperation> BuildNavMeshAsync();
    // Builds on the calling thread and installs the result at once. False (logged) on failure,
    // and the previous mesh stays.
    bool BuildNavMesh();
    [[nodiscard]] bool IsBuilding() const;
    // Builds that finished (failed ones included) since the surface was made.
    [[nodiscard]] int CompletedBuildCount() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Queue;
    static void Finish(const std::shared_ptr<Queue>& queue, NavMeshBuildResult& result);
    void StartQueued();
    void Install();

    int agentTypeId = 0;
    LayerMask walkableLayers = 1 << GroundLayer;
    LayerMask obstacleLayers = 1 << ObstacleLayer;
    bool collectChildrenOnly = true;
    NavMeshBuildSettings settings;
    std::shared_ptr<const NavMeshData> data;
    std::shared_ptr<Queue> queue;
};

}  // namespace Engine
