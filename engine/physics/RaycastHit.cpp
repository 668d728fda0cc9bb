/*
 * Both accessors follow `collider` when called, so a default-constructed hit, whose pointer is
 * null, must not be asked.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Transform& RaycastHit::GetTransform() const { return collider->GetTransform(); }
Rigidbody* RaycastHit::GetRigidbody() const { return collider->AttachedRigidbody(); }

}  // namespace Engine
