/*
 * Keeps the per-runtime lists of drawable things and answers what a frame needs from them: which
 * camera draws and which meshes cast shadows. Components add and remove themselves, so the lists
 * hold plain pointers that are not owned here. Each frame OnRender records the trails and then
 * steps the particles.
 */
#include "engine/render/RenderWorld.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"

#include <cmath>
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
    if (width > 0 && height > 0) viewport = {static_cast<float>(width), static_cast<float>(height)};
}

// The tag is compared before depth, so a tagged camera at depth 0 beats an untagged one at depth
// 10. The comparison is strict, so on a full tie the camera registered first stays.
Camera* RenderWorld::MainCamera() const {
    Camera* best = nullptr;
    bool bestTagged = false;
    for (Camera* c : cameras) {
        const bool tagged = c->GetGameObject().CompareTag("MainCamera");
        if (best == nullptr || (tagged && !bestTagged) || (tagged == bestTagged && c->Depth > best->Depth)) {
            best = c;
            bestTagged = tagged;
        }
    }
    return best;
}

bool RenderWorld::CastsShadow(const MeshRenderer& renderer, const ShadowSettings& settings) {
    const Material& material = renderer.SharedMaterial;
    if (!material.CastShadows || material.Unlit) return false;
    const MeshHandle& mesh = renderer.GetMesh();
    if (!mesh || mesh->Indices().empty()) return false;
    // A fading renderer goes with the transparent pass; its shadow would stay dark as it fades.
    if (renderer.EffectiveColor().a < 0.999f) return false;
    // The highest world point of the mesh's box: centre height plus the box's reach along y.
    const Matrix4& m = renderer.GetTransform().LocalToWorldMatrix();
    const Vector3 centre = (mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f;
    const Vector3 half = (mesh->BoundsMax() - mesh->BoundsMin()) * 0.5f;
    // Only the matrix entries that produce world y are used, which avoids transforming all eight
    // corners. A box from -0.5 to 0.5 scaled by 2 and raised to y = 1 has centreY 1 and reachY 1,
    // so its top is at 2.
    const float centreY = m[0][1] * centre.x + m[1][1] * centre.y + m[2][1] * centre.z + m[3][1];
    const float reachY = std::abs(m[0][1]) * half.x + std::abs(m[1][1]) * half.y + std::abs(m[2][1]) * half.z;
    return centreY + reachY > settings.GroundHeight + settings.MinCasterHeight;
}

void RenderWorld::CollectShadowCasters(std::vector<const MeshRenderer*>& out) const {
    out.clear();
    if (!Shadows.Enabled) return;
    for (const MeshRenderer* r : meshRenderers) {
        if (CastsShadow(*r, Shadows)) out.push_back(r);
    }
}

void RenderWorld::OnRender() {
    const TimeState& time = runtime.GetTime();
    for (TrailRenderer* t : trails) t->Record(time.time);
    particles.Simulate(time.deltaTime);
}

}  // namespace Engine
