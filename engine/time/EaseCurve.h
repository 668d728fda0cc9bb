#pragma once
// A designer animation curve used in place of an ease: keyframes (time, value) interpolated
// linearly or by cubic Hermite segments with per-key tangents. Designer curves usually run from
// (0, 0) to (1, 1), but any shape is allowed (a throw's height curve rises and falls back to 0).
#include <vector>

namespace Engine {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per unit of time) arriving at and leaving the key; used by Hermite curves.
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class EaseCurve final {
public:
    enum class Interpolation { Linear, Hermite };

    EaseCurve() = default;
    // Keys are sorted by time here. Hermite curves use the keys' own tangents.
    explicit EaseCurve(std::vector<CurveKey> keys, Interpolation mode = Interpolation::Hermite);

    // A Hermite curve through the points with smooth (Catmull-Rom style) tangents, flat at the
    // ends: for designer curves given as points only.
    [[nodiscard]] static EaseCurve Smooth(std::vector<CurveKey> points);
    [[nodiscard]] static EaseCurve Linear01();  // (0,0) to (1,1), linear

    // Value at `time`. Before the first key: the first value; after the last: the last value.
    // An empty curve gives `time` itself (a linear ease), so a missing curve still moves.
    [[nodiscard]] float Evaluate(float time) const;

    [[nodiscard]] const std::vector<CurveKey>& Keys() const { return keys; }
    [[nodiscard]] Interpolation Mode() const { return mode; }
    [[nodiscard]] bool IsEmpty() const { return keys.empty(); }

private:
    std::vector<CurveKey> keys;
    Interpolation mode = Interpolation::Hermite;
};

}  // namespace Engine
