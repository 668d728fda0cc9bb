/*
 * Compares the vertical acceleration of successive frames and fires on a large enough rise. Update
 * does the work; the other methods supply its threshold, action and input.
 */
#include "game/ui/ShakePhoneWithVibrateWrapper.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/core/Vibration.h"

#include <algorithm>

namespace Kelvarin {

void ShakePhoneWithVibrateWrapper::Init(std::function<void()> shakeListener, float shakeSensitive) {
    shakeAction = std::move(shakeListener);
    SetDistance(shakeSensitive);
}

void ShakePhoneWithVibrateWrapper::SetDistance(float value) { distance = std::clamp(value, 0.0f, 1.0f); }

Engine::Vector3 ShakePhoneWithVibrateWrapper::ReadAcceleration() const {
    if (accelerationSource) return accelerationSource();
    if (Engine::Application* app = Engine::Application::TryCurrent()) return app->Device().Acceleration();
    return Engine::Vector3(0.0f);
}

void ShakePhoneWithVibrateWrapper::Update() {
    const float y = ReadAcceleration().y;
    currentShakeDistance = y - old_y;
    // Stored whether or not this frame fires, so the next jump is measured from here. At the
    // default 0.75, readings 0, 0.8, 0.8 give jumps of 0.8 and 0: one firing.
    old_y = y;
    new_y = y;
    if (currentShakeDistance > distance) {
        Vibration::VibrateAlways();
        if (shakeAction) {
            Engine::Log::Info("Dis Shake Event");
            shakeAction();
        }
    }
}

}  // namespace Kelvarin
