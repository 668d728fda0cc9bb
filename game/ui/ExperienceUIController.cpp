/*
 * Animates an experience bar and sends a cloud of stars to its badge. Two levels are kept apart:
 * the one the badge shows and the one already reached, which the level event raises ahead of the
 * animation. SetBarFill compares them to choose between one direct leg and a run through the full
 * bar. Configure must come before the other calls, since it supplies the widgets and registers the
 * star cloud that PlayGainAnimation spawns.
 */
#include "game/ui/ExperienceUIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/FloatingCloud.h"
#include "game/core/UiTweens.h"
#include "game/persistence/ExperienceController.h"

#include <algorithm>
#include <string>

namespace Kelvarin {

void ExperienceUIController::Configure(Engine::Image& fill, Engine::Text* level, Engine::RectTransform& badge,
                                       Engine::Transform& layer) {
    fillImage = &fill;
    levelText = level;
    badgeRect = &badge;
    starsLayer = &layer;
    FloatingCloud::CloudSettings stars;
    stars.radius = 120.0f;
    stars.color = Engine::Color::FromHex("#8FE3FF");
    stars.elementSize = 44.0f;
    FloatingCloud::Register(StarsCloud, stars);
    // The level rises as the points arrive, before the stars land: remember where the bar is heading.
    levelIncreased = ExperienceController::OnLevelIncreased.Subscribe(
        [this] { reachedLevel = std::max(reachedLevel, ExperienceController::CurrentExperienceLevel()); });
}

// The event handler and the tween's completion both capture `this`, so both are dropped here.
void ExperienceUIController::OnDestroy() {
    levelIncreased = {};
    fillTween.Kill();
}

void ExperienceUIController::ShowLevel(int level) {
    shownLevel = level;
    if (Engine::Text* text = levelText.Get()) text->text = std::to_string(level);
}

void ExperienceUIController::ShowAtOnce(int level, float fraction) {
    // A running tween would go on writing over the fill set below.
    fillTween.Kill();
    // Set directly, not by maximum, so the level may also go down and the next SetBarFill sees no
    // pending rise.
    reachedLevel = level;
    ShowLevel(level);
    targetFill = std::clamp(fraction, 0.0f, 1.0f);
    if (Engine::Image* fill = fillImage.Get()) fill->fillAmount = targetFill;
}

float ExperienceUIController::DisplayedFill() const {
    const Engine::Image* fill = fillImage.Get();
    return fill != nullptr ? fill->fillAmount : 0.0f;
}

// With badge 3, reached level 5 and fraction 0.2, the bar fills to 1, the badge jumps from 3 to 5,
// and the bar runs from 0 to 0.2. There is a single pass through the full bar however many levels
// were gained.
void ExperienceUIController::SetBarFill(float fraction) {
    targetFill = std::clamp(fraction, 0.0f, 1.0f);
    Engine::Image* fill = fillImage.Get();
    // Without a bar there is no tween to wait for, so the badge takes the new level at once.
    if (fill == nullptr) {
        ShowLevel(reachedLevel);
        return;
    }
    fillTween.Kill();
    if (reachedLevel > shownLevel) {
        fillTween = UiTweens::ImageFill(*fill, 1.0f, FillSeconds).SetEase(Engine::Ease::Type::QuadOut).SetUnscaled().OnComplete([this] {
            ShowLevel(reachedLevel);
            Engine::Image* image = fillImage.Get();
            if (image == nullptr) return;
            image->fillAmount = 0.0f;
            // Stored in fillTween again so that a later Kill reaches the second leg too. The
            // target is read from the member when this leg starts.
            fillTween = UiTweens::ImageFill(*image, targetFill, FillSeconds).SetEase(Engine::Ease::Type::QuadOut).SetUnscaled();
        });
        return;
    }
    fillTween = UiTweens::ImageFill(*fill, targetFill, FillSeconds).SetEase(Engine::Ease::Type::QuadOut).SetUnscaled();
}

Engine::Vector2 ExperienceUIController::ScreenPlaceOf(Engine::Vector3 world) const {
    Engine::UiSystem& ui = Engine::UiSystem::Of(GetRuntime());
    const Engine::Vector2 screen = ui.ScreenSize();
    if (const Engine::Camera* camera = Engine::Camera::Main()) {
        const Engine::Vector3 seen = camera->WorldToScreenPoint(world);
        // The camera's viewport and the UI's screen are the same window; scale in case they differ.
        const Engine::Vector2 viewport = camera->ViewportSize();
        // A point behind the camera has no useful screen place, and the viewport sizes are
        // divisors below. With a 540 wide viewport and a 1080 wide screen, x = 270 becomes 540.
        if (seen.z > 0.0f && viewport.x > 0.0f && viewport.y > 0.0f) {
            const Engine::Vector2 pixels(seen.x * screen.x / viewport.x, seen.y * screen.y / viewport.y);
            return ui.ScreenToUiWorld(pixels);
        }
    }
    return screen * 0.5f;
}

void ExperienceUIController::PlayGainAnimation(Engine::Vector3 worldFrom, std::function<void()> onComplete) {
    ++gainAnimations;
    Engine::RectTransform* badge = badgeRect.Get();
    Engine::Transform* layer = starsLayer.Get();
    // No stars can fly without a badge or layer, but the callback still runs, before this method
    // returns, so a caller waiting on it carries on.
    if (badge == nullptr || layer == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    (void)FloatingCloud::Spawn(StarsCloud, *layer, ScreenPlaceOf(worldFrom), *badge, GainStars, {}, std::move(onComplete));
}

}  // namespace Kelvarin
