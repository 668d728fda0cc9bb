/*
 * Keeps one Detour navigation mesh with its query and crowd, answers position and path queries on
 * it, runs mesh builds on worker threads and moves the registered agents. A build's worker fills
 * its job; polling at the start of a frame joins the worker and hands the result to the job's
 * callback on the polling thread. Installing mesh data throws the old mesh, query and crowd away
 * and sends the registered agents through AddAgent again, which also creates or enlarges the
 * crowd. The agent methods turn game requests into crowd requests, and Step carries them out, then
 * writes positions back to the transforms. An agent's crowdIndex of -1 means registered but off
 * the mesh, and its seenTransformVersion tells the crowd's own transform writes from those of game
 * code.
 */
#include "engine/navigation/NavigationWorld.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationFlags.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <thread>
#include <type_traits>

namespace Engine {

// Detour can be compiled with 64-bit polygon references; an agent's targetPoly would then lose its
// upper half.
static_assert(std::is_same_v<dtPolyRef, std::uint32_t>, "NavMeshAgent stores polygon references as 32 bits");

namespace {

// Detour objects come from Detour's own allocator, so they have to go back through its dtFree
// functions and not through delete.
struct MeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

// Size of the node pool a path search may use. A search that runs out of nodes ends with the best
// partial path found so far.
constexpr int QueryNodes = 2048;
// Lower bounds for the crowd's size, so that the first 64 agents of ordinary width join without a
// crowd rebuild.
constexpr int MinimumCrowdCapacity = 64;
constexpr float MinimumCrowdRadius = 0.5f;
// A destination this close to the current one is the same destination.
constexpr float SameTargetDistance = 0.01f;
// Below this speed an agent is not turned (no direction to turn to).
constexpr float TurnMinimumSpeed = 0.05f;
// A resting agent walks again once pushed or outpaced this far beyond its stopping distance.
constexpr float RestHysteresis = 0.25f;

// Smallest power of two that is not below v: 5 gives 8, 8 stays 8, and anything up to 1 gives 1. v
// must not exceed 2^30, or the shift overflows.
int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Relies on Vector3 storing x, y and z as consecutive floats. The pointer aims into v, so it is
// valid only as long as v lives.
const float* Ptr(const Vector3& v) { return &v.x; }
Vector3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

// True while a path is requested, queued or due for replanning. Until that is over, the corridor
// and its corners may not lead to the current target.
bool Pending(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH || ag.targetReplan;
}

// True when the crowd's next step will steer `ag` at zero speed with a zero desired velocity: a
// velocity request of zero (resting, stopped), or no target at all since it was placed or reset.
bool WantsNoSpeed(const dtCrowdAgent& ag) {
    // In velocity mode Detour keeps the requested velocity in targetPos, so this tests a speed and
    // not a place.
    if (ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
        return ag.targetPos[0] == 0.0f && ag.targetPos[1] == 0.0f && ag.targetPos[2] == 0.0f;
    }
    // The crowd does not steer an agent without a target, so its last desired speed and velocity
    // stay in force and have to be zero as well.
    return ag.targetState == DT_CROWDAGENT_TARGET_NONE && ag.desiredSpeed == 0.0f && ag.dvel[0] == 0.0f &&
           ag.dvel[1] == 0.0f && ag.dvel[2] == 0.0f;
}

}  // namespace

// Members are destroyed from last to first, which frees the crowd and the query before the mesh
// they point into. Keep that order when adding fields.
struct NavigationWorld::Impl {
    std::shared_ptr<const NavMeshData> data;
    // Identifies who installed the mesh. It is compared and passed on here but not dereferenced.
    const NavMeshSurface* dataSource = nullptr;
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    dtQueryFilter filter;
    // Agent count and widest radius the current crowd was created for. AddAgent compares against
    // both, and resetting them to 0 forces a rebuild there.
    int crowdCapacity = 0;
    float crowdRadius = 0.0f;
    // Not owned. Holds every registered agent, on the mesh or off it, so an agent must go through
    // RemoveAgent before it dies.
    std::vector<NavMeshAgent*> agents;
    // Scratch of CalculatePath (main thread only, like the query it feeds).
    std::array<dtPolyRef, MaxPathPolygons> pathPolygons{};
    std::array<float, MaxPathCorners * 3> pathCorners{};

    // Lives on the heap because the worker keeps a raw pointer to it; moving the unique_ptr
    // between the vectors leaves that address unchanged.
    struct Job {
        NavMeshBuildSources sources;
        NavMeshBuildSettings settings;
        BuildCallback onDone;
        // Written by the worker and read by the polling thread only after the worker has been
        // joined.
        NavMeshBuildResult result;
        std::atomic<bool> done{false};
        std::thread thread;
    };
    std::vector<std::unique_ptr<Job>> jobs;
    std::vector<std::unique_ptr<Job>> finished;  // reused between polls
    // Shared by all jobs and set once, in the destructor; there is no cancelling of a single
    // build.
    std::atomic<bool> cancel{false};

    Impl() {
        // Accepts only polygons the builder flagged as walkable. The crowd has filters of its own,
        // which AddAgent sets the same way.
        filter.setIncludeFlags(NavPolyFlagWalk);
        filter.setExcludeFlags(0);
    }

    // Null when there is no crowd or the agent is off the mesh. The agent methods use that as
    // their test for being on the mesh.
    dtCrowdAgent* Agent(const NavMeshAgent& a) const {
        return crowd && a.crowdIndex >= 0 ? crowd->getEditableAgent(a.crowdIndex) : nullptr;
    }

    // Nearest polygon within `extents` of `p`; 0 when none.
    dtPolyRef Nearest(Vector3 p, Vector3 extents, Vector3& onMesh) const {
        if (!query) return 0;
        dtPolyRef ref = 0;
        float nearest[3];
        // Detour reports success with a reference of 0 when the box holds no polygon, so both are
        // checked. onMesh is left untouched on failure.
        if (dtStatusFailed(query->findNearestPoly(Ptr(p), Ptr(extents), &filter, &ref, nearest)) || ref == 0) return 0;
        onMesh = ToVec(nearest);
        return ref;
    }
};

// ---------------------------------------------------------------- lifetime

NavigationWorld::NavigationWorld() : impl(std::make_unique<Impl>()) {}

// Raises the cancel flag before the first join, so all workers wind down together. The builder
// polls the flag between steps, so a join can still wait for the step in progress. The callbacks
// of these jobs are not called.
NavigationWorld::~NavigationWorld() {
    impl->cancel.store(true);
    for (auto& job : impl->jobs) {
        if (job->thread.joinable()) job->thread.join();
    }
    // Agents still registered (the runtime tears objects down first, so normally none) must not
    // point at a dead world.
    for (NavMeshAgent* a : impl->agents) {
        a->world = nullptr;
        a->crowdIndex = -1;
    }
}

NavigationWorld& NavigationWorld::For(Runtime& runtime) {
    // Created on first use; later calls find the adopted system.
    if (NavigationWorld* w = runtime.GetSystem<NavigationWorld>()) return *w;
    return static_cast<NavigationWorld&>(runtime.AdoptSystem(std::make_unique<NavigationWorld>(), SystemOrder));
}

NavigationWorld* NavigationWorld::Find(const Runtime& runtime) { return runtime.GetSystem<NavigationWorld>(); }

// ---------------------------------------------------------------- mesh

const std::shared_ptr<const NavMeshData>& NavigationWorld::NavMeshDataInUse() const { return impl->data; }

bool NavigationWorld::HasNavMesh() const { return impl->mesh != nullptr; }

// Replaces the installed mesh. Null data clears it and returns true; data without tiles clears it
// and returns false. The old mesh is released before the new one is tried, so a failed install
// leaves no mesh, with the agents still registered and off it. The data pointer is taken by value
// because SetCrowdSettings passes m.data, which is reset below.
bool NavigationWorld::SetNavMeshData(std::shared_ptr<const NavMeshData> data, const NavMeshSurface* source) {
    Impl& m = *impl;
    // Agents leave the old crowd first; they are placed again below.
    for (NavMeshAgent* a : m.agents) a->crowdIndex = -1;
    // The crowd and the query hold pointers to the mesh, so they go first.
    m.crowd.reset();
    m.query.reset();
    m.mesh.reset();
    m.data.reset();
    m.dataSource = nullptr;

    bool ok = data == nullptr;
    if (data != nullptr && !data->Empty()) {
        dtNavMeshParams params{};
        std::memcpy(params.orig, Ptr(data->origin), sizeof(params.orig));
        params.tileWidth = data->tileSizeX;
        params.tileHeight = data->tileSizeZ;
        // Detour packs salt, tile and polygon numbers into one 32-bit reference and refuses the
        // mesh when fewer than 10 bits remain for the salt. 100 tiles round up to 128 (7 bits) and
        // 3000 polygons to 4096 (12 bits), which leaves 13.
        params.maxTiles = NextPow2(static_cast<int>(data->tiles.size()));
        params.maxPolys = NextPow2(std::max(1, data->maxPolygonsPerTile));
        std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
        ok = mesh && dtStatusSucceed(mesh->init(&params));
        if (!ok) {
            Log::ErrorF("[NavigationWorld]: Detour refused a mesh of {} tiles with up to {} polygons each",
                        data->tiles.size(), data->maxPolygonsPerTile);
        }
        for (size_t i = 0; ok && i < data->tiles.size(); ++i) {
            // Detour patches tile data in place, so each installed mesh gets its own copy.
            const auto& bytes = data->tiles[i].bytes;
            // Has to come from dtAlloc, because DT_TILE_FREE_DATA lets the mesh release the buffer
            // with dtFree.
            auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
            if (copy == nullptr) {
                ok = false;
                break;
            }
            std::memcpy(copy, bytes.data(), bytes.size());
            // The mesh owns the buffer only once addTile succeeds; after a failure it still
            // belongs to this function and is freed here. Clearing `ok` then ends the loop.
            if (dtStatusFailed(mesh->addTile(copy, static_cast<int>(bytes.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(copy);
                Log::ErrorF("[NavigationWorld]: Detour refused tile ({}, {}) of the navigation mesh", data->tiles[i].x,
                            data->tiles[i].z);
                ok = false;
            }
        }
        std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
        ok = ok && query && dtStatusSucceed(query->init(mesh.get(), QueryNodes));
        // Mesh and query are built in locals and moved in only when everything worked. Otherwise
        // they free themselves, the query before the mesh.
        if (ok) {
            m.mesh = std::move(mesh);
            m.query = std::move(query);
            m.data = std::move(data);
            m.dataSource = source;
        }
    } else if (data != nullptr) {
        Log::Error("[NavigationWorld]: navigation mesh data without tiles; the mesh is cleared");
    }

    if (m.mesh) {
        m.crowdCapacity = 0;  // rebuilt at the right size below
        // AddAgent appends to m.agents, so the loop runs over a copy. With `world` cleared each
        // agent registers as new, in the same order as before.
        const std::vector<NavMeshAgent*> agents = m.agents;
        m.agents.clear();
        for (NavMeshAgent* a : agents) {
            a->world = nullptr;
            AddAgent(*a);
        }
    }
    return ok;
}

void NavigationWorld::ClearNavMeshData(const NavMeshSurface* source) {
    // Only the surface whose mesh is in use can clear it. When surface A is disabled after B
    // installed its mesh, B's mesh stays.
    if (impl->dataSource == source && impl->mesh) SetNavMeshData(nullptr);
}

// Appends to `edges` without clearing it. Each open polygon edge is reported by its two corners,
// in the polygon's winding order.
void NavigationWorld::AppendBoundaryEdges(std::vector<std::pair<Vector3, Vector3>>& edges) const {
    if (!impl->mesh) return;
    const dtNavMesh& mesh = *impl->mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        // getMaxTiles counts slots, and an unused slot has no header.
        if (tile == nullptr || tile->header == nullptr) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh connections are two-point links and enclose no area, so they have no
            // border.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            for (int j = 0; j < poly.vertCount; ++j) {
                // 0 means that no polygon of the same tile shares this edge.
                bool open = poly.neis[j] == 0;
                if ((poly.neis[j] & DT_EXT_LINK) != 0) {
                    // An edge on a tile border is open unless a link crosses it to the next tile.
                    open = true;
                    for (unsigned int k = poly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
                        // One link is enough to count the whole edge as closed, even when the
                        // neighbour touches just part of it.
                        if (tile->links[k].edge == j) open = false;
                    }
                }
                if (!open) continue;
                // Vertices are three floats each. The modulo closes the outline: in a polygon of 4
                // corners, edge 3 runs from corner 3 back to corner 0.
                const float* a = &tile->verts[poly.verts[j] * 3];
                const float* b = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
                edges.emplace_back(Vector3{a[0], a[1], a[2]}, Vector3{b[0], b[1], b[2]});
            }
        }
    }
}

bool NavigationWorld::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const {
    // Reset first, so a failed call leaves `hit` false and the distance infinite.
    hit = NavMeshHit{};
    if (!Math::IsFinite(point) || !std::isfinite(maxDistance)) {
        Log::Error("[NavMesh]: SamplePosition was given a non-finite point or distance");
        return false;
    }
    if (maxDistance < 0.0f || !impl->query) return false;
    Vector3 onMesh;
    // The search box extends maxDistance to every side; the lower bound keeps a distance of 0 from
    // giving an empty box.
    if (impl->Nearest(point, Vector3(std::max(maxDistance, 1e-3f)), onMesh) == 0) return false;
    const float d = Math::Distance(point, onMesh);
    // The box reaches farther at its corners than maxDistance. With a limit of 1, a point off by
    // 0.9 in x and 0.9 in z is about 1.27 away and is refused.
    if (d > maxDistance) return false;
    hit.position = onMesh;
    hit.distance = d;
    hit.hit = true;
    return true;
}

// Snaps both ends to the mesh, searches a chain of polygons between them and pulls it straight
// into corners, the first being the snapped start. False leaves `corners` empty. True also covers
// a partial path, so a caller that needs the goal itself has to compare the last corner with it.
bool NavigationWorld::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
    corners.clear();
    if (!Math::IsFinite(from) || !Math::IsFinite(to)) {
        Log::Error("[NavMesh]: CalculatePath was given a non-finite point");
        return false;
    }
    Impl& m = *impl;
    if (!m.query) return false;
    Vector3 start;
    Vector3 end;
    const dtPolyRef startRef = m.Nearest(from, crowdSettings.searchExtents, start);
    const dtPolyRef endRef = m.Nearest(to, crowdSettings.searchExtents, end);
    if (startRef == 0 || endRef == 0) return false;

    int polygonCount = 0;
    // A chain longer than MaxPathPolygons is cut off and still counts as success; it then takes
    // the partial-path branch below.
    const dtStatus found = m.query->findPath(startRef, endRef, Ptr(start), Ptr(end), &m.filter, m.pathPolygons.data(),
                                             &polygonCount, MaxPathPolygons);
    if (dtStatusFailed(found) || polygonCount == 0) return false;
    // A partial path ends in the polygon nearest to the goal; aim at the point of it nearest to
    // the goal so the last corner is reachable.
    Vector3 goal = end;
    if (m.pathPolygons[static_cast<size_t>(polygonCount - 1)] != endRef) {
        float closest[3];
        if (dtStatusSucceed(m.query->closestPointOnPoly(m.pathPolygons[static_cast<size_t>(polygonCount - 1)], Ptr(end),
                                                        closest, nullptr))) {
            goal = ToVec(closest);
        }
    }
    int cornerCount = 0;
    // Corners beyond MaxPathCorners are dropped without an error, so a very winding path can end
    // early.
    const dtStatus straight =
        m.query->findStraightPath(Ptr(start), Ptr(goal), m.pathPolygons.data(), polygonCount, m.pathCorners.data(),
                                  nullptr, nullptr, &cornerCount, MaxPathCorners);
    if (dtStatusFailed(straight) || cornerCount == 0) return false;
    for (int i = 0; i < cornerCount; ++i) corners.push_back(ToVec(&m.pathCorners[static_cast<size_t>(i) * 3]));
    return true;
}

// ---------------------------------------------------------------- builds

void NavigationWorld::StartBuild(NavMeshBuildSources sources, const NavMeshBuildSettings& settings,
                                 BuildCallback onDone) {
    // The job owns its sources and a copy of the settings, so the worker shares nothing with the
    // caller. Each call starts its own thread; builds are not queued here.
    auto job = std::make_unique<Impl::Job>();
    job->sources = std::move(sources);
    job->settings = settings;
    job->onDone = std::move(onDone);
    Impl::Job* j = job.get();
    const std::atomic<bool>* cancel = &impl->cancel;
    job->thread = std::thread([j, cancel] {
        j->result = NavMeshBuilder::Build(j->sources, j->settings, cancel);
        // The release store pairs with the acquire load in PollBuilds, which makes the complete
        // result visible to the thread that sees `done`.
        j->done.store(true, std::memory_order_release);
    });
    impl->jobs.push_back(std::move(job));
}

// Also counts builds whose worker has ended but which PollBuilds has not collected yet.
int NavigationWorld::BuildsRunning() const { return static_cast<int>(impl->jobs.size()); }

void NavigationWorld::PollBuilds() {
    Impl& m = *impl;
    if (m.jobs.empty()) return;
    // Move finished jobs out first: a callback may start the next build.
    for (auto it = m.jobs.begin(); it != m.jobs.end();) {
        // With waitForBuilds set, the join blocks until the worker ends, so every build in the
        // list is delivered by this call.
        if (waitForBuilds || (*it)->done.load(std::memory_order_acquire)) {
            (*it)->thread.join();
            m.finished.push_back(std::move(*it));
            it = m.jobs.erase(it);
        } else {
            ++it;
        }
    }
    // A callback may call StartBuild, which adds to `jobs` and not to the list being walked. It
    // must not call PollBuilds, which could change `finished` under this loop.
    for (auto& job : m.finished) {
        if (job->onDone) job->onDone(job->result);
    }
    // Frees the jobs with their sources and callbacks but keeps the vector's capacity for the next
    // poll.
    m.finished.clear();
}

void NavigationWorld::OnFrameBegin() { PollBuilds(); }

// ---------------------------------------------------------------- agents

void NavigationWorld::SetCrowdSettings(const CrowdSettings& settings) {
    // Without a mesh the settings are just stored and apply once a crowd is created. With one, the
    // whole mesh is installed again and agents lose their current velocity, so this is not meant
    // for every frame.
    crowdSettings = settings;
    if (impl->mesh) SetNavMeshData(impl->data, impl->dataSource);  // crowd rebuilt with the new settings
}

// Registered agents, including those off the mesh.
int NavigationWorld::AgentCount() const { return static_cast<int>(impl->agents.size()); }

namespace {

dtCrowdAgentParams ParamsFor(const NavMeshAgent& a, const CrowdSettings& s, float radius, float height, float speed,
                             float acceleration) {
    dtCrowdAgentParams p{};
    p.radius = radius;
    p.height = height;
    p.maxAcceleration = acceleration;
    p.maxSpeed = speed;
    // Both ranges grow with the agent: a factor of 12 and a radius of 0.5 give 6 units.
    p.collisionQueryRange = radius * s.collisionRangeRadii;
    p.pathOptimizationRange = radius * s.pathOptimizationRadii;
    p.separationWeight = s.separationWeight;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (s.avoidObstacles) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    // Both zeros refer to slot 0 of the crowd, which AddAgent fills in when it creates the crowd.
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = const_cast<NavMeshAgent*>(&a);
    return p;
}

}  // namespace

// Registers the agent if it is new, then tries to place it on the mesh; calling it again for a
// registered agent only places it anew. The caller must first remove any crowd slot the agent
// still holds, since crowdIndex is overwritten. When placing fails the agent stays registered with
// crowdIndex -1.
void NavigationWorld::AddAgent(NavMeshAgent& agent) {
    Impl& m = *impl;
    ENGINE_ASSERT(agent.world == nullptr || agent.world == this, "agent registered with two worlds");
    if (agent.world == nullptr) {
        agent.world = this;
        m.agents.push_back(&agent);
    }
    agent.crowdIndex = -1;
    agent.offMeshLogged = false;
    // Remembered even if placing fails below, so Step retries only after the transform has changed
    // again.
    agent.seenTransformVersion = agent.GetTransform().ChangeVersion();
    if (!m.mesh) return;

    // A crowd that is too small or too narrow for this agent is rebuilt with every agent in it.
    const int wanted = std::max(MinimumCrowdCapacity, NextPow2(static_cast<int>(m.agents.size())));
    // Including the current crowd radius keeps a rebuild for more agents from making the crowd
    // narrower.
    const float wantedRadius = std::max({MinimumCrowdRadius, agent.radius, m.crowdRadius});
    if (!m.crowd || wanted > m.crowdCapacity || wantedRadius > m.crowdRadius) {
        std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
        float radius = wantedRadius;
        for (NavMeshAgent* a : m.agents) radius = std::max(radius, a->radius);
        // On failure the crowd in use, if there is one, is left as it is.
        if (!crowd || !crowd->init(wanted, radius, m.mesh.get())) {
            Log::Error("[NavigationWorld]: the crowd could not be created; agents stay off the mesh");
            return;
        }
        dtObstacleAvoidanceParams oa{};
        oa.velBias = crowdSettings.velocityBias;
        oa.weightDesVel = crowdSettings.weightDesiredVelocity;
        oa.weightCurVel = crowdSettings.weightCurrentVelocity;
        oa.weightSide = crowdSettings.weightSide;
        oa.weightToi = crowdSettings.weightTimeOfImpact;
        oa.horizTime = crowdSettings.horizonSeconds;
        oa.gridSize = 33;
        // Clamped before the cast to a byte, where a setting of 256 would turn into 0, and kept
        // within Detour's pattern limits.
        oa.adaptiveDivs =
            static_cast<unsigned char>(std::clamp(crowdSettings.adaptiveDivisions, 1, DT_MAX_PATTERN_DIVS));
        oa.adaptiveRings = static_cast<unsigned char>(std::clamp(crowdSettings.adaptiveRings, 1, DT_MAX_PATTERN_RINGS));
        oa.adaptiveDepth = static_cast<unsigned char>(std::clamp(crowdSettings.adaptiveDepth, 1, 10));
        crowd->setObstacleAvoidanceParams(0, &oa);
        // Must match the filter used for queries, or the crowd would plan over polygons that
        // Nearest does not return.
        dtQueryFilter* f = crowd->getEditableFilter(0);
        f->setIncludeFlags(NavPolyFlagWalk);
        f->setExcludeFlags(0);
        // Read before the move below replaces the old crowd.
        const bool rebuilt = m.crowd != nullptr;
        m.crowd = std::move(crowd);
        m.crowdCapacity = wanted;
        m.crowdRadius = radius;
        if (rebuilt) {
            // The old crowd's slots are gone, so all indices are cleared before the first agent is
            // placed again.
            for (NavMeshAgent* a : m.agents) a->crowdIndex = -1;
            for (NavMeshAgent* a : m.agents) {
                // Recurses only one level: the new crowd already fits the full count and the
                // largest radius, so the nested calls do not rebuild. The current agent is left
                // out because the code below places it.
                if (a != &agent) AddAgent(*a);
            }
        }
    }

    // The transform sits baseOffset above the point on the mesh.
    const Vector3 at = agent.GetTransform().Position() - Vector3(0.0f, agent.baseOffset, 0.0f);
    Vector3 onMesh;
    if (!Math::IsFinite(at) || m.Nearest(at, crowdSettings.searchExtents, onMesh) == 0) {
        return;  // off the mesh until moved onto it or a new mesh arrives
    }
    const dtCrowdAgentParams p =
        ParamsFor(agent, crowdSettings, agent.radius, agent.height, agent.speed, agent.acceleration);
    agent.crowdIndex = m.crowd->addAgent(Ptr(onMesh), &p);
    agent.parametersDirty = false;
    if (agent.crowdIndex < 0) return;
    // addAgent looks up the polygon again with a search box of its own, so it can hand out a slot
    // and still find no ground. The slot is given back then.
    if (m.crowd->getAgent(agent.crowdIndex)->state == DT_CROWDAGENT_STATE_INVALID) {
        m.crowd->removeAgent(agent.crowdIndex);
        agent.crowdIndex = -1;
        return;
    }
    // Carry the destination over (mesh replaced, crowd rebuilt, agent re-enabled).
    if (agent.hasDestination) {
        // The stored polygon reference may belong to a replaced mesh, so it is looked up again. A
        // destination with no polygon near it on the current mesh is dropped.
        Vector3 target;
        agent.targetPoly = m.Nearest(agent.destination, crowdSettings.searchExtents, target);
        if (agent.targetPoly == 0) {
            agent.hasDestination = false;
            agent.mode = NavMeshAgent::Mode::Idle;
        } else if (agent.isStopped) {
            agent.mode = NavMeshAgent::Mode::Holding;
        } else {
            m.crowd->requestMoveTarget(agent.crowdIndex, agent.targetPoly, Ptr(agent.destination));
            agent.mode = NavMeshAgent::Mode::Moving;
        }
    } else {
        agent.mode = NavMeshAgent::Mode::Idle;
    }
}

// Works for agents off the mesh too. The destination is kept, so an agent that registers again
// goes on toward it.
void NavigationWorld::RemoveAgent(NavMeshAgent& agent) {
    Impl& m = *impl;
    if (m.crowd && agent.crowdIndex >= 0) m.crowd->removeAgent(agent.crowdIndex);
    agent.crowdIndex = -1;
    agent.world = nullptr;
    std::erase(m.agents, &agent);
}

// Tries the cheap ways first: same target, resting within reach, sliding the path's end; only then
// is a new path requested. True means the target was accepted, not that a path to it exists. False
// leaves the stored destination unchanged.
bool NavigationWorld::AgentSetDestination(NavMeshAgent& agent, Vector3 target) {
    Impl& m = *impl;
    dtCrowdAgent* ag = m.Agent(agent);
    if (ag == nullptr) {
        // Logged once until the next AddAgent clears the flag, so a caller that repeats the
        // request each frame does not flood the log.
        if (!agent.offMeshLogged) {
            agent.offMeshLogged = true;
            Log::ErrorF("[NavMeshAgent]: '{}' is not on the navigation mesh; SetDestination refused",
                        agent.GetGameObject().Name());
        }
        return false;
    }
    // The stored destination is not updated here, so small steps add up: a target creeping 0.006
    // per call is ignored once and noticed on the second call, at 0.012.
    if (agent.hasDestination &&
        Math::SqrDistance(target, agent.destination) < SameTargetDistance * SameTargetDistance) {
        return true;
    }
    const Vector3 pos = ToVec(ag->npos);
    // Holding means either stopped by request or arrived; only the second kind counts as resting.
    const bool resting = agent.mode == NavMeshAgent::Mode::Holding && !agent.isStopped;
    if (resting && agent.hasDestination && Math::Distance(pos, target) <= agent.stoppingDistance + RestHysteresis) {
        agent.destination = target;  // still within reach: keep resting (the step wakes it when not)
        return true;
    }
    // A target that crept a little slides the end of a complete path along the mesh; planning
    // anew every frame for every chaser is what makes crowds expensive.
    if (agent.hasDestination && agent.mode == NavMeshAgent::Mode::Moving && !agent.isStopped &&
        ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->targetReplan && !ag->partial &&
        Math::Distance(agent.destination, target) <= crowdSettings.retargetSlideDistance &&
        ag->corridor.getPathCount() > 0 && ag->corridor.getLastPoly() == ag->targetRef &&
        ag->corridor.moveTargetPosition(Ptr(target), m.query.get(), &m.filter)) {
        // The slide stops at walls and still reports success, so the point reached is compared
        // with the target: less than 0.1 apart seen from above, and in height within the search
        // extents.
        const Vector3 slid = ToVec(ag->corridor.getTarget());
        // Slid all the way: the target is on the mesh and reachable along this path.
        if (Math::SqrDistance(Math::Flat(slid), Math::Flat(target)) < 0.01f &&
            std::fabs(slid.y - target.y) < crowdSettings.searchExtents.y) {
            // The crowd's target has to follow the corridor's new end. Otherwise the next slide
            // would fail its getLastPoly test, and the crowd could replan on its own.
            ag->targetRef = ag->corridor.getLastPoly();
            dtVcopy(ag->targetPos, ag->corridor.getTarget());
            agent.destination = target;
            agent.targetPoly = ag->targetRef;
            return true;
        }
    }
    Vector3 onMesh;
    const dtPolyRef ref = m.Nearest(target, crowdSettings.searchExtents, onMesh);
    if (ref == 0) return false;
    // Keeps the caller's point rather than the snapped one, so repeating the same request matches
    // the early test above.
    agent.destination = target;
    agent.hasDestination = true;
    agent.targetPoly = ref;
    // A stopped agent only records the goal; AgentSetStopped(false) requests the path.
    if (agent.isStopped) {
        agent.mode = NavMeshAgent::Mode::Holding;
        return true;
    }
    m.crowd->requestMoveTarget(agent.crowdIndex, ref, Ptr(onMesh));
    agent.mode = NavMeshAgent::Mode::Moving;
    return true;
}

void NavigationWorld::AgentSetStopped(NavMeshAgent& agent, bool stopped) {
    Impl& m = *impl;
    dtCrowdAgent* ag = m.Agent(agent);
    if (stopped) {
        // The destination is kept, so that releasing the agent can resume it. isStopped itself is
        // not written here.
        if (agent.hasDestination) agent.mode = NavMeshAgent::Mode::Holding;
        if (ag != nullptr) {
            const float zero[3] = {0.0f, 0.0f, 0.0f};
            // The zero velocity request replaces the path target. Clearing the velocities as well
            // halts the agent at once instead of letting it brake.
            m.crowd->requestMoveVelocity(agent.crowdIndex, zero);
            dtVset(ag->vel, 0.0f, 0.0f, 0.0f);
            dtVset(ag->nvel, 0.0f, 0.0f, 0.0f);
            dtVset(ag->dvel, 0.0f, 0.0f, 0.0f);
        }
        return;
    }
    if (ag != nullptr && agent.hasDestination) {
        m.crowd->requestMoveTarget(agent.crowdIndex, agent.targetPoly, Ptr(agent.destination));
        agent.mode = NavMeshAgent::Mode::Moving;
    }
}

void NavigationWorld::AgentResetPath(NavMeshAgent& agent) {
    // Cleared for agents off the mesh too, so that a later AddAgent does not resume the old
    // destination.
    agent.hasDestination = false;
    agent.mode = NavMeshAgent::Mode::Idle;
    if (impl->Agent(agent) != nullptr) impl->crowd->resetMoveTarget(agent.crowdIndex);
}

bool NavigationWorld::AgentWarp(NavMeshAgent& agent, Vector3 position) {
    Impl& m = *impl;
    Vector3 onMesh;
    // Checked before anything changes: without a polygon near the position, the agent keeps its
    // place and destination.
    if (m.Nearest(position, crowdSettings.searchExtents, onMesh) == 0) return false;
    if (m.crowd && agent.crowdIndex >= 0) m.crowd->removeAgent(agent.crowdIndex);
    agent.crowdIndex = -1;
    agent.hasDestination = false;
    agent.GetTransform().SetPosition(onMesh + Vector3(0.0f, agent.baseOffset, 0.0f));
    // Runs after SetPosition so that it records the new transform version; Step would otherwise
    // take the warp for a move by game code.
    AddAgent(agent);
    return agent.crowdIndex >= 0;
}

void NavigationWorld::AgentParametersChanged(NavMeshAgent& agent) {
    agent.parametersDirty = true;
    // A wider agent than the crowd was made for needs a wider crowd.
    if (impl->crowd && agent.radius > impl->crowdRadius) {
        // Forces AddAgent to rebuild and to measure the radius afresh from all agents. A smaller
        // radius does not trigger a rebuild; it reaches the crowd through parametersDirty in the
        // next step.
        impl->crowdRadius = 0.0f;
        impl->crowdCapacity = 0;
        if (agent.crowdIndex >= 0) impl->crowd->removeAgent(agent.crowdIndex);
        AddAgent(agent);
    }
}

bool NavigationWorld::AgentOnNavMesh(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = impl->Agent(agent);
    return ag != nullptr && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

Vector3 NavigationWorld::AgentVelocity(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = impl->Agent(agent);
    return ag != nullptr ? ToVec(ag->vel) : Vector3(0.0f);
}

bool NavigationWorld::AgentPathPending(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = impl->Agent(agent);
    // Stopped and resting agents report false, as they are not waiting for a path.
    return ag != nullptr && agent.mode == NavMeshAgent::Mode::Moving && Pending(*ag);
}

// 0 without a destination. While no finished path is being followed this is the straight distance
// to the destination; otherwise it is measured along the path's corners.
float NavigationWorld::AgentRemainingDistance(const NavMeshAgent& agent) const {
    if (!agent.hasDestination) return 0.0f;
    const dtCrowdAgent* ag = impl->Agent(agent);
    const Vector3 from =
        ag != nullptr ? ToVec(ag->npos) : agent.GetTransform().Position() - Vector3(0.0f, agent.baseOffset, 0.0f);
    if (ag == nullptr || agent.mode != NavMeshAgent::Mode::Moving || Pending(*ag) ||
        ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
        return Math::Distance(from, agent.destination);
    }
    // The crowd keeps the next few corners of the path; past the last one the rest is estimated
    // as a straight line to the path's end.
    float total = 0.0f;
    Vector3 p = from;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vector3 c = ToVec(&ag->cornerVerts[i * 3]);
        total += Math::Distance(p, c);
        p = c;
    }
    // If the last kept corner is the path's end, the sum is complete: legs of 3 and 4 units give
    // 7. Otherwise the straight rest is added, which may be shorter than the real way.
    if (ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) == 0) {
        total += Math::Distance(p, ToVec(ag->corridor.getTarget()));
    }
    return total;
}

// ---------------------------------------------------------------- the step

void NavigationWorld::OnAfterUpdate(float dt) { Step(dt); }

// With dt at 0 the crowd does not advance, but moves by game code and changed parameters are still
// taken over and positions written back.
void NavigationWorld::Step(float dt) {
    Impl& m = *impl;
    if (!m.crowd) return;
    const float zero[3] = {0.0f, 0.0f, 0.0f};

    // AddAgent may rebuild the crowd inside this loop, but these agents are already registered, so
    // the list itself does not change.
    for (size_t i = 0; i < m.agents.size(); ++i) {
        NavMeshAgent& a = *m.agents[i];
        Transform& t = a.GetTransform();
        const std::uint64_t version = t.ChangeVersion();
        if (a.crowdIndex < 0) {
            // Off the mesh: try again once game code has moved it.
            if (version != a.seenTransformVersion) AddAgent(a);
            // An agent placed just now skips the rest of this pass; the crowd update and the
            // write-back below already include it.
            continue;
        }
        dtCrowdAgent* ag = m.crowd->getEditableAgent(a.crowdIndex);
        if (version != a.seenTransformVersion) {
            // Moved by game code since the crowd last wrote it: follow along the surface, or place
            // anew after a jump.
            a.seenTransformVersion = version;
            const Vector3 want = t.Position() - Vector3(0.0f, a.baseOffset, 0.0f);
            const Vector3 now = ToVec(ag->npos);
            if (!Math::IsFinite(want)) {
                if (!a.badPositionLogged) {
                    // Set once and not cleared in Step, so an agent that keeps getting bad
                    // positions logs a single error.
                    a.badPositionLogged = true;
                    Log::ErrorF("[NavMeshAgent]: '{}' was moved to a non-finite position; it stays where it was",
                                a.GetGameObject().Name());
                }
                t.SetPosition(now + Vector3(0.0f, a.baseOffset, 0.0f));
                // Takes over the version of the correction just written, so the next step does not
                // see it as another move.
                a.seenTransformVersion = t.ChangeVersion();
            } else if (Math::SqrDistance(want, now) > 1e-8f) {
                // A short move slides along the surface and keeps the path. Walls can stop it
                // early, and the write-back then pulls the transform to the point reached.
                if (Math::Distance(want, now) <= crowdSettings.followSlideDistance &&
                    ag->corridor.movePosition(Ptr(want), m.query.get(), &m.filter)) {
                    // The crowd steers from npos, so it has to agree with the corridor's position.
                    dtVcopy(ag->npos, ag->corridor.getPos());
                } else {
                    // The new slot starts with a fresh corridor; AddAgent requests the old
                    // destination again if there is one.
                    m.crowd->removeAgent(a.crowdIndex);
                    AddAgent(a);
                    if (a.crowdIndex < 0) continue;
                    // The slot, and possibly the whole crowd, has changed, so the old pointer must
                    // not be used any more.
                    ag = m.crowd->getEditableAgent(a.crowdIndex);
                }
            }
        }
        // Comes before braking and avoidance, because fresh parameters reset maxSpeed and
        // updateFlags, which those two adjust.
        if (a.parametersDirty) {
            a.parametersDirty = false;
            const dtCrowdAgentParams p = ParamsFor(a, crowdSettings, a.radius, a.height, a.speed, a.acceleration);
            m.crowd->updateAgentParameters(a.crowdIndex, &p);
        }
        // Braking toward the stopping distance, then resting there.
        if (a.mode == NavMeshAgent::Mode::Moving) {
            // Undoes the braking limit of the previous step. With a stopping distance of 0 no
            // limit follows, and the agent stays in Moving after it arrives.
            ag->params.maxSpeed = a.speed;
            if (a.stoppingDistance > 0.0f && ag->targetState == DT_CROWDAGENT_TARGET_VALID && !Pending(*ag)) {
                const float left = AgentRemainingDistance(a) - a.stoppingDistance;
                if (left <= 0.0f) {
                    // Replaces the path by a request to stand still. The destination is kept, so
                    // the agent can walk again when it gets out of reach.
                    m.crowd->requestMoveVelocity(a.crowdIndex, zero);
                    a.mode = NavMeshAgent::Mode::Holding;
                } else {
                    // sqrt(2 * a * d) is the speed from which deceleration a stops within distance
                    // d: 8 and 1 give 4, plus 0.1 makes 4.1. The extra 0.1 keeps the limit above
                    // zero, so the agent still covers the last bit and comes to rest.
                    ag->params.maxSpeed = std::min(a.speed, std::sqrt(2.0f * a.acceleration * left) + 0.1f);
                }
            }
        } else if (a.mode == NavMeshAgent::Mode::Holding && !a.isStopped && a.hasDestination &&
                   Math::Distance(ToVec(ag->npos), a.destination) > a.stoppingDistance + RestHysteresis) {
            // The destination may have moved while resting; find its polygon again.
            Vector3 onMesh;
            // Without a polygon near the destination the agent goes on resting, and the search is
            // repeated in the next step.
            if (const dtPolyRef ref = m.Nearest(a.destination, crowdSettings.searchExtents, onMesh); ref != 0) {
                a.targetPoly = ref;
                m.crowd->requestMoveTarget(a.crowdIndex, ref, Ptr(onMesh));
                a.mode = NavMeshAgent::Mode::Moving;
            }
        }
        // Velocity sampling of an agent that wants no speed can only pick the zero velocity, which
        // is what it gets without sampling too; a room of enemies standing at their targets would
        // otherwise pay the full sample pattern against every neighbour each frame.
        if (crowdSettings.avoidObstacles) {
            // Comes after the requests above, so an agent that came to rest in this very step
            // already counts as wanting no speed.
            if (WantsNoSpeed(*ag)) {
                ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
            } else {
                ag->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            }
        }
    }

    if (dt > 0.0f) m.crowd->update(dt, nullptr);

    for (size_t i = 0; i < m.agents.size(); ++i) {
        NavMeshAgent& a = *m.agents[i];
        if (a.crowdIndex < 0) continue;
        const dtCrowdAgent* ag = m.crowd->getAgent(a.crowdIndex);
        // The transform of an agent in another state, such as crossing an off-mesh connection, is
        // left alone.
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        Transform& t = a.GetTransform();
        const Vector3 pos = ToVec(ag->npos) + Vector3(0.0f, a.baseOffset, 0.0f);
        // Height is dropped so that an agent turns about the vertical axis and does not tilt on
        // slopes.
        const Vector3 flatVelocity(ag->vel[0], 0.0f, ag->vel[2]);
        const bool turn =
            a.updateRotation && dt > 0.0f && Math::SqrMagnitude(flatVelocity) > TurnMinimumSpeed * TurnMinimumSpeed;
        // Differences below 1e-5 units are not written, so the transform of a standing agent keeps
        // its version.
        const bool move = Math::SqrDistance(pos, t.Position()) > 1e-10f;
        if (turn) {
            const Quaternion to = Math::LookRotation(flatVelocity);
            // angularSpeed * dt caps the turn of one step: 120 per second and a dt of 0.05 allow
            // 6.
            const Quaternion rot = Math::RotateTowards(t.Rotation(), to, a.angularSpeed * dt);
            t.SetPositionAndRotation(move ? pos : t.Position(), rot);
        } else if (move) {
            t.SetPosition(pos);
        }
        // Taken after the write, so that the next step treats only later changes as moves by game
        // code.
        a.seenTransformVersion = t.ChangeVersion();
    }
}

}  // namespace Engine
