/*
 * Forwards the component's enabling, disabling and destruction to its pool by entry index, unless
 * the pool has detached it.
 */
#include "engine/pool/PooledObject.h"

#include "engine/pool/ObjectPool.h"

namespace Engine {

PooledObject::~PooledObject() {
    if (pool != nullptr) pool->OnMemberGone(entry);
}

void PooledObject::OnEnable() {
    if (pool != nullptr) pool->OnMemberEnabled(entry);
}

void PooledObject::OnDisable() {
    if (pool != nullptr) pool->OnMemberDisabled(entry);
}

}  // namespace Engine
