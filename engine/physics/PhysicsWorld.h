#pragma once
// The physics world of one Runtime: colliders, rigid bodies, queries and trigger events. Bullet
// does the broadphase and the rigid-body dynamics; shape tests for queries and triggers are our
// own exact tests (sphere, capsule, oriented box), which is what keeps a room of a few hundred
// colliders cheap. Created on first use and owned by its Runtime (a FrameSystem).
//
// Each fixed step (OnFixedStep, after FixedUpdate):
//   1. moved static and kinematic colliders are synced (Transform::ChangeVersion; colliders
//      that did not move cost nothing), as are teleported dynamic bodies;
//   2. dynamic bodies are simulated and their poses written back to their Transforms;
//   3. trigger pairs are found (broadphase pairs tested exactly, plus the sweeps of swept
//      colliders) and the Exit / Enter / Stay events raised (order: see Collider.h).
// Callbacks may deactivate or destroy either object, or change colliders: events are raised
// from a copied list and each one is checked against the live state first.
//
// Queries:
//   - Triggers count unless the query says Ignore (or QueriesHitTriggers is switched off).
//   - A ray that starts inside a collider does not hit that collider.
//   - Disabled colliders, inactive objects and swept colliders are never hit.
//   - Queries first sync moved Transforms (AutoSyncTransforms, on by default), so they see the
//     scene as it stands.
#include "engine/core/Runtime.h"
#include "engine/math/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/RaycastHit.h"

#include <memory>
#include <optional>
#include <vector>

namespace Engine {

class Collider;
class Rigidbody;

class PhysicsWorld final : public FrameSystem {
public:
    // Systems run in ascending order; physics comes after other fixed-step systems.
    static constexpr int SystemOrder = 100;

    // The world of `runtime`, created (and adopted by the runtime) on first use.
    [[nodiscard]] static PhysicsWorld& For(Runtime& runtime);
    // Null when the runtime has no physics world yet.
    [[nodiscard]] static PhysicsWorld* Find(const Runtime& runtime);

    explicit PhysicsWorld(Runtime& owner);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void OnFixedStep(float fixedDt) override { Step(fixedDt); }
    // One physics step of `dt` seconds (the runtime calls it; tests may too, outside a frame).
    void Step(float dt);
    // Pushes moved Transforms into the world without stepping.
    void SyncTransforms();

    [[nodiscard]] std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Nearest first, into `results` (cleared first). Returns the count.
    int RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, std::vector<RaycastHit>& results,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching the sphere, in Id order, into `results` (cleared first).
    int OverlapSphere(Vector3 centre, float radius, LayerMask mask, std::vector<Collider*>& results,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    [[nodiscard]] bool CheckSphere(Vector3 centre, float radius, LayerMask mask,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    [[nodiscard]] std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                                       LayerMask mask,
                                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Layer interaction matrix of this world (copied from LayerTable::Active() at creation).
    [[nodiscard]] bool LayersInteract(int a, int b) const;
    void SetLayersInteract(int a, int b, bool interact);
    void SetLayerTable(const LayerTable& table);

    [[nodiscard]] Vector3 Gravity() const;
    void SetGravity(Vector3 value);
    [[nodiscard]] bool QueriesHitTriggers() const { return queriesHitTriggers; }
    void SetQueriesHitTriggers(bool value) { queriesHitTriggers = value; }
    [[nodiscard]] bool AutoSyncTransforms() const { return autoSyncTransforms; }
    void SetAutoSyncTransforms(bool value) { autoSyncTransforms = value; }

    // Figures for tests and the benchmark.
    struct Stats {
        int colliders = 0;         // registered
        int sweptColliders = 0;    // of those, swept
        int dynamicBodies = 0;
        int triggerPairs = 0;      // overlapping after the last step
        int broadphasePairs = 0;
        std::uint64_t steps = 0;
    };
    [[nodiscard]] Stats GetStats() const;

private:
    friend class Collider;
    friend class Rigidbody;
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void ColliderChanged(Collider& collider);  // shape, centre or trigger flag
    void RigidbodyChanged(Rigidbody& body);    // registered, kinematic, continuous, mass, ...

    struct Impl;
    std::unique_ptr<Impl> impl;
    Runtime& runtime;
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = true;
};

}  // namespace Engine
