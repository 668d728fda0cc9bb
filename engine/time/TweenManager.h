#pragma once
// Runs every tween of one runtime. The runtime advances it once per frame, after LateUpdate and
// before the timers; tests advance it by hand. Game code usually reaches it through the Tween
// entry points (engine/time/Tween.h), which use the current runtime's manager.
//
// A tween moves one value from a start to an end over `durationSeconds` along an ease, in game
// time (stops while the time scale is 0) unless set to real time. Start values of transform and
// reference tweens, and of tweens given a getter, are read when the tween starts moving (after its
// delay), so tweens queued one after another pick up where the previous one left off.
//
// Contracts:
// - A tween created during Advance (in a setter or an on-complete) first moves on the next Advance.
// - Transform tweens stop silently once the transform's object is destroyed or handed out again by
//   a pool. Tweens of a raw value (`To(float&, ...)`) or a setter must be given an `owner` whose
//   lifetime the value or the setter's captures share, unless they outlive the tween anyway.
// - The on-complete runs once, after the last value was applied; Kill() skips it.
// - Advance allocates nothing while no tween is created; tweens live in a pool of slots.
#include "engine/math/Math.h"
#include "engine/time/Ease.h"
#include "engine/time/Time.h"
#include "engine/time/TweenCase.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Object;
class Transform;

class TweenManager final {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // --- values the caller owns (see the owner contract above)
    TweenCase To(float& value, float to, float durationSeconds, const Object* owner = nullptr);
    TweenCase To(Vector3& value, Vector3 to, float durationSeconds, const Object* owner = nullptr);
    TweenCase To(Color& value, Color to, float durationSeconds, const Object* owner = nullptr);

    // --- values behind a setter (UI alpha and fills, material colours, rig weights, camera noise)
    // From a fixed start value.
    TweenCase Float(float from, float to, float durationSeconds, std::function<void(float)> setter,
                    const Object* owner = nullptr);
    // From the value `getter` reads when the tween starts moving (a canvas group's current alpha).
    TweenCase Float(std::function<float()> getter, float to, float durationSeconds, std::function<void(float)> setter,
                    const Object* owner = nullptr);
    TweenCase Vector(Vector3 from, Vector3 to, float durationSeconds, std::function<void(Vector3)> setter,
                     const Object* owner = nullptr);
    TweenCase Vector(std::function<Vector3()> getter, Vector3 to, float durationSeconds,
                     std::function<void(Vector3)> setter, const Object* owner = nullptr);
    TweenCase ColorTo(Color from, Color to, float durationSeconds, std::function<void(const Color&)> setter,
                      const Object* owner = nullptr);
    TweenCase ColorTo(std::function<Color()> getter, Color to, float durationSeconds,
                      std::function<void(const Color&)> setter, const Object* owner = nullptr);

    // --- transforms (start values read when the tween starts moving)
    TweenCase Position(Transform& transform, Vector3 to, float durationSeconds);
    TweenCase LocalPosition(Transform& transform, Vector3 to, float durationSeconds);
    // Local scale.
    TweenCase Scale(Transform& transform, Vector3 to, float durationSeconds);
    TweenCase Scale(Transform& transform, float uniformTo, float durationSeconds) {
        return Scale(transform, Vector3(uniformTo), durationSeconds);
    }
    // World / local rotation, the shortest way round (spherical blend).
    TweenCase Rotation(Transform& transform, Quaternion to, float durationSeconds);
    TweenCase LocalRotation(Transform& transform, Quaternion to, float durationSeconds);

    // --- calls
    // Calls `call` once `delaySeconds` have passed (0: on the next Advance, even at time scale 0).
    // The call is the tween's on-complete: Complete() calls it now, Kill() drops it.
    TweenCase DelayedCall(float delaySeconds, std::function<void()> call, TimeBase base = TimeBase::Game,
                          const Object* owner = nullptr);
    // Asks `isDone` once per Advance (after the delay) and completes on the first true answer; an
    // endless tween for waiting on an asynchronous job (a navigation mesh rebuild).
    TweenCase WaitUntil(std::function<bool()> isDone, TimeBase base = TimeBase::Game, const Object* owner = nullptr);

    void Advance(TimeStep step);
    // Kills every tween (no on-complete). Inside Advance the slots are freed when the pass ends.
    void Clear();
    // Tweens running, waiting or paused.
    [[nodiscard]] size_t ActiveCount() const;
    // Makes room for `count` tweens at once (benchmarks, levels that start many tweens).
    void Reserve(size_t count);

private:
    friend class TweenCase;
    enum class Kind : std::uint8_t {
        FloatRef,
        Vector3Ref,
        ColorRef,
        Setter,
        Position,
        LocalPosition,
        LocalScale,
        Rotation,
        LocalRotation,
        Call,
        Until,
    };
    enum class State : std::uint8_t { Free, Running, Completed, Killed };
    struct Slot;

    void AddChunk();
    [[nodiscard]] Slot& SlotAt(std::uint32_t index) const;
    [[nodiscard]] Slot* Lookup(std::uint32_t index, std::uint32_t generation) const;
    TweenCase Create(Kind kind, float durationSeconds, const Object* owner);
    TweenCase CreateSetter(Vector4 from, Vector4 to, float durationSeconds, std::function<Vector4()> getter,
                           std::function<void(const Vector4&)> setter, const Object* owner);
    TweenCase CreateTransform(Kind kind, Transform& transform, Vector4 to, float durationSeconds);
    void Step(Slot& slot, TimeStep step);
    void CaptureStart(Slot& slot);
    void Apply(Slot& slot, float eased);
    void Finish(Slot& slot);
    void CompleteNow(Slot& slot);
    void Release(std::uint32_t index);
    [[nodiscard]] static bool TargetsAlive(const Slot& slot);
    [[nodiscard]] static float FinalProgress(const Slot& slot);

    std::vector<std::unique_ptr<Slot[]>> chunks;  // fixed-size blocks: slot addresses never move
    std::uint32_t slotCount = 0;
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> running;  // slots taking part in Advance, in creation order
    std::vector<std::uint32_t> started;  // created during Advance; join `running` after it
    std::shared_ptr<detail::Anchor> life;
    bool advancing = false;
};

}  // namespace Engine
