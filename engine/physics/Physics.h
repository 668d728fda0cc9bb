#pragma once
// Scene queries on the current Runtime's physics world (see PhysicsWorld.h for the details).
// With no Runtime they log an error and find nothing.
#include "engine/math/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <optional>
#include <vector>

namespace Engine {

class Physics final {
public:
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int AllLayers = ~0;
    // Every layer but "Ignore Raycast".
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // First collider along the ray within maxDistance. `direction` need not be unit length.
    [[nodiscard]] static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                                           LayerMask layerMask = DefaultRaycastLayers,
                                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first.
    [[nodiscard]] static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                                            LayerMask layerMask = DefaultRaycastLayers,
                                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders whose shape touches the sphere, in collider Id order.
    [[nodiscard]] static std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, LayerMask layerMask = AllLayers,
                                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Same, into `results` (cleared first; keeps its capacity, so no allocation once warmed up).
    static int OverlapSphere(Vector3 centre, float radius, std::vector<Collider*>& results, LayerMask layerMask = AllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    [[nodiscard]] static bool CheckSphere(Vector3 centre, float radius, LayerMask layerMask = DefaultRaycastLayers,
                                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // First collider touched by a sphere moving along the ray. Colliders the sphere already
    // touches at the start are not hit.
    [[nodiscard]] static std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction,
                                                              float maxDistance = Infinity,
                                                              LayerMask layerMask = DefaultRaycastLayers,
                                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Layer interaction of the current world (starts as the active LayerTable's).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    [[nodiscard]] static bool GetIgnoreLayerCollision(int layerA, int layerB);
    [[nodiscard]] static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);
    // Pushes moved Transforms into the world now (queries do this themselves).
    static void SyncTransforms();
};

}  // namespace Engine
