#include "game/core/DuoInt.h"

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace Kelvarin {

int DuoInt::Random() const { return Random(Engine::Runtime::Current().Rng()); }

int DuoInt::Random(Engine::Random& random) const {
    const int lo = std::min(firstValue, secondValue);
    const int hi = std::max(firstValue, secondValue);
    // Engine ranges exclude the upper bound; shift down by one at INT_MAX so hi + 1 cannot overflow.
    if (hi == INT_MAX) return lo == INT_MAX ? INT_MAX : random.Range(lo - 1, hi) + 1;
    return random.Range(lo, hi + 1);
}

int DuoInt::Lerp(float t) const {
    const double clamped = t < 0.0f ? 0.0 : (t > 1.0f ? 1.0 : static_cast<double>(t));
    const double value = firstValue + clamped * (static_cast<double>(secondValue) - firstValue);
    // nearbyint follows the default rounding mode: to nearest, halves to even (2.5 -> 2, 1.5 -> 2).
    const double rounded = std::nearbyint(value);
    const double lo = std::min(firstValue, secondValue);
    const double hi = std::max(firstValue, secondValue);
    return static_cast<int>(std::clamp(rounded, lo, hi));
}

void to_json(nlohmann::json& j, const DuoInt& value) {
    j = nlohmann::json{{"firstValue", value.firstValue}, {"secondValue", value.secondValue}};
}

void from_json(const nlohmann::json& j, DuoInt& value) {
    j.at("firstValue").get_to(value.firstValue);
    j.at("secondValue").get_to(value.secondValue);
}

}  // namespace Kelvarin
