/*
 * Plays the show and hide animations of a popup: panel scale, panel opacity and background opacity
 * run side by side, each as its own tween. Both directions go through Play and differ just in
 * their numbers. The returned handles are the means to stop an animation; ShowPopup and
 * DismissPopup keep them in one member, so that a new animation replaces the one before.
 */
#include "game/ui/PopAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UiTweens.h"

#include <utility>

namespace Kelvarin {

namespace {

Engine::CanvasGroup& GroupOf(Engine::RectTransform& popup) {
    Engine::GameObject& object = popup.GetGameObject();
    if (Engine::CanvasGroup* group = object.GetComponent<Engine::CanvasGroup>()) return *group;
    return object.AddComponent<Engine::CanvasGroup>();
}

// Filled by position in the show and hide functions below, so a change to the field order must be
// made there too. The panel's opacity and the background share fadeSeconds.
struct Animation {
    float fromScale, toScale, scaleSeconds;
    float fromOpacity, toOpacity, fadeSeconds;
    float fromBackground, toBackground;
    float completionSeconds;
};

PopupAnimationHandles Play(Engine::Image& bg, Engine::RectTransform& popup, const Animation& a,
                           std::function<void()> completion) {
    Engine::Runtime& runtime = popup.GetRuntime();
    Engine::TweenManager& tweens = runtime.Tweens();
    PopupAnimationHandles handles;

    Engine::Transform& panel = popup.GetTransform();
    // Start values are written directly, whatever an interrupted animation left behind: a hide
    // begins at full scale and opacity even if the show was only half done.
    panel.SetLocalScale({a.fromScale, a.fromScale, 1.0f});
    handles.scale = tweens.Scale(panel, Engine::Vector3(a.toScale, a.toScale, 1.0f), a.scaleSeconds);

    Engine::CanvasGroup& group = GroupOf(popup);
    group.alpha = a.fromOpacity;
    handles.opacity = UiTweens::CanvasGroupAlpha(group, a.toOpacity, a.fadeSeconds);

    bg.color = Engine::Color::Black().WithAlpha(a.fromBackground);
    handles.background = UiTweens::GraphicAlpha(bg, a.toBackground, a.fadeSeconds);

    if (completion) {
        // The callback hangs on a timer of its own and not on the end of a tween, so
        // completionSeconds alone sets when it is due.
        handles.completion = runtime.Timers().After(a.completionSeconds, Engine::TimeBase::Game, std::move(completion), &popup);
    }
    return handles;
}

}  // namespace

void PopupAnimationHandles::Kill() {
    scale.Kill();
    opacity.Kill();
    background.Kill();
    // Cancelling the timer means the callback of a killed animation does not run. Without a
    // current runtime only the handle is cleared.
    if (completion.IsValid()) {
        if (Engine::Runtime* runtime = Engine::Runtime::TryCurrent()) runtime->Timers().Cancel(completion);
    }
    completion = {};
}

PopupAnimationHandles PopAnimation::DoShowPopupAnimation(Engine::Image& bg, Engine::RectTransform& popup,
                                                         std::function<void()> completion) {
    const Animation show{HiddenScale, 1.0f, ShowScaleSeconds, 0.0f, 1.0f, ShowFadeSeconds, 0.0f, 1.0f, ShowCompletionSeconds};
    return Play(bg, popup, show, std::move(completion));
}

PopupAnimationHandles PopAnimation::DoHidePopupAnimation(Engine::Image& bg, Engine::RectTransform& popup,
                                                         std::function<void()> completion) {
    const Animation hide{1.0f,           HiddenScale, HideScaleSeconds,           1.0f, 0.0f, HideFadeSeconds,
                         HideBackgroundStartOpacity, 0.0f, HideCompletionSeconds};
    return Play(bg, popup, hide, std::move(completion));
}

bool PopAnimation::HasParts() const {
    if (Bg && PopupContainer) return true;
    Engine::Log::ErrorF("[Pop Animation]: {} has no background or no panel", GetGameObject().Name());
    return false;
}

void PopAnimation::ShowPopup() {
    // This also stops a dismissal in progress, whose closePopFinish is then dropped.
    running.Kill();
    if (!HasParts()) return;
    running = DoShowPopupAnimation(*Bg.Get(), *PopupContainer.Get(), {});
}

void PopAnimation::DismissPopup(std::function<void()> closePopFinish) {
    running.Kill();
    // With nothing to animate the callback runs at once, so a caller waiting for the close still
    // goes on.
    if (!HasParts()) {
        if (closePopFinish) closePopFinish();
        return;
    }
    running = DoHidePopupAnimation(*Bg.Get(), *PopupContainer.Get(), [done = std::move(closePopFinish)] {
        if (done) done();
    });
}

}  // namespace Kelvarin
