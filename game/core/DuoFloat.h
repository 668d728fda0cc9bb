#pragma once
// DuoFloat: a float range from designer data ({"firstValue":0.5,"secondValue":2}), such as a
// bullet speed range. The ends may come in either order.
#include <nlohmann/json_fwd.hpp>

namespace Engine {
class Random;
}

namespace Kelvarin {

struct DuoFloat {
    float firstValue = 0.0f;
    float secondValue = 0.0f;

    // Uniform in [first, second] (from the current runtime's random).
    [[nodiscard]] float Random() const;
    [[nodiscard]] float Random(Engine::Random& random) const;
    // first + clamp01(t) * (second - first).
    [[nodiscard]] float Lerp(float t) const;

    friend bool operator==(const DuoFloat&, const DuoFloat&) = default;
};

// Both keys are required (numbers); see DuoInt.h for how errors surface.
void to_json(nlohmann::json& j, const DuoFloat& value);
void from_json(const nlohmann::json& j, DuoFloat& value);

}  // namespace Kelvarin
