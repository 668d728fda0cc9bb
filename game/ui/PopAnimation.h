#pragma once
// The grow-and-fade animation of pop-up panels over a dimming background.
//
//   show  panel scale (0.5, 0.5, 1) -> 1 over 0.3 s; panel opacity 0 -> 1 over 0.2 s;
//         background black, opacity 0 -> 1 over 0.2 s; completion 0.3 s after the start
//   hide  panel scale 1 -> (0.5, 0.5, 1) over 0.25 s; panel opacity 1 -> 0 over 0.15 s;
//         background black, opacity 0.7 -> 0 over 0.15 s; completion 0.25 s after the start
// All in game time, linear, without delay. The panel's opacity is the canvas group on its object
// (added when missing). The completion is a game-time timer owned by the panel.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/time/TimerService.h"
#include "engine/time/TweenCase.h"

#include <functional>

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace Kelvarin {

// The tweens and the completion timer of one pop-up animation, so a caller can stop it.
struct PopupAnimationHandles {
    Engine::TweenCase scale;
    Engine::TweenCase opacity;
    Engine::TweenCase background;
    Engine::TimerHandle completion;
    // Stops the tweens where they are and drops the completion.
    void Kill();
};

class PopAnimation final : public Engine::Behaviour {
public:
    static constexpr float HiddenScale = 0.5f;
    static constexpr float ShowScaleSeconds = 0.3f;
    static constexpr float ShowFadeSeconds = 0.2f;
    static constexpr float ShowCompletionSeconds = 0.3f;
    static constexpr float HideScaleSeconds = 0.25f;
    static constexpr float HideFadeSeconds = 0.15f;
    static constexpr float HideCompletionSeconds = 0.25f;
    // The background starts its fade-out from this opacity, below the 1 the show ends at.
    static constexpr float HideBackgroundStartOpacity = 0.7f;

    Engine::Ref<Engine::Image> Bg;
    Engine::Ref<Engine::RectTransform> PopupContainer;

    // Plays the show animation on Bg and PopupContainer (no completion).
    void ShowPopup();
    // Plays the hide animation, then calls `closePopFinish` when given.
    void DismissPopup(std::function<void()> closePopFinish = {});

    // The animations on any background and panel; `completion` may be empty.
    static PopupAnimationHandles DoShowPopupAnimation(Engine::Image& bg, Engine::RectTransform& popup,
                                                      std::function<void()> completion);
    static PopupAnimationHandles DoHidePopupAnimation(Engine::Image& bg, Engine::RectTransform& popup,
                                                      std::function<void()> completion);

protected:
    void OnDestroy() override { running.Kill(); }

private:
    [[nodiscard]] bool HasParts() const;

    PopupAnimationHandles running;  // the animation started last: replaced by the next one
};

}  // namespace Kelvarin
