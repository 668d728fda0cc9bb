#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

#include <algorithm>

namespace Engine {
namespace {
// Enough for a quarter second of points at high frame rates without growing.
constexpr size_t ReservedPoints = 64;
}  // namespace

void TrailRenderer::Awake() { points.reserve(ReservedPoints); }

void TrailRenderer::Record(float now) {
    lastTime = now;
    // Points leave from the front; the list is short, so shifting beats a ring buffer's bookkeeping.
    const auto firstAlive = std::find_if(points.begin(), points.end(), [&](const TrailPoint& p) { return now - p.Time < Time; });
    points.erase(points.begin(), firstAlive);
    if (!Emitting) return;
    const Vector3 position = GetTransform().Position();
    const float minSqr = MinVertexDistance * MinVertexDistance;
    const size_t n = points.size();
    // Until the head is far enough from the point before it, it slides with the transform.
    if (n >= 2 && Math::SqrDistance(points[n - 2].Position, position) < minSqr) {
        points.back() = {position, now};
        return;
    }
    if (n >= 1 && Math::SqrDistance(points[n - 1].Position, position) < minSqr) return;
    points.push_back({position, now});
}

void TrailRenderer::OnEnable() { RenderWorld::Of(GetRuntime()).Add(*this); }
void TrailRenderer::OnDisable() {
    if (RenderWorld* world = RenderWorld::TryOf(GetRuntime())) world->Remove(*this);
}

}  // namespace Engine
