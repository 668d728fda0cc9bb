#pragma once
// The OpenGL 3.3 core renderer: one forward pass over the render world. Opaque meshes are
// drawn instanced, one draw per mesh, then their shadows flattened onto the floor; lines, trails and particles go through one dynamic
// buffer; then the world-space interface and the screen draw list, batched into one dynamic
// buffer with the sprites (circle, rounded, ring) and fills computed in the shader. Texts are
// rasterised once per distinct string and size and kept in a least-recently-used cache.
//
// Needs a current GL context when constructed and for every call; the application makes it.
// It joins the frame as a FrameSystem (OnRender) after the render world.
#include "engine/core/Runtime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class RenderWorld;
class TextShaper;

struct RendererStats {
    int MeshInstances = 0;
    int ShadowCasters = 0;  // meshes flattened onto the floor this frame
    int DrawCalls = 0;
    int UiQuads = 0;
    int Texts = 0;
    int TextTexturesCreated = 0;  // this frame: 0 while the texts do not change
    int CachedTexts = 0;
};

class Renderer final : public FrameSystem {
public:
    static constexpr int FrameOrder = 1000;

    // `world` and `text` must outlive the renderer.
    Renderer(RenderWorld& world, const TextShaper& text);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False when the shaders did not build (the error was logged).
    [[nodiscard]] bool IsReady() const;

    // Drawable size in pixels; also the render world's viewport.
    void SetViewport(int width, int height);
    // Draws the render world's current state into the bound framebuffer.
    void Draw();
    void OnRender() override { Draw(); }

    // The last drawn frame as RGBA rows, top row first.
    [[nodiscard]] bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    // Writes the last drawn frame as a PNG; logs and returns false on failure.
    bool SaveScreenshot(const std::string& path) const;

    [[nodiscard]] const RendererStats& Stats() const { return stats; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    RendererStats stats;
};

}  // namespace Engine
