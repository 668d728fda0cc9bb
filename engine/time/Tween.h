#pragma once
// Tween: the entry points game code calls. Each starts a tween on the current runtime's
// TweenManager (Runtime::Current().Tweens()) and returns its handle; see TweenManager.h for the
// contracts (start values, owners, time bases) and TweenCase.h for what the handle offers.
//
//     hitShineTweenCase.Kill();
//     hitShineTweenCase = Tween::ColorTo(Color::White(), Color::Black(), 0.32f, setEmission, this);
//     Tween::Scale(gun, 1.0f, 0.2f).SetEase(Ease::Type::BackOutLight);
//     Tween::DelayedCall(0.5f, [this] { OnDeathNotified(); });
//     Tween::Float([&group] { return group.Alpha(); }, 0.0f, 0.5f,
//                  [&group](float a) { group.SetAlpha(a); }, &group).SetUnscaled();
#include "engine/time/TweenManager.h"

namespace Engine {

class Tween final {
public:
    Tween() = delete;

    static TweenCase To(float& value, float to, float durationSeconds, const Object* owner = nullptr);
    static TweenCase To(Vector3& value, Vector3 to, float durationSeconds, const Object* owner = nullptr);
    static TweenCase To(Color& value, Color to, float durationSeconds, const Object* owner = nullptr);

    static TweenCase Float(float from, float to, float durationSeconds, std::function<void(float)> setter,
                           const Object* owner = nullptr);
    static TweenCase Float(std::function<float()> getter, float to, float durationSeconds,
                           std::function<void(float)> setter, const Object* owner = nullptr);
    static TweenCase Vector(Vector3 from, Vector3 to, float durationSeconds, std::function<void(Vector3)> setter,
                            const Object* owner = nullptr);
    static TweenCase Vector(std::function<Vector3()> getter, Vector3 to, float durationSeconds,
                            std::function<void(Vector3)> setter, const Object* owner = nullptr);
    static TweenCase ColorTo(Color from, Color to, float durationSeconds, std::function<void(const Color&)> setter,
                             const Object* owner = nullptr);
    static TweenCase ColorTo(std::function<Color()> getter, Color to, float durationSeconds,
                             std::function<void(const Color&)> setter, const Object* owner = nullptr);

    static TweenCase Position(Transform& transform, Vector3 to, float durationSeconds);
    static TweenCase LocalPosition(Transform& transform, Vector3 to, float durationSeconds);
    static TweenCase Scale(Transform& transform, Vector3 to, float durationSeconds);
    static TweenCase Scale(Transform& transform, float uniformTo, float durationSeconds);
    static TweenCase Rotation(Transform& transform, Quaternion to, float durationSeconds);
    static TweenCase LocalRotation(Transform& transform, Quaternion to, float durationSeconds);

    static TweenCase DelayedCall(float delaySeconds, std::function<void()> call, TimeBase base = TimeBase::Game,
                                 const Object* owner = nullptr);
    static TweenCase WaitUntil(std::function<bool()> isDone, TimeBase base = TimeBase::Game,
                               const Object* owner = nullptr);
};

}  // namespace Engine
