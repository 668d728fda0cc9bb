#pragma once
// TweenCase: the handle of one tween. A small value, cheap to copy and keep in a field.
//
// It reads inactive once its tween finished, was killed, or stopped because its target or owner
// was destroyed, and every call on such a handle (or on a default-constructed one) does nothing.
// It stays safe after the tween's slot is reused (a generation count tells the tweens apart) and
// after the TweenManager itself is gone.
//
// The setters return the handle so a tween can be set up in one expression:
//     shootTweenCase = Tween::LocalPosition(barrel, {0, 0, -0.15f}, 0.1f)
//                          .SetEase(Ease::Type::QuadOut)
//                          .OnComplete([this] { ... });
// Set a tween up right after creating it; ease, curve, loops and time base may be changed while
// it runs, delay only before it starts moving.
#include "engine/core/Object.h"
#include "engine/time/Ease.h"
#include "engine/time/Time.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {

class EaseCurve;
class TweenManager;

// How a looping tween starts its next round: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

class TweenCase final {
public:
    TweenCase() = default;

    // Running, waiting for its delay, or paused.
    [[nodiscard]] bool IsActive() const;
    // Reached its end (or Complete() was called). A killed tween never reads completed. Known
    // until the tween's slot is taken by a later tween; after that it reads false.
    [[nodiscard]] bool IsCompleted() const;
    [[nodiscard]] bool IsPaused() const;

    // Stops the tween where it is, without its on-complete; with `complete`, as Complete().
    void Kill(bool complete = false);
    // Jumps to the end value and calls the on-complete (a delayed call is called now).
    void Complete();
    void Pause();
    void Resume();
    // Forgets the tween (the tween itself runs on); the handle reads inactive.
    void Reset() { *this = TweenCase(); }

    TweenCase& SetEase(Ease::Type ease);
    // Eases along a designer curve instead, sampled over progress 0..1 (copied).
    TweenCase& SetCurve(const EaseCurve& curve);
    TweenCase& SetCurve(std::shared_ptr<const EaseCurve> curve);
    // Seconds (of the tween's time base) before it starts moving. Its start value is read then.
    TweenCase& SetDelay(float seconds);
    TweenCase& SetTimeBase(TimeBase base);
    // Real time: keeps running while the time scale is 0 (pause pages, UI transitions).
    TweenCase& SetUnscaled(bool unscaled = true) { return SetTimeBase(unscaled ? TimeBase::Real : TimeBase::Game); }
    // Plays `loops` rounds (-1: endless, until killed or completed); the on-complete follows the
    // last round. A yoyo with an even count ends where it began.
    TweenCase& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenCase& OnComplete(std::function<void()> callback);
    // The tween stops silently (no on-complete) once `owner` is destroyed or handed out again by
    // a pool. Adds to the target's own lifetime check for transform tweens.
    TweenCase& SetOwner(const Object& owner);

    friend bool operator==(const TweenCase& a, const TweenCase& b) {
        return a.manager == b.manager && a.index == b.index && a.generation == b.generation;
    }

private:
    friend class TweenManager;
    TweenCase(TweenManager& owner, std::shared_ptr<detail::Anchor> life, std::uint32_t slotIndex,
              std::uint32_t slotGeneration)
        : manager(&owner), managerLife(std::move(life)), index(slotIndex), generation(slotGeneration) {}
    [[nodiscard]] TweenManager* Manager() const { return managerLife && managerLife->alive ? manager : nullptr; }

    TweenManager* manager = nullptr;
    std::shared_ptr<detail::Anchor> managerLife;  // reads dead once the manager is destroyed
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

}  // namespace Engine
