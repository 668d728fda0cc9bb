#pragma once
// How the game draws (data/Settings/Graphics.json), all optional:
//   {"antialiasing": 4,        // multisampled edges, samples per pixel: 0 (off), 2, 4 or 8
//    "shadows": true,          // characters, enemies, pickups and obstacles shade the floor
//    "shadowStrength": 0.35}   // how much a shadow darkens the floor, 0..1
// The window takes the antialiasing when it opens (the command line's --msaa wins over it); the
// game hands the shadows to the render world when it builds its scene.
#include "engine/content/JsonReader.h"

#include <string_view>

namespace Engine {
class ContentLibrary;
class RenderWorld;
}  // namespace Engine

namespace Kelvarin {

struct GraphicsSettings {
    static constexpr std::string_view File = "Settings/Graphics.json";

    int antialiasing = 4;
    bool shadows = true;
    float shadowStrength = 0.35f;

    // The file's settings; the defaults, with the reason logged, when it is missing or broken.
    [[nodiscard]] static GraphicsSettings Load(const Engine::ContentLibrary& content);
    void ApplyTo(Engine::RenderWorld& world) const;
};

void ReadJson(const Engine::JsonReader& reader, GraphicsSettings& out);

}  // namespace Kelvarin
