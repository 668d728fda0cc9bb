#pragma once
// Behaviour: a component with game logic. Only the engine calls these hooks.
//
// Order within one frame (see Runtime::Frame):
//   input -> fixed steps (each: Start of pending behaviours, FixedUpdate, physics step, then
//   OnTriggerEnter/Stay/Exit) -> Start of pending behaviours -> Update -> animators (animation
//   events) -> LateUpdate -> tweens and timers -> render -> deferred destroys.
//
//   Start      once, before the first FixedUpdate or Update after the behaviour first became
//              enabled-and-active. A behaviour disabled before that point gets Start later,
//              when it is enabled again.
//   Update, LateUpdate   every frame while enabled-and-active and started, in the order the
//              behaviours became live.
//   FixedUpdate          every fixed step (0.02 s of game time), same order.
//   OnTrigger*           after each physics step, for the pairs the physics world reports.
//   OnApplicationPause   when the application is paused (true) or resumed (false); reaches every
//              enabled-and-active behaviour.
// Behaviours are called in registration order; one added during a pass joins the next pass.
#include "engine/core/Component.h"

#include <string_view>

namespace Engine {

class Collider;

// What an animation clip raised at one of its times.
struct AnimationEvent {
    std::string_view functionName;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string_view stringParameter;
};

class Behaviour : public Component {
public:
    [[nodiscard]] bool HasStarted() const { return started; }
    [[nodiscard]] Behaviour* AsBehaviour() final { return this; }

protected:
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // An event of a clip played by an Animator on this object.
    virtual void OnAnimationEvent(const AnimationEvent& /*event*/) {}

private:
    friend class Runtime;
    friend class BehaviourDispatch;
    void EngineOnLive() override;
    void EngineOnUnlive() override;

    bool started = false;
    bool startQueued = false;
    int listIndex = -1;
};

// Entry points for engine modules that raise behaviour hooks (physics triggers, animators).
class BehaviourDispatch final {
public:
    static void TriggerEnter(Behaviour& b, Collider& other) { b.OnTriggerEnter(other); }
    static void TriggerStay(Behaviour& b, Collider& other) { b.OnTriggerStay(other); }
    static void TriggerExit(Behaviour& b, Collider& other) { b.OnTriggerExit(other); }
    static void AnimationEventRaised(Behaviour& b, const AnimationEvent& e) { b.OnAnimationEvent(e); }
};

}  // namespace Engine
