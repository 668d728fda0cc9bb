#pragma once
// How a navigation mesh is voxelised and which agent it is carved for. Distances in world units,
// angles in degrees. The defaults suit the game's characters (about 0.5 wide, 2 tall).
namespace Engine {

// How the walkable area is cut into regions before it becomes polygons. Watershed grows regions
// from a distance field and gives fewer, rounder polygons; agents then cross fewer polygon edges,
// which makes every crowd step about a quarter cheaper. Monotone sweeps rows: a build takes about
// 60% of the watershed time, at the price of more, longer polygons.
enum class NavMeshPartition { Monotone, Watershed };

struct NavMeshBuildSettings {
    float voxelSize = 0.2f;               // horizontal cell size
    float voxelHeight = 0.1f;             // vertical cell size
    float agentRadius = 0.5f;             // walkable area keeps this far from walls and holes
    float agentHeight = 2.0f;             // clearance needed under overhangs
    float agentMaxClimb = 0.4f;           // step height; obstacles up to this tall are stepped over
    float agentMaxSlope = 45.0f;          // steeper surfaces are not walkable
    float minRegionArea = 2.0f;           // islands smaller than this (square units) are dropped
    float mergeRegionArea = 8.0f;         // smaller regions merge into neighbours when they can
    float maxEdgeLength = 12.0f;          // long border edges are split
    float maxSimplificationError = 1.3f;  // contour simplification, in voxels
    float detailSampleDistance = 1.2f;    // height detail sampling step (0: none)
    float detailSampleMaxError = 0.1f;    // height detail tolerance
    // Tile edge in voxels; 0 builds the whole area as one tile. Tiles bound the size of one
    // piece of mesh data, so very large levels stay within Detour's per-tile limits.
    int tileSizeVoxels = 0;
    NavMeshPartition partition = NavMeshPartition::Watershed;
};

}  // namespace Engine
