/*
 * Answers static mesh queries by passing them to the NavigationWorld of the current Runtime. Both
 * functions reset their output before the first check, so a false result never leaves data from an
 * earlier call in it. They then look up the runtime and its world, and return what the world
 * answers.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavigationWorld.h"

namespace Engine {

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) {
    hit = NavMeshHit{};
    Runtime* runtime = Runtime::TryCurrent();
    if (runtime == nullptr) {
        Log::Error("[NavMesh]: SamplePosition needs a Runtime");
        return false;
    }
    const NavigationWorld* world = NavigationWorld::Find(*runtime);
    if (world == nullptr) {
        // Having no world is an ordinary false and stays quiet. Bad input is still logged here,
        // since no world will see it.
        if (!Math::IsFinite(point) || !std::isfinite(maxDistance)) {
            Log::Error("[NavMesh]: SamplePosition was given a non-finite point or distance");
        }
        return false;
    }
    return world->SamplePosition(point, maxDistance, hit);
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) {
    corners.clear();
    Runtime* runtime = Runtime::TryCurrent();
    if (runtime == nullptr) {
        Log::Error("[NavMesh]: CalculatePath needs a Runtime");
        return false;
    }
    const NavigationWorld* world = NavigationWorld::Find(*runtime);
    if (world == nullptr) {
        if (!Math::IsFinite(from) || !Math::IsFinite(to)) {
            Log::Error("[NavMesh]: CalculatePath was given a non-finite point");
        }
        return false;
    }
    return world->CalculatePath(from, to, corners);
}

}  // namespace Engine
