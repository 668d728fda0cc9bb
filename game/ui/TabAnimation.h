#pragma once
// The endless back-and-forth of a main-menu tab that has something to offer: the rectangle's anchored
// position moves from `startValue` to `resultValue` along the ease, then the two are exchanged and it moves
// back, leg after leg, until stopped.
//
// The tween writes into this object, so it lives at a fixed address (hold it by unique_ptr) and kills its
// tween when destroyed. The tween also stops once the rectangle's object is destroyed.
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/time/Ease.h"
#include "engine/time/Time.h"
#include "engine/time/TweenCase.h"

namespace Engine {
class RectTransform;
}

namespace Kelvarin {

class TabAnimation final {
public:
    // `startValue` is the rectangle's anchored position now.
    TabAnimation(Engine::RectTransform& rect, Engine::Vector2 resultPosition);
    ~TabAnimation();
    TabAnimation(const TabAnimation&) = delete;
    TabAnimation& operator=(const TabAnimation&) = delete;

    // Starts (or restarts) the bobbing from the current leg's start, `legSeconds` per leg.
    void Start(float legSeconds, Engine::Ease::Type ease, Engine::TimeBase base);
    // Stops where it is.
    void Kill();
    // Stops and places the rectangle at `resultValue`.
    void Complete();

    [[nodiscard]] bool IsActive() const { return tween.IsActive(); }
    [[nodiscard]] Engine::Vector2 StartValue() const { return startValue; }
    [[nodiscard]] Engine::Vector2 ResultValue() const { return resultValue; }
    // Legs begun since Start (the first leg counts).
    [[nodiscard]] int Legs() const { return legs; }

private:
    void Step(float progress);

    Engine::Ref<Engine::RectTransform> tweenObject;
    Engine::Vector2 startValue{0.0f};
    Engine::Vector2 resultValue{0.0f};
    Engine::Ease::Type easeType = Engine::Ease::Type::Linear;
    float lastProgress = 0.0f;
    int legs = 0;
    Engine::TweenCase tween;
};

}  // namespace Kelvarin
