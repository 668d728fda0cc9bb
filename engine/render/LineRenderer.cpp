/*
 * Guards indexed access to the line's points and keeps the component registered with the render
 * world while it is enabled.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"

namespace Engine {

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= PositionCount()) {
        Log::ErrorF("[Render]: LineRenderer on '{}' has no point {} (count {})", GetGameObject().Name(), index, PositionCount());
        return;
    }
    points[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // A bad index reads as the origin without logging, and WorldPosition still transforms that
    // origin when points are local.
    if (index < 0 || index >= PositionCount()) return Vector3{0.0f};
    return points[static_cast<size_t>(index)];
}

Vector3 LineRenderer::WorldPosition(int index) const {
    const Vector3 p = GetPosition(index);
    return UseWorldSpace ? p : GetTransform().TransformPoint(p);
}

void LineRenderer::OnEnable() { RenderWorld::Of(GetRuntime()).Add(*this); }
void LineRenderer::OnDisable() {
    // Without a render world there is nothing to unregister from.
    if (RenderWorld* world = RenderWorld::TryOf(GetRuntime())) world->Remove(*this);
}

}  // namespace Engine
