#pragma once
// Base of the level previews on the progression strip: one per level of the world, told whether the level is
// done, the current one or still locked. Variants decide how each state looks.
#include "engine/core/Behaviour.h"

namespace Kelvarin {

enum class LevelPreviewState { None, Locked, Active, Completed };

class LevelPreviewBaseBehaviour : public Engine::Behaviour {
public:
    // --- slots, in order
    virtual void Initialise() {}
    // `isCurrent`: the level the player plays next.
    virtual void Activate(bool isCurrent);
    virtual void Lock();
    virtual void Complete();

    [[nodiscard]] LevelPreviewState State() const { return state; }

protected:
    LevelPreviewState state = LevelPreviewState::None;
};

}  // namespace Kelvarin
