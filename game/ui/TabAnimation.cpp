#include "game/ui/TabAnimation.h"

#include "engine/core/Runtime.h"
#include "engine/time/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace Kelvarin {

TabAnimation::TabAnimation(Engine::RectTransform& rect, Engine::Vector2 resultPosition)
    : tweenObject(&rect), startValue(rect.AnchoredPosition()), resultValue(resultPosition) {}

TabAnimation::~TabAnimation() { tween.Kill(); }

void TabAnimation::Start(float legSeconds, Engine::Ease::Type ease, Engine::TimeBase base) {
    tween.Kill();
    Engine::RectTransform* rect = tweenObject.Get();
    if (rect == nullptr) return;
    easeType = ease;
    lastProgress = 0.0f;
    legs = 1;
    // One endless linear clock per leg; the ease is applied here so that every leg, whichever way it runs,
    // starts at its own start value and eases the same way.
    tween = rect->GetRuntime()
                .Tweens()
                .Float(
                    0.0f, 1.0f, legSeconds, [this](float progress) { Step(progress); }, rect)
                .SetLoops(-1, Engine::LoopType::Restart)
                .SetTimeBase(base);
}

void TabAnimation::Step(float progress) {
    Engine::RectTransform* rect = tweenObject.Get();
    if (rect == nullptr) return;
    if (progress < lastProgress) {
        // The clock wrapped: the previous leg reached its end, so the next one runs back.
        std::swap(startValue, resultValue);
        ++legs;
    }
    lastProgress = progress;
    const float eased = Engine::Ease::Evaluate(easeType, progress);
    rect->SetAnchoredPosition(startValue + (resultValue - startValue) * eased);
}

void TabAnimation::Kill() { tween.Kill(); }

void TabAnimation::Complete() {
    tween.Kill();
    if (Engine::RectTransform* rect = tweenObject.Get()) rect->SetAnchoredPosition(resultValue);
}

}  // namespace Kelvarin
