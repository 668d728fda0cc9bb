#pragma once
// The floating-text looks (data/Settings/FloatingTexts.json): one entry per style the game asks
// for by name ("Hit" over enemies, "PlayerHit" over the player, "Stars" for experience).
//
//   {"styles": [{"name": "Hit", "color": "#FFF0A0", "fontSize": 26, "riseHeight": 1.2,
//                "duration": 0.55, "ease": "QuadOut",
//                "pop": {"scale": 1.35, "duration": 0.12},   // optional scale punch at the start
//                "fade": {"start": 0.45}}]}                 // optional fade over the last part
//
// Loaded once at start-up with the rest of the content and kept here for the controller.
#include "engine/content/JsonReader.h"
#include "engine/math/Math.h"
#include "engine/time/Ease.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ContentLibrary;
}

namespace Kelvarin {

struct FloatingTextStyle {
    std::string name;
    Engine::Color color = Engine::Color::White();
    float fontSize = 24.0f;     // pixels, at scale 1
    float riseHeight = 1.0f;    // world units over the whole duration
    float duration = 0.8f;      // seconds of game time
    Engine::Ease::Type ease = Engine::Ease::Type::QuadOut;
    float popScale = 1.0f;      // peak size factor of the punch; 1 = no punch
    float popDuration = 0.0f;   // seconds the punch takes (grow and settle back)
    bool fades = false;
    float fadeStart = 1.0f;     // fraction of the duration where the fade begins (fades only)
};

void ReadJson(const Engine::JsonReader& reader, FloatingTextStyle& out);

class FloatingTextSettings final {
public:
    static constexpr std::string_view File = "Settings/FloatingTexts.json";

    std::vector<FloatingTextStyle> styles;

    // The style named `name`; null when there is none. No allocation.
    [[nodiscard]] const FloatingTextStyle* Find(std::string_view name) const;

    // Reads the file (replacing an earlier load), appends one line per problem to `errors` and
    // the file to `checked`.
    static void Load(const Engine::ContentLibrary& content, std::vector<std::string>& errors,
                     std::vector<std::string>& checked);
    // Null before a load or when the file failed.
    [[nodiscard]] static const FloatingTextSettings* Loaded() { return loaded.get(); }
    static void Clear() { loaded.reset(); }

private:
    static inline std::unique_ptr<FloatingTextSettings> loaded;
};

// {"styles": [...]}; names must be unique.
void ReadJson(const Engine::JsonReader& reader, FloatingTextSettings& out);

}  // namespace Kelvarin
