/*
 * Keeps colour, emission and alpha overrides on top of a material, and enters or leaves the
 * runtime's render world as the component is enabled and disabled. The setters fill optional
 * overrides and the getters fall back to SharedMaterial where none is set, so a later change to
 * the material still shows through. Property names are matched exactly, case included.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"

namespace Engine {
namespace {
void ReportUnknown(std::string_view property) {
    Log::ErrorF("[Render]: MeshRenderer has no property '{}'", property);
}
}  // namespace

MeshRenderer::MeshRenderer(MeshHandle meshHandle, Color color) : mesh(std::move(meshHandle)) {
    SharedMaterial.BaseColor = color;
}

MeshRenderer::MeshRenderer(std::string_view primitiveName, Color color) : mesh(Primitives::ByName(primitiveName)) {
    SharedMaterial.BaseColor = color;
}

void MeshRenderer::SetColor(std::string_view property, Color value) {
    if (property == "_Color" || property == "_BaseColor") colorOverride = value;
    else if (property == "_EmissionColor") emissionOverride = value;
    else ReportUnknown(property);
}

Color MeshRenderer::GetColor(std::string_view property) const {
    // This is the colour without `alpha`; EffectiveColor gives the faded one.
    if (property == "_Color" || property == "_BaseColor") return colorOverride.value_or(SharedMaterial.BaseColor);
    if (property == "_EmissionColor") return EffectiveEmission();
    ReportUnknown(property);
    return Color::Black();
}

void MeshRenderer::SetFloat(std::string_view property, float value) {
    if (property == "_Alpha") alpha = Math::Clamp01(value);
    else ReportUnknown(property);
}

float MeshRenderer::GetFloat(std::string_view property) const {
    if (property == "_Alpha") return alpha;
    ReportUnknown(property);
    return 0.0f;
}

void MeshRenderer::ClearOverrides() {
    colorOverride.reset();
    emissionOverride.reset();
    alpha = 1.0f;
}

Color MeshRenderer::EffectiveColor() const {
    Color c = colorOverride.value_or(SharedMaterial.BaseColor);
    // Multiplies instead of replacing: a colour alpha of 0.5 with `alpha` 0.5 gives 0.25.
    c.a *= alpha;
    return c;
}

void MeshRenderer::OnEnable() { RenderWorld::Of(GetRuntime()).Add(*this); }
void MeshRenderer::OnDisable() {
    // TryOf does not create a world, so disabling never makes one just to remove from it.
    if (RenderWorld* world = RenderWorld::TryOf(GetRuntime())) world->Remove(*this);
}

}  // namespace Engine
