/*
 * Draws from or interpolates a float range, and converts it to and from JSON under the same two
 * keys.
 */
#include "game/core/DuoFloat.h"

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

#include <nlohmann/json.hpp>

namespace Kelvarin {

float DuoFloat::Random() const { return Random(Engine::Runtime::Current().Rng()); }

float DuoFloat::Random(Engine::Random& random) const { return random.Range(firstValue, secondValue); }

float DuoFloat::Lerp(float t) const {
    // A t outside 0 to 1 stops at an end: for the range 0.5 to 2, t = 1.5 counts as 1 and gives 2.
    const float clamped = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return firstValue + clamped * (secondValue - firstValue);
}

void to_json(nlohmann::json& j, const DuoFloat& value) {
    j = nlohmann::json{{"firstValue", value.firstValue}, {"secondValue", value.secondValue}};
}

void from_json(const nlohmann::json& j, DuoFloat& value) {
    j.at("firstValue").get_to(value.firstValue);
    j.at("secondValue").get_to(value.secondValue);
}

}  // namespace Kelvarin
