/*
 * Keeps an on/off state and moves a knob and a track fill to match it. Configure has to run before
 * Start, which subscribes to the button it was given; clicks and InitSlideSwitch both animate
 * through AnimateTo.
 */
#include "game/ui/SliderSwitch.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UiTweens.h"

namespace Kelvarin {

void SliderSwitch::Configure(Engine::RectTransform& knob, Engine::Image& track, Engine::Button& button) {
    knobTransform = &knob;
    slideClose = &track;
    click = &button;
}

void SliderSwitch::Start() {
    if (Engine::Button* button = click.Get()) clickSubscription = button->onClick.Subscribe([this] { OnClick(); });
}

void SliderSwitch::OnDestroy() {
    clickSubscription.Reset();
    fillTween.Kill();
    knobTween.Kill();
}

void SliderSwitch::InitSlideSwitch(bool status) {
    currentStatus = status;
    AnimateTo(status);
}

void SliderSwitch::AnimateTo(bool status) {
    // A click during a slide would otherwise leave two tweens writing the same knob and fill.
    fillTween.Kill();
    knobTween.Kill();
    if (Engine::Image* track = slideClose.Get()) fillTween = UiTweens::ImageFill(*track, status ? 1.0f : 0.0f, AnimationSeconds);
    if (Engine::RectTransform* knob = knobTransform.Get()) {
        knobTween = UiTweens::AnchoredPositionX(*knob, status ? OnKnobX : OffKnobX, AnimationSeconds);
    }
}

void SliderSwitch::OnClick() {
    AnimateTo(!currentStatus);
    // Flipped before the callback, so CurrentStatus() already agrees with the value passed.
    currentStatus = !currentStatus;
    if (clickSlideSwitch) clickSlideSwitch(currentStatus);
}

}  // namespace Kelvarin
