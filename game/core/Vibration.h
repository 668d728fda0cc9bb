#pragma once
// The game's vibration module: one short buzz of the device, gated by the player's vibration
// switch (the settings panel keeps it in step with the stored setting). Calls that must buzz
// whatever the setting says (the debug shake) use VibrateAlways.
//
// The buzz goes to the running application's device services; without one (tests, tools) it goes
// nowhere unless a backend was installed. Class-wide state: Reset() restores the defaults.
#include "engine/platform/Application.h"

#include <functional>
#include <utility>

namespace Kelvarin {

class Vibration final {
public:
    // Length and strength of one buzz when the caller names none.
    static constexpr int DefaultMilliseconds = 40;
    static constexpr float DefaultStrength = 1.0f;

    using Backend = std::function<void(int milliseconds, float strength)>;

    Vibration() = delete;

    [[nodiscard]] static bool IsEnabled() { return enabled; }
    static void SetEnabled(bool value) { enabled = value; }

    // Replaces the device as the receiver of every buzz; an empty backend restores the device.
    static void SetBackend(Backend value) { backend = std::move(value); }

    // Buzzes when the player's switch is on.
    static void Vibrate(int milliseconds = DefaultMilliseconds, float strength = DefaultStrength) {
        if (enabled) VibrateAlways(milliseconds, strength);
    }
    static void VibrateAlways(int milliseconds = DefaultMilliseconds, float strength = DefaultStrength) {
        if (backend) {
            backend(milliseconds, strength);
        } else if (Engine::Application* app = Engine::Application::TryCurrent()) {
            app->Device().Vibrate(milliseconds, strength);
        }
    }

    static void Reset() {
        enabled = true;
        backend = {};
    }

private:
    static inline bool enabled = true;
    static inline Backend backend;
};

}  // namespace Kelvarin
