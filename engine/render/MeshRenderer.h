#pragma once
// Draws a mesh with a simple lit material at its transform. Per-renderer overrides (the hit
// flash's emission, fading alpha) change this renderer only, as a property block would.
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <optional>
#include <string_view>

namespace Engine {

struct Material {
    Color BaseColor = Color::White();
    Color Emission = Color::Black();  // added to the lit colour
    bool Unlit = false;               // rings, markers: the colour as is
    // Lit, opaque meshes that reach above the floor darken it under the light; unlit ones
    // (bullets, rings, markers) never do, whatever this says.
    bool CastShadows = true;
};

class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MeshHandle meshHandle, Color color = Color::White());
    MeshRenderer(std::string_view primitiveName, Color color);

    [[nodiscard]] const MeshHandle& GetMesh() const { return mesh; }
    void SetMesh(MeshHandle meshHandle) { mesh = std::move(meshHandle); }
    void SetMesh(std::string_view primitiveName) { mesh = Primitives::ByName(primitiveName); }

    // The renderer's own material (shared look of the template it came from).
    Material SharedMaterial;

    // Overrides by shader property name: "_Color" / "_BaseColor" (colour, its alpha included),
    // "_EmissionColor"; floats "_Alpha". Unknown names log once and change nothing.
    void SetColor(std::string_view property, Color value);
    [[nodiscard]] Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    [[nodiscard]] float GetFloat(std::string_view property) const;
    void ClearOverrides();

    // What the renderer draws with (material and overrides combined).
    [[nodiscard]] Color EffectiveColor() const;
    [[nodiscard]] Color EffectiveEmission() const { return emissionOverride.value_or(SharedMaterial.Emission); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    MeshHandle mesh;
    std::optional<Color> colorOverride;
    std::optional<Color> emissionOverride;
    float alpha = 1.0f;
};

}  // namespace Engine
