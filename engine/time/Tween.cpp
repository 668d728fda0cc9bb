/*
 * Passes each call to the TweenManager of the runtime that is current at that moment and keeps no
 * state of its own. Callables arrive by value and are moved onward, so captured state is not
 * copied again on the way. The returned handle is bound to the manager that created the tween, so
 * later calls on it still go there if another runtime becomes current.
 */
#include "engine/time/Tween.h"

#include "engine/core/Runtime.h"

namespace Engine {
namespace {
TweenManager& Tweens() { return Runtime::Current().Tweens(); }
}  // namespace

// The reference is written on later frames, so the variable must outlive the tween, or the owner
// must die no later than the variable does.
TweenCase Tween::To(float& value, float to, float durationSeconds, const Object* owner) {
    return Tweens().To(value, to, durationSeconds, owner);
}
TweenCase Tween::To(Vector3& value, Vector3 to, float durationSeconds, const Object* owner) {
    return Tweens().To(value, to, durationSeconds, owner);
}
TweenCase Tween::To(Color& value, Color to, float durationSeconds, const Object* owner) {
    return Tweens().To(value, to, durationSeconds, owner);
}

TweenCase Tween::Float(float from, float to, float durationSeconds, std::function<void(float)> setter,
                       const Object* owner) {
    return Tweens().Float(from, to, durationSeconds, std::move(setter), owner);
}
// The getter is not called here. It runs once, when the tween starts moving, so a delayed tween
// picks up the value of that later moment.
TweenCase Tween::Float(std::function<float()> getter, float to, float durationSeconds,
                       std::function<void(float)> setter, const Object* owner) {
    return Tweens().Float(std::move(getter), to, durationSeconds, std::move(setter), owner);
}
TweenCase Tween::Vector(Vector3 from, Vector3 to, float durationSeconds, std::function<void(Vector3)> setter,
                        const Object* owner) {
    return Tweens().Vector(from, to, durationSeconds, std::move(setter), owner);
}
TweenCase Tween::Vector(std::function<Vector3()> getter, Vector3 to, float durationSeconds,
                        std::function<void(Vector3)> setter, const Object* owner) {
    return Tweens().Vector(std::move(getter), to, durationSeconds, std::move(setter), owner);
}
TweenCase Tween::ColorTo(Color from, Color to, float durationSeconds, std::function<void(const Color&)> setter,
                         const Object* owner) {
    return Tweens().ColorTo(from, to, durationSeconds, std::move(setter), owner);
}
TweenCase Tween::ColorTo(std::function<Color()> getter, Color to, float durationSeconds,
                         std::function<void(const Color&)> setter, const Object* owner) {
    return Tweens().ColorTo(std::move(getter), to, durationSeconds, std::move(setter), owner);
}

// Transform tweens take no owner because the manager watches the transform's own lifetime.
// SetOwner on the handle can add a second one.
TweenCase Tween::Position(Transform& transform, Vector3 to, float durationSeconds) {
    return Tweens().Position(transform, to, durationSeconds);
}
TweenCase Tween::LocalPosition(Transform& transform, Vector3 to, float durationSeconds) {
    return Tweens().LocalPosition(transform, to, durationSeconds);
}
TweenCase Tween::Scale(Transform& transform, Vector3 to, float durationSeconds) {
    return Tweens().Scale(transform, to, durationSeconds);
}
TweenCase Tween::Scale(Transform& transform, float uniformTo, float durationSeconds) {
    return Tweens().Scale(transform, uniformTo, durationSeconds);
}
TweenCase Tween::Rotation(Transform& transform, Quaternion to, float durationSeconds) {
    return Tweens().Rotation(transform, to, durationSeconds);
}
TweenCase Tween::LocalRotation(Transform& transform, Quaternion to, float durationSeconds) {
    return Tweens().LocalRotation(transform, to, durationSeconds);
}

TweenCase Tween::DelayedCall(float delaySeconds, std::function<void()> call, TimeBase base, const Object* owner) {
    return Tweens().DelayedCall(delaySeconds, std::move(call), base, owner);
}
// The predicate is polled once per step of the chosen time base, and not at all while that clock
// stands still. What should follow goes into OnComplete on the returned handle.
TweenCase Tween::WaitUntil(std::function<bool()> isDone, TimeBase base, const Object* owner) {
    return Tweens().WaitUntil(std::move(isDone), base, owner);
}

}  // namespace Engine
