/*
 * Finds or creates the one render world of a runtime, picks the main camera from those registered,
 * and advances trails and particles each frame. Components register as raw pointers, so each must
 * remove itself before it is destroyed.
 */
#include "engine/render/RenderWorld.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"

#include <memory>

namespace Engine {

RenderWorld& RenderWorld::Of(Runtime& runtime) {
    if (RenderWorld* world = runtime.GetSystem<RenderWorld>()) return *world;
    return static_cast<RenderWorld&>(runtime.AdoptSystem(std::make_unique<RenderWorld>(runtime), FrameOrder));
}

RenderWorld* RenderWorld::TryOf(Runtime& runtime) { return runtime.GetSystem<RenderWorld>(); }

RenderWorld::RenderWorld(Runtime& owner) : runtime(owner) {
    meshRenderers.reserve(1024);
    trails.reserve(256);
}

void RenderWorld::SetViewportSize(int width, int height) {
    // A size with a zero or negative side is ignored and the last good one kept.
    if (width > 0 && height > 0) viewport = {static_cast<float>(width), static_cast<float>(height)};
}

Camera* RenderWorld::MainCamera() const {
    Camera* best = nullptr;
    bool bestTagged = false;
    for (Camera* c : cameras) {
        const bool tagged = c->GetGameObject().CompareTag("MainCamera");
        // A tag beats any depth: tagged at depth 0 wins over untagged at 10. On a full tie the
        // camera registered first stays.
        if (best == nullptr || (tagged && !bestTagged) || (tagged == bestTagged && c->Depth > best->Depth)) {
            best = c;
            bestTagged = tagged;
        }
    }
    return best;
}

void RenderWorld::OnRender() {
    const TimeState& time = runtime.GetTime();
    for (TrailRenderer* t : trails) t->Record(time.time);
    particles.Simulate(time.deltaTime);
}

}  // namespace Engine
