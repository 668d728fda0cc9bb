#pragma once
// An agent that walks its object over the navigation mesh, steering around the other agents.
//
// While the component is enabled and its object active, the agent is in the runtime's crowd
// (joins in OnEnable at the mesh point nearest to its transform, leaves in OnDisable) and each
// frame after Update the navigation world moves the transform along the path and turns it toward
// the velocity at `AngularSpeed`. A disabled agent leaves its transform alone. Moving the
// transform by code while enabled moves the agent with it, along the mesh surface (so it stays
// on the mesh), or places it anew after a long jump; a non-finite position is put back (logged).
//
// An agent enabled with no mesh, or away from it, is not on the mesh (`IsOnNavMesh` false); it is
// placed as soon as a mesh is installed or its transform is moved onto one.
//
// Distances in world units, speeds in units per second, angular speed in degrees per second.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <cstdint>

namespace Engine {

class NavigationWorld;

class NavMeshAgent final : public Component {
public:
    NavMeshAgent() = default;

    // Plans a path to the mesh point nearest `target`. False (and the agent keeps what it had)
    // when the agent is not on the mesh, `target` is not finite, or no mesh point is near it.
    // The same target again (moved less than a centimetre) keeps the current path; a small move
    // slides the path's end instead of planning anew.
    bool SetDestination(Vector3 target);
    [[nodiscard]] Vector3 Destination() const { return destination; }
    // A destination was accepted and not reset since.
    [[nodiscard]] bool HasPath() const { return hasDestination; }
    [[nodiscard]] bool PathPending() const;
    // Forgets the destination; the agent comes to rest.
    void ResetPath();

    // A stopped agent halts at once and keeps its destination; resuming plans from where it is.
    [[nodiscard]] bool IsStopped() const { return isStopped; }
    void SetStopped(bool stopped);

    // Moves the agent (and its transform) to the mesh point nearest `position`, without walking,
    // and forgets its path. False when no mesh point is near or the agent is not enabled.
    bool Warp(Vector3 position);

    [[nodiscard]] bool IsOnNavMesh() const;
    // Zero while not on the mesh.
    [[nodiscard]] Vector3 Velocity() const;
    // Along the path to the destination (straight-line while a path is being planned or while
    // the agent rests within its stopping distance); 0 without a destination.
    [[nodiscard]] float RemainingDistance() const;

    [[nodiscard]] float Speed() const { return speed; }
    void SetSpeed(float value);
    [[nodiscard]] float AngularSpeed() const { return angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond);
    [[nodiscard]] float Acceleration() const { return acceleration; }
    void SetAcceleration(float value);
    // The agent brakes and rests once its path has this much left.
    [[nodiscard]] float StoppingDistance() const { return stoppingDistance; }
    void SetStoppingDistance(float value);
    [[nodiscard]] float Radius() const { return radius; }
    void SetRadius(float value);
    [[nodiscard]] float Height() const { return height; }
    void SetHeight(float value);
    // The transform sits this far above the agent's point on the mesh.
    [[nodiscard]] float BaseOffset() const { return baseOffset; }
    void SetBaseOffset(float value);
    // Whether the agent turns its transform toward its velocity.
    [[nodiscard]] bool UpdateRotation() const { return updateRotation; }
    void SetUpdateRotation(bool value) { updateRotation = value; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;

    enum class Mode : std::uint8_t {
        Idle,     // no destination
        Moving,   // following a path
        Holding,  // stopped, or resting within the stopping distance
    };

    bool CheckedValue(float value, float minimum, const char* what) const;

    float speed = 3.5f;
    float angularSpeed = 120.0f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;
    bool updateRotation = true;
    bool isStopped = false;

    Vector3 destination{0.0f};
    bool hasDestination = false;

    // Kept by the navigation world.
    NavigationWorld* world = nullptr;  // set while in the crowd
    int crowdIndex = -1;               // -1: not placed on the mesh
    Mode mode = Mode::Idle;
    std::uint32_t targetPoly = 0;  // mesh polygon of `destination`
    std::uint64_t seenTransformVersion = 0;
    bool parametersDirty = true;
    bool offMeshLogged = false;
    bool badPositionLogged = false;
};

}  // namespace Engine
