#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace Engine {

Vector3 AnimationCurve::Sample(float timeSeconds) const {
    if (Keys.empty()) return Vector3{0.0f};
    if (timeSeconds <= Keys.front().Time) return Keys.front().Value;
    if (timeSeconds >= Keys.back().Time) return Keys.back().Value;
    // First key after the time; the one before it exists because of the checks above.
    const auto next = std::upper_bound(Keys.begin(), Keys.end(), timeSeconds,
                                       [](float t, const AnimationKey& k) { return t < k.Time; });
    const auto prev = next - 1;
    const float span = next->Time - prev->Time;
    const float t = span > 0.0f ? (timeSeconds - prev->Time) / span : 1.0f;
    return Math::LerpUnclamped(prev->Value, next->Value, t);
}

}  // namespace Engine
