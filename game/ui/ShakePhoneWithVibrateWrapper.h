#pragma once
// Turns a shake of the phone into a callback (the debug panel opens on it). Every frame the
// vertical acceleration is compared with the last frame's: an upward jump greater than
// `Distance()` vibrates the device (whatever the vibration setting) and, when an action is set,
// logs "Dis Shake Event" and runs it. Only upward jumps count, and every frame whose jump is over
// the threshold fires: there is no cool-down.
//
// The acceleration comes from the running application's device services (always zero on
// desktops, so there it never fires) unless a source is installed (tests, replays).
#include "engine/math/Math.h"
#include "game/core/MonoSingleton.h"

#include <functional>

namespace Kelvarin {

class ShakePhoneWithVibrateWrapper final : public MonoSingleton<ShakePhoneWithVibrateWrapper> {
public:
    static constexpr float DefaultDistance = 0.75f;

    using AccelerationSource = std::function<Engine::Vector3()>;

    // Sets the action and the threshold (clamped to 0..1).
    void Init(std::function<void()> shakeListener, float shakeSensitive);

    [[nodiscard]] float Distance() const { return distance; }
    // Stored clamped to 0..1.
    void SetDistance(float value);
    [[nodiscard]] float CurrentShakeDistance() const { return currentShakeDistance; }

    // Empty restores the device.
    void SetAccelerationSource(AccelerationSource source) { accelerationSource = std::move(source); }

protected:
    void Update() override;

private:
    [[nodiscard]] Engine::Vector3 ReadAcceleration() const;

    float old_y = 0.0f;
    float new_y = 0.0f;
    float currentShakeDistance = 0.0f;
    float distance = DefaultDistance;
    std::function<void()> shakeAction;
    AccelerationSource accelerationSource;
};

}  // namespace Kelvarin
