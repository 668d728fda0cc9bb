/*
 * Adds the component to the render world when enabled, removes it when disabled, and computes its
 * anchor from the transform's position.
 */
#include "engine/render/WorldSpaceUi.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace Engine {

Vector3 WorldSpaceUi::AnchorWorldPosition() const { return GetTransform().Position() + WorldOffset; }

void WorldSpaceUi::OnEnable() { RenderWorld::Of(GetRuntime()).Add(*this); }
void WorldSpaceUi::OnDisable() {
    if (RenderWorld* world = RenderWorld::TryOf(GetRuntime())) world->Remove(*this);
}

}  // namespace Engine
