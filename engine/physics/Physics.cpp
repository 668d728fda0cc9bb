/*
 * Static front for scene queries and world settings: each call looks up the current Runtime's
 * world and forwards to it. No world is remembered here, so a change of Runtime counts from the
 * next call. Without a Runtime, queries come back empty, getters give a neutral value and setters
 * do nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {

// Returns null without a Runtime, so callers must test the result before using it.
PhysicsWorld* CurrentWorld() {
    Runtime* runtime = Runtime::TryCurrent();
    if (runtime == nullptr) {
        // Static, so the error is logged once per process and not for each query in a frame.
        static bool logged = false;
        if (!logged) Log::Error("[Physics]: a physics query ran without a Runtime; nothing is hit");
        logged = true;
        return nullptr;
    }
    return &PhysicsWorld::For(*runtime);
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                                           QueryTriggerInteraction triggers) {
    PhysicsWorld* world = CurrentWorld();
    return world ? world->Raycast(origin, direction, maxDistance, layerMask, triggers) : std::nullopt;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    if (PhysicsWorld* world = CurrentWorld()) world->RaycastAll(origin, direction, maxDistance, layerMask, hits, triggers);
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 centre, float radius, LayerMask layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> results;
    // Builds a new vector on each call; frequent callers can pass their own to the overload below.
    OverlapSphere(centre, radius, results, layerMask, triggers);
    return results;
}

int Physics::OverlapSphere(Vector3 centre, float radius, std::vector<Collider*>& results, LayerMask layerMask,
                           QueryTriggerInteraction triggers) {
    // Cleared before the world is looked up, so that results of an earlier query do not survive
    // when there is no Runtime.
    results.clear();
    PhysicsWorld* world = CurrentWorld();
    return world ? world->OverlapSphere(centre, radius, layerMask, results, triggers) : 0;
}

bool Physics::CheckSphere(Vector3 centre, float radius, LayerMask layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = CurrentWorld();
    return world != nullptr && world->CheckSphere(centre, radius, layerMask, triggers);
}

std::optional<RaycastHit> Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                              LayerMask layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = CurrentWorld();
    return world ? world->SphereCast(origin, radius, direction, maxDistance, layerMask, triggers) : std::nullopt;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // This interface speaks of ignoring and the world of interacting, hence the negation here and
    // in the getter below.
    if (PhysicsWorld* world = CurrentWorld()) world->SetLayersInteract(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* world = CurrentWorld();
    // Without a world the answer is false, meaning the pair is not ignored.
    return world != nullptr && !world->LayersInteract(layerA, layerB);
}

Vector3 Physics::Gravity() {
    PhysicsWorld* world = CurrentWorld();
    return world ? world->Gravity() : Vector3(0.0f);
}

void Physics::SetGravity(Vector3 gravity) {
    if (PhysicsWorld* world = CurrentWorld()) world->SetGravity(gravity);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = CurrentWorld()) world->SyncTransforms();
}

}  // namespace Engine
