#pragma once
// A guide shown to the player towards a point of the room (the first-level tutorial's line on the
// floor). The navigation-arrow controller updates the live ones after every frame and drops
// those marked as reached.
#include "engine/math/Math.h"

namespace Kelvarin::LevelSystem {

class BaseNavigationArrowCase {
public:
    virtual ~BaseNavigationArrowCase() = default;

    // Follows its parent and target; called by the controller after every frame.
    virtual void UpdateArrow() = 0;
    // Fades the guide out and hands its object back (once).
    virtual void DisableArrow() = 0;

    [[nodiscard]] bool IsTargetReached() const { return isTargetReached; }
    [[nodiscard]] bool IsShowing() const { return isShowing; }
    [[nodiscard]] bool IsVisible() const { return isVisible; }
    [[nodiscard]] Engine::Vector3 TargetPosition() const { return targetPosition; }

protected:
    Engine::Vector3 targetPosition{0.0f};
    bool isTargetReached = false;
    bool isShowing = false;
    bool isVisible = false;
};

}  // namespace Kelvarin::LevelSystem
