/*
 * The part that the collider shapes share: it ties a collider to its physics world and sends
 * changes of shape, centre or trigger flag through ShapeChanged. OnEnable finds the world and
 * registers; from then on a worldSlot of 0 or more marks a live registration, which is tested
 * before the world is told of a change or a removal.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsGeometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <atomic>
#include <cmath>

namespace Engine {
namespace {
// Atomic, so colliders built on different threads still get different ids.
std::atomic<std::uint64_t> nextColliderId{1};
}  // namespace

Collider::Collider(ColliderShape colliderShape) : shape(colliderShape), id(nextColliderId++) {}

Collider::~Collider() {
    // OnDisable normally removed it; a collider destroyed without ever leaving the world must not
    // leave a dangling record behind.
    if (world != nullptr && worldSlot >= 0) world->Unregister(*this);
}

void Collider::OnEnable() {
    world = &PhysicsWorld::For(GetRuntime());
    world->Register(*this);
}

void Collider::OnDisable() {
    if (world != nullptr && worldSlot >= 0) world->Unregister(*this);
}

void Collider::SetCenter(Vector3 value) {
    if (!Math::IsFinite(value)) {
        Log::ErrorF("[Physics]: collider on '{}' got a non-finite centre; ignored", GetGameObject().Name());
        return;
    }
    center = value;
    ShapeChanged();
}

void Collider::SetTrigger(bool value) {
    if (trigger == value) return;
    trigger = value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // While unregistered, the new values simply wait in the fields until OnEnable.
    if (world != nullptr && worldSlot >= 0) world->ColliderChanged(*this);
}

float Collider::CheckedLength(float value, const char* what) const {
    if (!std::isfinite(value) || value <= 0.0f) {
        Log::ErrorF("[Physics]: collider on '{}' got {} {}; using {}", GetGameObject().Name(), what, value, MinimumSize);
        return MinimumSize;
    }
    return value;
}

Bounds Collider::WorldBounds() const {
    PhysicsGeometry::WorldShape s;
    // Build refuses a non-finite centre, scale or rotation; the caller then gets a default Bounds.
    if (!PhysicsGeometry::Build(shape, local, center, GetTransform(), s)) return {};
    return s.bounds;
}

Rigidbody* Collider::AttachedRigidbody() const { return GetGameObject().GetComponent<Rigidbody>(); }

}  // namespace Engine
