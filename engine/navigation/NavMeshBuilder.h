#pragma once
// Turns build sources into navigation mesh data with Recast. Pure: it touches no scene state
// and no Detour navigation mesh, so it may run on any thread (the navigation world runs it on a
// worker). Cost grows with the walkable area in voxels.
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshBuildSources.h"
#include "engine/navigation/NavMeshData.h"

#include <atomic>
#include <memory>
#include <string>

namespace Engine {

struct NavMeshBuildResult {
    std::shared_ptr<const NavMeshData> data;  // null when the build failed
    std::string error;                        // why it failed; empty on success
};

class NavMeshBuilder final {
public:
    // Largest grid one build accepts, in voxels; more means the sources or the voxel size are
    // wrong (a stray object far away, a voxel size of a millimetre), not a real level.
    static constexpr long long MaxVoxels = 64LL * 1024 * 1024;

    // `cancel` (may be null) is polled between steps; a cancelled build fails with "cancelled".
    [[nodiscard]] static NavMeshBuildResult Build(const NavMeshBuildSources& sources,
                                                  const NavMeshBuildSettings& settings,
                                                  const std::atomic<bool>* cancel = nullptr);
};

}  // namespace Engine
