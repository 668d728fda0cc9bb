#pragma once
// The main menu's experience bar: the player's experience level in a badge and a fill showing the
// progress towards the next level. The experience controller drives it: PlayGainAnimation when a
// completed level's points arrive (a cloud of stars from the character's place on screen into the
// badge), then SetBarFill with the new progress. When the level rose meanwhile, the fill first runs
// to the end, the badge shows the new level, and the fill starts again from empty.
//
// The fill moves in FillSeconds per leg, quad out, in unscaled time. It lives on the bar's object
// in the menu layout; the menu configures it when it is built.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/time/TweenCase.h"

#include <functional>

namespace Engine {
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Kelvarin {

class ExperienceUIController final : public Engine::Behaviour {
public:
    static constexpr float FillSeconds = 0.5f;
    static constexpr int GainStars = 6;
    // The cloud the stars fly in (registered when the bar is configured).
    static constexpr const char* StarsCloud = "Experience";

    // `fill`: a filled image; `level`: the badge's number (may be null); `badge`: where the stars
    // land; `layer`: the UI object the stars fly over (the menu page). All below the same canvas
    // and borrowed for the bar's life.
    void Configure(Engine::Image& fill, Engine::Text* level, Engine::RectTransform& badge, Engine::Transform& layer);

    // Level and fill as they stand, without animation (the menu's first build).
    void ShowAtOnce(int level, float fraction);
    // Stars from `worldFrom` (a world position, seen through the main camera; the middle of the
    // screen when there is none or it is behind the camera) into the badge; `onComplete` after
    // the last star lands.
    void PlayGainAnimation(Engine::Vector3 worldFrom, std::function<void()> onComplete);
    // Moves the fill to `fraction` (0..1), through a full bar and the new level when the level rose.
    void SetBarFill(float fraction);

    [[nodiscard]] float DisplayedFill() const;
    [[nodiscard]] float TargetFill() const { return targetFill; }
    [[nodiscard]] int DisplayedLevel() const { return shownLevel; }
    // Gain animations played so far (each one, stars or not).
    [[nodiscard]] int GainAnimationsPlayed() const { return gainAnimations; }

protected:
    void OnDestroy() override;

private:
    void ShowLevel(int level);
    [[nodiscard]] Engine::Vector2 ScreenPlaceOf(Engine::Vector3 world) const;

    Engine::Ref<Engine::Image> fillImage;
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::RectTransform> badgeRect;
    Engine::Ref<Engine::Transform> starsLayer;
    Engine::TweenCase fillTween;
    Engine::Subscription levelIncreased;
    int shownLevel = 1;
    int reachedLevel = 1;  // the experience level the bar is heading for
    float targetFill = 0.0f;
    int gainAnimations = 0;
};

}  // namespace Kelvarin
