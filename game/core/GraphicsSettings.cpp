/*
 * Reads the drawing settings from the content and hands the shadow part to a render world. Load
 * gets its values through ReadJson, while ApplyTo leaves antialiasing alone.
 */
#include "game/core/GraphicsSettings.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"

#include <string>

namespace Kelvarin {

void ReadJson(const Engine::JsonReader& reader, GraphicsSettings& out) {
    out.antialiasing = reader.Optional<int>("antialiasing", out.antialiasing);
    // A missing key keeps the value already in `out`, so it passes through this check as well.
    if (out.antialiasing != 0 && out.antialiasing != 2 && out.antialiasing != 4 && out.antialiasing != 8) {
        reader.FailAt("antialiasing", "0 (off), 2, 4 or 8 samples", std::to_string(out.antialiasing));
    }
    out.shadows = reader.Optional<bool>("shadows", out.shadows);
    out.shadowStrength = reader.Optional<float>("shadowStrength", out.shadowStrength, Engine::Range<float>{0.0f, 1.0f});
}

GraphicsSettings GraphicsSettings::Load(const Engine::ContentLibrary& content) {
    auto loaded = content.LoadAs<GraphicsSettings>(File);
    if (loaded) return std::move(loaded).Value();
    for (const Engine::ContentError& error : loaded.Errors()) {
        Engine::Log::ErrorF("[Graphics]: {} - drawing with the default settings", error.Message());
    }
    // A failed load drops the whole file, including its valid fields: the result is a fresh set of
    // defaults, never a mix.
    return GraphicsSettings{};
}

void GraphicsSettings::ApplyTo(Engine::RenderWorld& world) const {
    world.Shadows.Enabled = shadows;
    world.Shadows.Strength = shadowStrength;
}

}  // namespace Kelvarin
