/*
 * Builds Detour tile data from a snapshot of source triangles. Build validates the settings, lets
 * Prepare derive the bounds, the Recast configuration and the sorted triangles once, then runs
 * BuildTile for each grid cell, and collects the tiles that hold polygons. Errors travel up as
 * strings, where an empty string means success. The cancel flag is polled before every tile and
 * between the costly stages within one.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include "engine/navigation/NavigationFlags.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace Engine {
namespace {

// Recast's own messages; only errors are kept, to explain a failed build.
class BuildContext final : public rcContext {
public:
    // Logging stays on because doLog feeds `errors`; the timers are not needed.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string errors;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        // Several errors are joined with "; ". A negative length would become a huge size_t, hence
        // the clamp.
        errors.append(msg, static_cast<size_t>(std::max(0, len)));
    }
};

// Recast objects must go back through Recast's own free functions, not delete. These deleters let
// unique_ptr do so on every early return.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Polygons have at most this many corners (Detour's limit).
constexpr int VertsPerPoly = 6;

// An obstacle as rcMarkConvexPolyArea takes it: a convex outline whose y values stay 0, with the
// height range kept apart.
struct Obstacle {
    std::vector<float> hull;  // x, y, z per point
    float minY = 0.0f;
    float maxY = 0.0f;
};

// Everything a tile build needs, prepared once per build.
struct Prepared {
    rcConfig base{};
    // `triangles`, `areas`, `triMin` and `triMax` run in parallel: entry t of the others belongs
    // to floats t * 9 to t * 9 + 8 here.
    std::vector<float> triangles;      // 9 floats per triangle, walkable geometry first
    std::vector<unsigned char> areas;  // one per triangle
    std::vector<Vector3> triMin, triMax;
    std::vector<Obstacle> obstacles;
    int tilesX = 1, tilesZ = 1;
    int tileCells = 0;  // 0: one tile
    float tileSizeX = 0.0f, tileSizeZ = 0.0f;
};

// Returns the first problem found, or an empty string. Prepare divides by the voxel sizes and
// casts the results to int, so this has to run before it.
std::string ValidateSettings(const NavMeshBuildSettings& s) {
    // NaN compares false with everything, so `v < lo` alone would let it through.
    auto bad = [](float v, float lo) { return !std::isfinite(v) || v < lo; };
    if (bad(s.voxelSize, 1e-3f)) return "voxel size must be at least 0.001";
    if (bad(s.voxelHeight, 1e-3f)) return "voxel height must be at least 0.001";
    if (bad(s.agentRadius, 0.0f) || bad(s.agentHeight, 1e-3f) || bad(s.agentMaxClimb, 0.0f)) {
        return "agent radius, height and climb must be finite, height positive";
    }
    if (!std::isfinite(s.agentMaxSlope) || s.agentMaxSlope < 0.0f || s.agentMaxSlope >= 90.0f) {
        return "agent slope must be within 0..90 degrees";
    }
    if (bad(s.minRegionArea, 0.0f) || bad(s.mergeRegionArea, 0.0f) || bad(s.maxEdgeLength, 0.0f) ||
        bad(s.maxSimplificationError, 0.0f) || bad(s.detailSampleDistance, 0.0f) || bad(s.detailSampleMaxError, 0.0f)) {
        return "region, edge and detail settings must be finite and not negative";
    }
    if (s.tileSizeVoxels < 0 || (s.tileSizeVoxels > 0 && s.tileSizeVoxels < 16) || s.tileSizeVoxels > 4096) {
        return "tile size must be 0 (one tile) or 16..4096 voxels";
    }
    return {};
}

std::string Prepare(const NavMeshBuildSources& sources, const NavMeshBuildSettings& s, Prepared& out) {
    // Obstacles no taller than a step are floor the agent steps onto.
    auto walkable = [&](const NavMeshBuildSources::Volume& v) {
        // The height is that of the volume's bounding box. With a climb of 0.4, an obstacle 0.3
        // tall counts as floor, while one 0.5 tall blocks.
        return v.role == NavMeshSourceRole::Walkable || v.max.y - v.min.y <= s.agentMaxClimb;
    };
    Vector3 bmin(std::numeric_limits<float>::max());
    Vector3 bmax(-std::numeric_limits<float>::max());
    bool any = false;
    for (const auto& v : sources.Volumes()) {
        // Only floors set the bounds, so an obstacle far outside them does not enlarge the grid.
        if (!walkable(v)) continue;
        bmin = glm::min(bmin, v.min);
        bmax = glm::max(bmax, v.max);
        any = true;
    }
    if (!any) return "no walkable geometry to build from";
    // Adds headroom, so that obstacles hanging above the highest floor still fall inside the grid
    // and limit the clearance there.
    bmax.y += s.agentHeight;

    // Counted in double, because a huge area would overflow an int. The casts to int further down
    // rely on the limit check that follows. The vertical limit comes from the few bits Recast has
    // for a span's height.
    const double cellsX = std::ceil((static_cast<double>(bmax.x) - bmin.x) / s.voxelSize);
    const double cellsZ = std::ceil((static_cast<double>(bmax.z) - bmin.z) / s.voxelSize);
    const double cellsY = std::ceil((static_cast<double>(bmax.y) - bmin.y) / s.voxelHeight);
    if (cellsX * cellsZ > static_cast<double>(NavMeshBuilder::MaxVoxels) || cellsY >= RC_SPAN_MAX_HEIGHT) {
        return fmt::format(
            "walkable area {:.1f} x {:.1f} x {:.1f} is too large for voxel size {} (more than {} voxels)",
            bmax.x - bmin.x, bmax.y - bmin.y, bmax.z - bmin.z, s.voxelSize, NavMeshBuilder::MaxVoxels);
    }

    rcConfig& c = out.base;
    c.cs = s.voxelSize;
    c.ch = s.voxelHeight;
    c.walkableSlopeAngle = s.agentMaxSlope;
    // World units become voxels, rounded to the strict side: height and radius up, climb down. The
    // defaults give 20 cells of height, 4 of climb and 3 of radius, so walls are kept 0.6 away
    // rather than 0.5. Recast needs a height of at least 3.
    c.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / c.ch)));
    c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
    c.maxEdgeLen = static_cast<int>(s.maxEdgeLength / c.cs);
    c.maxSimplificationError = s.maxSimplificationError;
    // Areas go from square units to cell counts: 2.0 at a voxel size of 0.2 is 50 cells.
    c.minRegionArea = static_cast<int>(std::lround(s.minRegionArea / (c.cs * c.cs)));
    c.mergeRegionArea = static_cast<int>(std::lround(s.mergeRegionArea / (c.cs * c.cs)));
    c.maxVertsPerPoly = VertsPerPoly;
    // A sampling step well below one voxel would sample finer than the grid, so it switches
    // sampling off. At voxel size 0.2, anything under 0.18 becomes 0.
    c.detailSampleDist = s.detailSampleDistance < 0.9f * c.cs ? 0.0f : s.detailSampleDistance;
    c.detailSampleMaxError = s.detailSampleMaxError;
    std::memcpy(c.bmin, &bmin.x, sizeof(float) * 3);
    std::memcpy(c.bmax, &bmax.x, sizeof(float) * 3);

    const int gw = static_cast<int>(cellsX), gh = static_cast<int>(cellsZ);
    if (s.tileSizeVoxels > 0) {
        out.tileCells = s.tileSizeVoxels;
        // Rounded up so that a partly covered edge gets its own tile: 130 cells with 64 per tile
        // make 3 tiles, the last reaching past the bounds.
        out.tilesX = (gw + s.tileSizeVoxels - 1) / s.tileSizeVoxels;
        out.tilesZ = (gh + s.tileSizeVoxels - 1) / s.tileSizeVoxels;
        out.tileSizeX = out.tileSizeZ = static_cast<float>(s.tileSizeVoxels) * c.cs;
        c.tileSize = s.tileSizeVoxels;
        c.borderSize = c.walkableRadius + 3;  // tiles overlap so erosion and regions agree at seams
    } else {
        // The single tile keeps the full bounds and no border. `tileCells` stays 0, which tells
        // BuildTile to leave the configuration as it is.
        rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
        out.tileSizeX = static_cast<float>(c.width) * c.cs;
        out.tileSizeZ = static_cast<float>(c.height) * c.cs;
    }

    // Triangle soup: walkable first. Recast merges touching spans and keeps the area of the
    // higher one only when the two tops are close; rasterising obstacles last makes a tall
    // obstacle's top win over the floor it stands on, whatever order the sources came in.
    const float walkableThreshold = std::cos(s.agentMaxSlope * Math::Deg2Rad);
    const auto& corners = sources.Corners();
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& v : sources.Volumes()) {
            const bool isFloor = walkable(v);
            // Pass 0 takes the floors, pass 1 the obstacles.
            if ((pass == 0) != isFloor) continue;
            for (int t = v.firstTriangle; t < v.firstTriangle + v.triangleCount; ++t) {
                const Vector3 a = corners[static_cast<size_t>(t) * 3];
                const Vector3 b = corners[static_cast<size_t>(t) * 3 + 1];
                const Vector3 cc = corners[static_cast<size_t>(t) * 3 + 2];
                // The underside of the lowest floor only adds solid below everything; skipping
                // it halves the rasterising of a floor slab.
                if (isFloor && std::max({a.y, b.y, cc.y}) <= bmin.y + c.ch && glm::cross(b - a, cc - a).y < 0.0f) {
                    continue;
                }
                for (const Vector3& p : {a, b, cc}) out.triangles.insert(out.triangles.end(), {p.x, p.y, p.z});
                // Obstacle faces keep the null area, so they are solid but their tops are not
                // walkable.
                unsigned char area = RC_NULL_AREA;
                if (isFloor) {
                    const Vector3 n = Math::Normalized(glm::cross(b - a, cc - a));
                    // The y of a unit normal is the cosine of the slope: 1 for level ground, about
                    // 0.71 at 45 degrees. Faces that look down are negative and fail as well,
                    // which is why the winding of the sources matters.
                    if (n.y > walkableThreshold) area = RC_WALKABLE_AREA;
                }
                out.areas.push_back(area);
                out.triMin.push_back(glm::min(a, glm::min(b, cc)));
                out.triMax.push_back(glm::max(a, glm::max(b, cc)));
            }
            // An obstacle with no footprint area, such as a vertical sheet, still counts as
            // rasterised triangles but cuts no outline.
            if (!isFloor && v.hullPointCount >= 3) {
                Obstacle o;
                o.minY = v.min.y;
                o.maxY = v.max.y;
                for (int i = 0; i < v.hullPointCount; ++i) {
                    const Vector2 p = sources.HullPoints()[static_cast<size_t>(v.firstHullPoint + i)];
                    o.hull.insert(o.hull.end(), {p.x, 0.0f, p.y});
                }
                out.obstacles.push_back(std::move(o));
            }
        }
    }
    return {};
}

// `empty` stays true when a tile ends up without polygons. That is no error, so it is kept apart
// from the returned string.
struct TileOutput {
    bool empty = true;
    NavMeshData::Tile tile;
};

// Relaxed order is enough: the flag guards no other data, and seeing it a little late only costs
// some work.
bool Cancelled(const std::atomic<bool>* cancel) { return cancel != nullptr && cancel->load(std::memory_order_relaxed); }

// Runs the Recast stages for one tile, from voxels over regions and contours to polygons, and
// packs the result for Detour. `prep` is shared by all tiles and stays unchanged. `tileTris` and
// `tileAreas` are scratch buffers from the caller, so their memory is reused from tile to tile.
std::string BuildTile(const Prepared& prep, const NavMeshBuildSettings& s, int tx, int tz, BuildContext& ctx,
                      const std::atomic<bool>* cancel, std::vector<float>& tileTris,
                      std::vector<unsigned char>& tileAreas, TileOutput& out) {
    rcConfig cfg = prep.base;
    if (prep.tileCells > 0) {
        const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
        // The tile's own square is widened by the border on all sides. With 64 voxels of 0.2 and
        // the default radius, the square is 12.8 units, the border 6 voxels or 1.2 units, and the
        // grid 76 cells wide.
        cfg.bmin[0] = prep.base.bmin[0] + static_cast<float>(tx) * prep.tileSizeX - border;
        cfg.bmin[2] = prep.base.bmin[2] + static_cast<float>(tz) * prep.tileSizeZ - border;
        cfg.bmax[0] = prep.base.bmin[0] + static_cast<float>(tx + 1) * prep.tileSizeX + border;
        cfg.bmax[2] = prep.base.bmin[2] + static_cast<float>(tz + 1) * prep.tileSizeZ + border;
        cfg.width = cfg.tileSize + cfg.borderSize * 2;
        cfg.height = cfg.tileSize + cfg.borderSize * 2;
    }

    // Only the triangles that reach this tile.
    tileTris.clear();
    tileAreas.clear();
    for (size_t t = 0; t < prep.areas.size(); ++t) {
        const Vector3& lo = prep.triMin[t];
        const Vector3& hi = prep.triMax[t];
        // Compared in x and z only, since tiles span the full height. Triangles that just touch
        // the edge are kept.
        if (hi.x < cfg.bmin[0] || lo.x > cfg.bmax[0] || hi.z < cfg.bmin[2] || lo.z > cfg.bmax[2]) continue;
        tileTris.insert(tileTris.end(), prep.triangles.begin() + static_cast<std::ptrdiff_t>(t * 9),
                        prep.triangles.begin() + static_cast<std::ptrdiff_t>(t * 9 + 9));
        tileAreas.push_back(prep.areas[t]);
    }
    if (tileAreas.empty()) return {};

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return "could not allocate the voxel grid";
    }
    if (!rcRasterizeTriangles(&ctx, tileTris.data(), tileAreas.data(), static_cast<int>(tileAreas.size()), *solid,
                              cfg.walkableClimb)) {
        return "could not rasterise the geometry";
    }
    // The order matters. The first filter makes low steps walkable again, so running it later
    // could undo what the ledge filter removed. The last one drops spans without enough clearance
    // for the agent.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    if (Cancelled(cancel)) return "cancelled";

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return "could not build the compact heightfield";
    }
    // The compact heightfield holds all that later stages need, so the voxel grid is freed before
    // they allocate their own memory.
    solid.reset();
    // Obstacle footprints go before erosion, so the agent radius is kept around them too.
    const float climb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    // The range reaches one climb below the base, so a floor slightly under the obstacle is cut
    // too: one from 0 to 2 marks -0.4 to 2.1 with the defaults. The outline is convex, so a
    // concave obstacle blocks its whole hull.
    for (const Obstacle& o : prep.obstacles) {
        rcMarkConvexPolyArea(&ctx, o.hull.data(), static_cast<int>(o.hull.size() / 3), o.minY - climb, o.maxY + cfg.ch,
                             RC_NULL_AREA, *chf);
    }
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        return "could not erode the walkable area";
    }
    // Watershed needs the distance field first, and && stops if that fails. Monotone works without
    // one.
    const bool regions =
        s.partition == NavMeshPartition::Watershed
            ? rcBuildDistanceField(&ctx, *chf) &&
                  rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)
            : rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
    if (!regions) {
        return "could not build regions";
    }
    if (Cancelled(cancel)) return "cancelled";

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset, RC_CONTOUR_TESS_WALL_EDGES)) {
        return "could not trace contours";
    }
    // Nothing walkable survived the filters and erosion here; the tile is empty, not failed.
    if (cset->nconts == 0) return {};
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return "could not build polygons";
    if (pmesh->npolys == 0) return {};
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        return "could not build the height detail";
    }
    // The height detail was the last stage to read these two.
    chf.reset();
    cset.reset();

    // Detour's default query filter passes only polygons that share a flag with it, so a polygon
    // left at 0 would be ignored by such queries.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? NavPolyFlagWalk : 0;
    }
    // Zeroed first, so fields not set below, such as the off-mesh connections, count as absent.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the voxel counts of the same names in `cfg`.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tx;
    // Detour calls the second grid axis y; here it runs along world z.
    params.tileY = tz;
    params.tileLayer = 0;
    // Taken from the polygon mesh, not from `cfg`: Recast has already removed the border from
    // these bounds, and Detour needs the tile's own square to line up neighbours.
    std::memcpy(params.bmin, pmesh->bmin, sizeof(params.bmin));
    std::memcpy(params.bmax, pmesh->bmax, sizeof(params.bmax));
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* bytes = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &bytes, &size)) {
        return fmt::format("Detour refused the tile data ({} vertices, {} polygons)", pmesh->nverts, pmesh->npolys);
    }
    out.empty = false;
    out.tile.x = tx;
    out.tile.z = tz;
    out.tile.polygonCount = pmesh->npolys;
    // Copied into the tile's own storage, as the buffer was allocated by Detour and must be
    // released with dtFree.
    out.tile.bytes.assign(bytes, bytes + size);
    dtFree(bytes);
    return {};
}

}  // namespace

// `result.data` is set only at the very end, so a failed or cancelled build returns an error and
// no partial mesh.
NavMeshBuildResult NavMeshBuilder::Build(const NavMeshBuildSources& sources, const NavMeshBuildSettings& settings,
                                         const std::atomic<bool>* cancel) {
    NavMeshBuildResult result;
    if (std::string e = ValidateSettings(settings); !e.empty()) {
        result.error = std::move(e);
        return result;
    }
    Prepared prep;
    if (std::string e = Prepare(sources, settings, prep); !e.empty()) {
        result.error = std::move(e);
        return result;
    }
    auto data = std::make_shared<NavMeshData>();
    // The corner of tile (0, 0) without its border. Tile coordinates count from here in steps of
    // the tile size.
    data->origin = Vector3(prep.base.bmin[0], prep.base.bmin[1], prep.base.bmin[2]);
    data->tileSizeX = prep.tileSizeX;
    data->tileSizeZ = prep.tileSizeZ;
    data->boundsMin = data->origin;
    data->boundsMax = Vector3(prep.base.bmax[0], prep.base.bmax[1], prep.base.bmax[2]);

    BuildContext ctx;
    std::vector<float> tileTris;
    std::vector<unsigned char> tileAreas;
    for (int tz = 0; tz < prep.tilesZ; ++tz) {
        for (int tx = 0; tx < prep.tilesX; ++tx) {
            if (Cancelled(cancel)) {
                result.error = "cancelled";
                return result;
            }
            TileOutput tile;
            if (std::string e = BuildTile(prep, settings, tx, tz, ctx, cancel, tileTris, tileAreas, tile); !e.empty()) {
                // Recast's messages are added in brackets to say why a stage failed. A
                // cancellation inside a tile also comes out here.
                result.error = ctx.errors.empty() ? std::move(e) : e + " (" + ctx.errors + ")";
                return result;
            }
            // Gaps in the grid are fine, since each stored tile carries its own x and z.
            if (tile.empty) continue;
            // The largest count over all tiles, not the sum.
            data->maxPolygonsPerTile = std::max(data->maxPolygonsPerTile, tile.tile.polygonCount);
            data->tiles.push_back(std::move(tile.tile));
        }
    }
    if (data->tiles.empty()) {
        result.error = "the geometry has no walkable area large enough for the agent";
        return result;
    }
    result.data = std::move(data);
    return result;
}

}  // namespace Engine
