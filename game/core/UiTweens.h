#pragma once
// Tweens of UI targets: anchored position, size delta, canvas-group alpha, image fill, graphic
// colour and alpha. Each reads its start value when it starts moving (after a delay), is owned
// by the component it moves (it stops silently once that is destroyed) and runs on the target's
// own runtime. Game time and a linear ease unless the caller changes them on the handle.
//
// Kept inline: every game module moves UI, and a header needs no library of its own to link.
#include "engine/core/Runtime.h"
#include "engine/math/Math.h"
#include "engine/time/TweenCase.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Kelvarin::UiTweens {

inline Engine::TweenCase AnchoredPosition(Engine::RectTransform& rect, Engine::Vector2 to, float durationSeconds) {
    Engine::RectTransform* target = &rect;
    return rect.GetRuntime().Tweens().Vector(
        [target] { return Engine::Vector3(target->AnchoredPosition(), 0.0f); }, Engine::Vector3(to, 0.0f),
        durationSeconds, [target](Engine::Vector3 v) { target->SetAnchoredPosition(Engine::Vector2(v)); }, &rect);
}

// Only the horizontal anchored position moves; the vertical one is left to others (a switch knob).
inline Engine::TweenCase AnchoredPositionX(Engine::RectTransform& rect, float toX, float durationSeconds) {
    Engine::RectTransform* target = &rect;
    return rect.GetRuntime().Tweens().Float(
        [target] { return target->AnchoredPosition().x; }, toX, durationSeconds,
        [target](float x) { target->SetAnchoredPosition({x, target->AnchoredPosition().y}); }, &rect);
}

inline Engine::TweenCase SizeDelta(Engine::RectTransform& rect, Engine::Vector2 to, float durationSeconds) {
    Engine::RectTransform* target = &rect;
    return rect.GetRuntime().Tweens().Vector(
        [target] { return Engine::Vector3(target->SizeDelta(), 0.0f); }, Engine::Vector3(to, 0.0f), durationSeconds,
        [target](Engine::Vector3 v) { target->SetSizeDelta(Engine::Vector2(v)); }, &rect);
}

inline Engine::TweenCase CanvasGroupAlpha(Engine::CanvasGroup& group, float to, float durationSeconds) {
    Engine::CanvasGroup* target = &group;
    return group.GetRuntime().Tweens().Float([target] { return target->alpha; }, to, durationSeconds,
                                             [target](float a) { target->alpha = a; }, &group);
}

inline Engine::TweenCase ImageFill(Engine::Image& image, float to, float durationSeconds) {
    Engine::Image* target = &image;
    return image.GetRuntime().Tweens().Float([target] { return target->fillAmount; }, to, durationSeconds,
                                             [target](float f) { target->fillAmount = f; }, &image);
}

inline Engine::TweenCase GraphicColor(Engine::Graphic& graphic, Engine::Color to, float durationSeconds) {
    Engine::Graphic* target = &graphic;
    return graphic.GetRuntime().Tweens().ColorTo([target] { return target->color; }, to, durationSeconds,
                                                 [target](const Engine::Color& c) { target->color = c; }, &graphic);
}

// The colour's alpha only; red, green and blue stay as they are while it moves.
inline Engine::TweenCase GraphicAlpha(Engine::Graphic& graphic, float to, float durationSeconds) {
    Engine::Graphic* target = &graphic;
    return graphic.GetRuntime().Tweens().Float([target] { return target->color.a; }, to, durationSeconds,
                                               [target](float a) { target->color.a = a; }, &graphic);
}

}  // namespace Kelvarin::UiTweens
