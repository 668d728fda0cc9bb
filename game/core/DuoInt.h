#pragma once
// DuoInt: an integer range from designer data ({"firstValue":1,"secondValue":3}), such as a
// damage range or a bullet count. The ends may come in either order.
#include <nlohmann/json_fwd.hpp>

namespace Engine {
class Random;
}

namespace Kelvarin {

struct DuoInt {
    int firstValue = 0;
    int secondValue = 0;

    // Uniform in [first, second], both ends included (from the current runtime's random).
    [[nodiscard]] int Random() const;
    [[nodiscard]] int Random(Engine::Random& random) const;
    // first + clamp01(t) * (second - first), rounded to nearest with halves to even, and kept
    // within the range.
    [[nodiscard]] int Lerp(float t) const;

    friend bool operator==(const DuoInt&, const DuoInt&) = default;
};

// Both keys are required: a missing key or a value that is not a number throws nlohmann::json's
// exception (out_of_range / type_error), which the content loader reports with file and path.
// A fractional number is truncated, as JSON readers of designer data do.
void to_json(nlohmann::json& j, const DuoInt& value);
void from_json(const nlohmann::json& j, DuoInt& value);

}  // namespace Kelvarin
