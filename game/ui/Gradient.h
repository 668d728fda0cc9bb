#pragma once
// A designer colour/opacity profile over time 0..1: colour keys and alpha keys, each blended
// linearly between neighbours and held flat before the first and after the last key. No colour
// keys reads white, no alpha keys reads opaque.
//
// JSON: { "colorKeys": [ { "time": 0, "color": "#000000" } ],
//         "alphaKeys": [ { "time": 0.25, "alpha": 1 }, ... ] }
#include "engine/math/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace Kelvarin {

struct GradientColorKey {
    float time = 0.0f;
    Engine::Color color = Engine::Color::White();
};

struct GradientAlphaKey {
    float time = 0.0f;
    float alpha = 1.0f;
};

class Gradient final {
public:
    Gradient() = default;
    // Keys are sorted by time here (equal times keep their given order).
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    [[nodiscard]] Engine::Color Evaluate(float time) const;

    [[nodiscard]] const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys; }
    [[nodiscard]] const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys; }

    // Reads the JSON form; each bad entry adds "<path>.<field>: <problem>" to `errors` and is skipped.
    [[nodiscard]] static Gradient FromJson(const nlohmann::json& j, const std::string& path,
                                           std::vector<std::string>& errors);

private:
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
};

}  // namespace Kelvarin
