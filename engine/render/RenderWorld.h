#pragma once
// What the renderer draws, per runtime: the live renderers, cameras and effects register here
// while they are enabled-and-active, so a frame never searches the scene. It exists headless
// too (cameras project, trails record, particles simulate); only the GL renderer draws it.
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiDrawList.h"

#include <functional>
#include <vector>

namespace Engine {

class Camera;
class LineRenderer;
class MeshRenderer;
class TrailRenderer;
class WorldSpaceUi;

// One directional light and an ambient term: the flat-shaded look needs no more.
struct LightSettings {
    Vector3 Direction{0.35f, -1.0f, 0.45f};  // the way the light travels
    Color LightColor{1.0f, 0.97f, 0.92f, 1.0f};
    Color Ambient{0.45f, 0.47f, 0.52f, 1.0f};
};

// Shadows on the floor: each caster's mesh is flattened onto the floor plane along the light and
// darkens what lies there once, however many shadows overlap. The rooms have one flat floor, so
// this costs one more instanced draw of the casters and no shadow map.
struct ShadowSettings {
    bool Enabled = true;
    float GroundHeight = 0.0f;      // the floor's top
    float Strength = 0.35f;         // 0: no shadow, 1: black; the floor's colour is multiplied by 1 - this
    float MinCasterHeight = 0.05f;  // a caster whose top stays this close to the floor (the floor itself, decals) casts nothing
};

class RenderWorld final : public FrameSystem {
public:
    // Frame order of the render modules: the world's bookkeeping, then the GL renderer.
    static constexpr int FrameOrder = 900;

    // The runtime's render world, created on first use.
    [[nodiscard]] static RenderWorld& Of(Runtime& runtime);
    [[nodiscard]] static RenderWorld* TryOf(Runtime& runtime);

    explicit RenderWorld(Runtime& owner);
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    // The window's drawable size in pixels; 1280 x 720 until a window says otherwise, so
    // headless projection matches the default window.
    [[nodiscard]] Vector2 ViewportSize() const { return viewport; }
    void SetViewportSize(int width, int height);

    // The camera that draws: enabled cameras tagged "MainCamera" win, then the highest depth;
    // null when there is none.
    [[nodiscard]] Camera* MainCamera() const;

    // The screen interface to draw over the scene this frame (null: none). Called once per
    // drawn frame, after the scene was built.
    void SetScreenUiSource(std::function<const UiDrawList*()> source) { screenUiSource = std::move(source); }
    [[nodiscard]] const UiDrawList* ScreenUi() const { return screenUiSource ? screenUiSource() : nullptr; }

    LightSettings Lighting;
    ShadowSettings Shadows;

    // Whether `renderer` casts a shadow this frame: it has a mesh, casts shadows, is lit, is
    // opaque and reaches above the floor by more than `settings.MinCasterHeight`.
    [[nodiscard]] static bool CastsShadow(const MeshRenderer& renderer, const ShadowSettings& settings);
    // The registered renderers that cast a shadow (none while shadows are off), in registration order.
    void CollectShadowCasters(std::vector<const MeshRenderer*>& out) const;

    [[nodiscard]] ParticleSystem& Particles() { return particles; }
    [[nodiscard]] const ParticleSystem& Particles() const { return particles; }

    [[nodiscard]] const std::vector<MeshRenderer*>& MeshRenderers() const { return meshRenderers; }
    [[nodiscard]] const std::vector<Camera*>& Cameras() const { return cameras; }
    [[nodiscard]] const std::vector<LineRenderer*>& Lines() const { return lines; }
    [[nodiscard]] const std::vector<TrailRenderer*>& Trails() const { return trails; }
    [[nodiscard]] const std::vector<WorldSpaceUi*>& WorldUis() const { return worldUis; }

    // Registration by the components themselves (OnEnable / OnDisable).
    void Add(MeshRenderer& r) { meshRenderers.push_back(&r); }
    void Remove(MeshRenderer& r) { std::erase(meshRenderers, &r); }
    void Add(Camera& c) { cameras.push_back(&c); }
    void Remove(Camera& c) { std::erase(cameras, &c); }
    void Add(LineRenderer& l) { lines.push_back(&l); }
    void Remove(LineRenderer& l) { std::erase(lines, &l); }
    void Add(TrailRenderer& t) { trails.push_back(&t); }
    void Remove(TrailRenderer& t) { std::erase(trails, &t); }
    void Add(WorldSpaceUi& w) { worldUis.push_back(&w); }
    void Remove(WorldSpaceUi& w) { std::erase(worldUis, &w); }

    // Trails record their transforms and particles move, after tweens and timers.
    void OnRender() override;

private:
    Runtime& runtime;
    Vector2 viewport{1280.0f, 720.0f};
    std::function<const UiDrawList*()> screenUiSource;
    ParticleSystem particles;
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<Camera*> cameras;
    std::vector<LineRenderer*> lines;
    std::vector<TrailRenderer*> trails;
    std::vector<WorldSpaceUi*> worldUis;
};

}  // namespace Engine
