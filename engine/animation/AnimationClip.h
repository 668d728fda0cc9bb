#pragma once
// One clip of designer animation data: how long it runs, whether it loops, the events raised at
// its times and optional transform curves. The models are built of primitives and have no skins,
// so curves move their parts (a door sinks, a lid tilts) by setting local transform values.
#include "engine/math/Math.h"

#include <string>
#include <vector>

namespace Engine {

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale };

struct AnimationKey {
    float Time = 0.0f;  // seconds from the clip's start
    Vector3 Value{0.0f};
};

// Keys linearly interpolated; before the first key the first value holds, after the last the last.
struct AnimationCurve {
    std::string Path;  // '/' separated child path under the animator's object; "" is the object itself
    AnimatedProperty Property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> Keys;  // ascending times, at least one

    [[nodiscard]] Vector3 Sample(float timeSeconds) const;
};

struct AnimationClipEvent {
    float Time = 0.0f;  // seconds from the clip's start, 0..Length
    std::string FunctionName;
    int IntParameter = 0;
    float FloatParameter = 0.0f;
    std::string StringParameter;
};

struct AnimationClip {
    std::string Name;
    float Length = 1.0f;  // seconds, > 0
    bool Loop = false;
    std::vector<AnimationClipEvent> Events;  // by time; equal times keep their file order
    std::vector<AnimationCurve> Curves;
};

}  // namespace Engine
