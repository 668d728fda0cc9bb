/*
 * Gathers colliders into build sources, has them built into a navigation mesh and installs the
 * result in the runtime's navigation world while the surface is enabled. Asynchronous requests
 * pass through a shared Queue: BuildNavMeshAsync adds to the waiting list, StartQueued moves that
 * list to running and starts one build, and Finish stores the mesh, starts the next build if
 * requests are waiting, then completes the served operations. BuildNavMesh bypasses both lists and
 * builds on the calling thread.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <vector>

namespace Engine {

// Held by the surface and by the callback of the running build, so Finish still has its lists to
// complete after the surface is gone.
struct NavMeshSurface::Queue {
    Ref<NavMeshSurface> surface;
    std::vector<std::shared_ptr<NavMeshBuildOperation>> running;  // served by the build under way
    std::vector<std::shared_ptr<NavMeshBuildOperation>> waiting;  // served by the next build
    bool isRunning = false;
    int completed = 0;
};

NavMeshSurface::NavMeshSurface() : queue(std::make_shared<Queue>()) {}

NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::SetAgentTypeId(int id) {
    if (id != 0) {
        Log::ErrorF("[NavMeshSurface]: agent type {} does not exist (only 0); kept 0", id);
        return;
    }
    agentTypeId = id;
}

void NavMeshSurface::SetNavMeshData(std::shared_ptr<const NavMeshData> meshData) {
    data = std::move(meshData);
    if (IsActiveAndEnabled()) Install();
}

// With null data this clears the world's mesh only if this surface provided it, because
// ClearNavMeshData compares the source.
void NavMeshSurface::Install() {
    NavigationWorld& world = NavigationWorld::For(GetRuntime());
    if (data != nullptr) {
        world.SetNavMeshData(data, this);
    } else {
        world.ClearNavMeshData(this);
    }
}

void NavMeshSurface::OnEnable() {
    queue->surface = Ref<NavMeshSurface>(this);
    if (data != nullptr) Install();
}

void NavMeshSurface::OnDisable() {
    // Find, unlike For, does not create a navigation world just to clear it.
    if (NavigationWorld* world = NavigationWorld::Find(GetRuntime())) world->ClearNavMeshData(this);
}

void NavMeshSurface::OnDestroy() {
    // The running build finds the surface gone when it lands; the queued requests end now.
    std::vector<std::shared_ptr<NavMeshBuildOperation>> orphans = std::move(queue->waiting);
    queue->waiting.clear();
    if (!orphans.empty()) {
        Log::ErrorF("[NavMeshSurface]: '{}' was destroyed with {} queued build request(s)", GetGameObject().Name(),
                    orphans.size());
    }
    // The callbacks run over a local list, so one that touches the queue cannot disturb this loop.
    for (const auto& op : orphans) {
        op->isDone = true;
        op->succeeded = false;
        op->completed.Raise();
    }
}

void NavMeshSurface::CollectSources(NavMeshBuildSources& out) const {
    std::vector<Collider*> colliders = collectChildrenOnly ? GetGameObject().GetComponentsInChildren<Collider>()
                                                           : GetRuntime().FindObjectsOfType<Collider>();
    for (const Collider* c : colliders) {
        if (!c->IsActiveAndEnabled() || c->IsTrigger()) continue;
        const GameObject& go = c->GetGameObject();
        NavMeshSourceRole role;
        // Walkable is tested first, so a layer in both masks counts as floor.
        if (walkableLayers.Contains(go.Layer())) {
            role = NavMeshSourceRole::Walkable;
        } else if (obstacleLayers.Contains(go.Layer())) {
            role = NavMeshSourceRole::Obstacle;
        } else {
            continue;
        }
        const Transform& t = c->GetTransform();
        // A mirrored object has a negative scale; sizes need its magnitude.
        const Vector3 scale = glm::abs(t.LossyScale());
        const Quaternion rotation = t.Rotation();
        const Vector3 center = t.TransformPoint(c->Center());
        const Collider::LocalShape& shape = c->Local();
        switch (c->Shape()) {
            case ColliderShape::Box:
                out.AddBox(center, shape.size * scale, rotation, role, go.Name());
                break;
            case ColliderShape::Sphere:
                out.AddSphere(center, shape.radius * std::max({scale.x, scale.y, scale.z}), role, go.Name());
                break;
            case ColliderShape::Capsule: {
                const int axis = std::clamp(shape.direction, 0, 2);
                const float axisScale = scale[axis];
                // The two axes beside the capsule's own. For direction 1 and scale (2, 3, 1) they
                // are z and x, so sideScale is 2 and axisScale 3; radius 0.5 and height 2 become 1
                // and 6.
                const float sideScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
                static const Vector3 axes[3] = {Math::Right, Math::Up, Math::Forward};
                // Turns Up onto the capsule's local axis; as the right-hand factor it applies
                // before the object's rotation.
                const Quaternion toAxis = Math::FromToRotation(Math::Up, axes[axis]);
                out.AddCapsule(center, shape.radius * sideScale, shape.height * axisScale, rotation * toAxis, role,
                               go.Name());
                break;
            }
        }
    }
}

std::shared_ptr<NavMeshBuildOperation> NavMeshSurface::BuildNavMeshAsync() {
    auto op = std::make_shared<NavMeshBuildOperation>();
    queue->surface = Ref<NavMeshSurface>(this);
    queue->waiting.push_back(op);
    if (!queue->isRunning) StartQueued();
    return op;
}

void NavMeshSurface::StartQueued() {
    queue->running = std::move(queue->waiting);
    // Move assignment leaves the source vector in an unspecified state, so it is emptied
    // explicitly.
    queue->waiting.clear();
    queue->isRunning = true;
    NavMeshBuildSources sources;
    CollectSources(sources);
    std::shared_ptr<Queue> q = queue;
    // The callback captures the queue and not the surface, which may be destroyed before the build
    // lands.
    NavigationWorld::For(GetRuntime()).StartBuild(std::move(sources), settings, [q](NavMeshBuildResult& result) {
        Finish(q, result);
    });
}

void NavMeshSurface::Finish(const std::shared_ptr<Queue>& q, NavMeshBuildResult& result) {
    NavMeshSurface* surface = q->surface.Get();
    // A good mesh whose surface is gone has nowhere to go, so its operations complete as failed.
    const bool ok = result.data != nullptr && surface != nullptr;
    if (surface != nullptr && result.data == nullptr) {
        Log::ErrorF("[NavMeshSurface]: building the navigation mesh of '{}' failed: {}",
                    surface->GetGameObject().Name(), result.error);
    }
    if (ok) {
        surface->data = std::move(result.data);
        if (surface->IsActiveAndEnabled()) surface->Install();
    }
    // Taken out before StartQueued, which overwrites the running list. If A started this build and
    // B and C arrived during it, A is completed here while the next build serves B and C.
    std::vector<std::shared_ptr<NavMeshBuildOperation>> served = std::move(q->running);
    q->running.clear();
    q->isRunning = false;
    ++q->completed;
    // The next build starts before the callbacks run, so a request made from a callback queues
    // behind it instead of starting a second build beside it.
    if (!q->waiting.empty() && surface != nullptr && !surface->IsDestroyPending()) surface->StartQueued();
    for (const auto& op : served) {
        op->isDone = true;
        op->succeeded = ok;
        op->completed.Raise();
    }
}

// Leaves the queue's lists alone: an asynchronous build already under way still lands later and
// replaces this result. Failed builds count as completed too.
bool NavMeshSurface::BuildNavMesh() {
    NavMeshBuildSources sources;
    CollectSources(sources);
    NavMeshBuildResult result = NavMeshBuilder::Build(sources, settings);
    ++queue->completed;
    if (result.data == nullptr) {
        Log::ErrorF("[NavMeshSurface]: building the navigation mesh of '{}' failed: {}", GetGameObject().Name(),
                    result.error);
        return false;
    }
    data = std::move(result.data);
    if (IsActiveAndEnabled()) Install();
    return true;
}

bool NavMeshSurface::IsBuilding() const { return queue->isRunning; }

int NavMeshSurface::CompletedBuildCount() const { return queue->completed; }

}  // namespace Engine
