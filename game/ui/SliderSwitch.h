#pragma once
// The on/off switch of the settings panel: a knob that slides between x = 0 (off) and x = 40
// (on) and a filled track image showing the "on" part (fill 0 or 1), both over 0.2 s. Once
// before its first frame the switch binds its button; a click animates to the other state, flips
// it and hands the new state to `clickSlideSwitch`.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/time/TweenCase.h"

#include <functional>

namespace Engine {
class Button;
class Image;
class RectTransform;
}  // namespace Engine

namespace Kelvarin {

class SliderSwitch final : public Engine::Behaviour {
public:
    static constexpr float AnimationSeconds = 0.2f;
    static constexpr float OnKnobX = 40.0f;
    static constexpr float OffKnobX = 0.0f;

    // Receives the new state after a click; may be empty.
    std::function<void(bool)> clickSlideSwitch;

    // The knob, the track image (a filled image) and the button covering the switch.
    void Configure(Engine::RectTransform& knob, Engine::Image& track, Engine::Button& button);

    [[nodiscard]] bool CurrentStatus() const { return currentStatus; }
    // Sets the state and animates to it (no callback).
    void InitSlideSwitch(bool status);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnClick();
    void AnimateTo(bool status);

    Engine::Ref<Engine::RectTransform> knobTransform;
    Engine::Ref<Engine::Image> slideClose;
    Engine::Ref<Engine::Button> click;
    bool currentStatus = false;
    Engine::Subscription clickSubscription;
    Engine::TweenCase fillTween;
    Engine::TweenCase knobTween;
};

}  // namespace Kelvarin
