#pragma once
// A component that wants the events of clips played by an Animator on its own object. The
// animator calls every component of the object that implements this (enabled or not, as long as
// it is not being destroyed), in component order. A Behaviour that does not implement it still
// gets its OnAnimationEvent hook.
//
// The event's texts belong to the clip and are valid during the call only. A receiver may call
// Play, SetTrigger and the like on the animator, disable it, or deactivate or destroy the object:
// the animator stops delivering what is left of that update when its object goes away or stops
// being active, and skips the rest of a layer's events once Play/CrossFade moved that layer on.
#include "engine/core/Behaviour.h"

namespace Engine {

class IAnimationEventReceiver {
public:
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;

protected:
    ~IAnimationEventReceiver() = default;
};

}  // namespace Engine
