/*
 * Evaluates a curve through timed keys, either with straight lines or with cubic Hermite pieces.
 * The constructor sorts the keys, which Evaluate's search relies on; Smooth builds on it and then
 * replaces the tangents with slopes taken from neighbouring keys.
 */
#include "engine/time/EaseCurve.h"

#include <algorithm>

namespace Engine {

EaseCurve::EaseCurve(std::vector<CurveKey> curveKeys, Interpolation interpolation)
    : keys(std::move(curveKeys)), mode(interpolation) {
    // A stable sort keeps keys of equal time in the order given, so two such keys form a step from
    // the first value to the second.
    std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

EaseCurve EaseCurve::Smooth(std::vector<CurveKey> points) {
    EaseCurve curve(std::move(points), Interpolation::Hermite);
    auto& k = curve.keys;
    for (size_t i = 0; i < k.size(); ++i) {
        float slope = 0.0f;
        // The end keys stay flat. For points (0, 0), (1, 2) and (4, 3) the middle slope is (3 - 0)
        // / (4 - 0) = 0.75.
        if (i > 0 && i + 1 < k.size()) {
            const float dt = k[i + 1].time - k[i - 1].time;
            slope = dt > 0.0f ? (k[i + 1].value - k[i - 1].value) / dt : 0.0f;
        }
        k[i].inTangent = slope;
        k[i].outTangent = slope;
    }
    return curve;
}

EaseCurve EaseCurve::Linear01() {
    return EaseCurve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}}, Interpolation::Linear);
}

float EaseCurve::Evaluate(float time) const {
    // A curve without keys passes time through unchanged.
    if (keys.empty()) return time;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key after `time`; keys are few, but designer curves can have dozens, so bisect.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const CurveKey& key) { return t < key.time; });
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float s = (time - a.time) / span;
    if (mode == Interpolation::Linear) return a.value + (b.value - a.value) * s;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so they are multiplied by span to suit s, which runs
    // from 0 to 1.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace Engine
