/*
 * Lets game code steer one crowd agent while the NavigationWorld does the crowd work. OnEnable
 * hands the component to the world and OnDisable takes it out; in between, calls are forwarded
 * through `world`. While `world` is null, queries answer false or zero, but the setters still
 * store their value in the component. Vectors and numbers are checked to be finite before they are
 * stored or forwarded.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationWorld.h"

namespace Engine {

void NavMeshAgent::OnEnable() { NavigationWorld::For(GetRuntime()).AddAgent(*this); }

void NavMeshAgent::OnDisable() {
    if (world != nullptr) world->RemoveAgent(*this);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!Math::IsFinite(target)) {
        Log::ErrorF("[NavMeshAgent]: '{}' was given a non-finite destination", GetGameObject().Name());
        return false;
    }
    if (world == nullptr) {
        // Latched, so a script that calls this every frame on a disabled agent does not fill the
        // log with the same error.
        if (!offMeshLogged) {
            offMeshLogged = true;
            Log::ErrorF("[NavMeshAgent]: '{}' is not enabled; SetDestination needs an active agent on the mesh",
                        GetGameObject().Name());
        }
        return false;
    }
    return world->AgentSetDestination(*this, target);
}

bool NavMeshAgent::PathPending() const { return world != nullptr && world->AgentPathPending(*this); }

void NavMeshAgent::ResetPath() {
    if (world != nullptr) {
        world->AgentResetPath(*this);
    } else {
        // Outside the crowd only the component's own state needs resetting. `destination` keeps
        // its old value; HasPath reads the flag.
        hasDestination = false;
        mode = Mode::Idle;
    }
}

void NavMeshAgent::SetStopped(bool stopped) {
    // The world hears of real changes only. The flag is stored even outside the crowd.
    if (isStopped == stopped) return;
    isStopped = stopped;
    if (world != nullptr) world->AgentSetStopped(*this, stopped);
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!Math::IsFinite(position)) {
        Log::ErrorF("[NavMeshAgent]: '{}' was warped to a non-finite position", GetGameObject().Name());
        return false;
    }
    return world != nullptr && world->AgentWarp(*this, position);
}

bool NavMeshAgent::IsOnNavMesh() const { return world != nullptr && world->AgentOnNavMesh(*this); }

Vector3 NavMeshAgent::Velocity() const { return world != nullptr ? world->AgentVelocity(*this) : Vector3(0.0f); }

float NavMeshAgent::RemainingDistance() const { return world != nullptr ? world->AgentRemainingDistance(*this) : 0.0f; }

bool NavMeshAgent::CheckedValue(float value, float minimum, const char* what) const {
    // NaN would also fail the comparison, but infinity would pass it, hence the isfinite test. The
    // minimum itself is accepted: speed 0 is valid, radius 0.005 is refused against 0.01.
    if (std::isfinite(value) && value >= minimum) return true;
    Log::ErrorF("[NavMeshAgent]: '{}' refused {} {} (must be finite and at least {})", GetGameObject().Name(), what,
                value, minimum);
    return false;
}

void NavMeshAgent::SetSpeed(float value) {
    if (!CheckedValue(value, 0.0f, "speed") || value == speed) return;
    speed = value;
    if (world != nullptr) world->AgentParametersChanged(*this);
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
    // Just stored: AgentParametersChanged is not called here, nor for the stopping distance.
    if (CheckedValue(degreesPerSecond, 0.0f, "angular speed")) angularSpeed = degreesPerSecond;
}

void NavMeshAgent::SetAcceleration(float value) {
    if (!CheckedValue(value, 0.0f, "acceleration") || value == acceleration) return;
    acceleration = value;
    if (world != nullptr) world->AgentParametersChanged(*this);
}

void NavMeshAgent::SetStoppingDistance(float value) {
    if (CheckedValue(value, 0.0f, "stopping distance")) stoppingDistance = value;
}

void NavMeshAgent::SetRadius(float value) {
    if (!CheckedValue(value, 0.01f, "radius") || value == radius) return;
    radius = value;
    if (world != nullptr) world->AgentParametersChanged(*this);
}

void NavMeshAgent::SetHeight(float value) {
    if (!CheckedValue(value, 0.01f, "height") || value == height) return;
    height = value;
    if (world != nullptr) world->AgentParametersChanged(*this);
}

void NavMeshAgent::SetBaseOffset(float value) {
    // Negative offsets are allowed, so CheckedValue with its minimum does not fit here.
    if (!std::isfinite(value)) {
        Log::ErrorF("[NavMeshAgent]: '{}' refused a non-finite base offset", GetGameObject().Name());
        return;
    }
    baseOffset = value;
}

}  // namespace Engine
