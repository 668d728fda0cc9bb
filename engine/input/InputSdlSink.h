#pragma once
// Turns the window's SDL events into input for the current runtime's InputSystem: mouse as
// pointer 0 and touches as pointers from 1, both in the window's drawable pixels (the space of
// the UI and the camera; the mouse is scaled from window coordinates on high-density screens), keys by scancode, game controllers by SDL's game-controller mapping with hot-plug,
// and the controller's rumble motor. SDL stays inside the .cpp.
//
// Events go to InputSystem::Get(Runtime::Current()) at the moment they arrive, so the sink
// never holds on to a runtime; with no runtime they are dropped.
//
// The application registers it with the pump (PlatformEvents::AddSink) and removes it before
// destroying it; engine_input only implements the interface, so it does not link the platform
// (and its renderer).
#include "engine/input/InputSystem.h"
#include "engine/math/Math.h"
#include "engine/platform/PlatformEvents.h"

#include <memory>

namespace Engine {

class InputSdlSink final : public PlatformEventSink, public RumbleDevice {
public:
    // Becomes the process's rumble device for its lifetime.
    InputSdlSink();
    ~InputSdlSink() override;
    InputSdlSink(const InputSdlSink&) = delete;
    InputSdlSink& operator=(const InputSdlSink&) = delete;

    // Size touches are scaled to, with the mouse taken as is. The sink itself follows the
    // window's size events and reads the window when the platform starts (drawable pixels).
    void SetWindowSize(int width, int height);
    [[nodiscard]] Vector2 WindowSize() const;
    [[nodiscard]] int OpenControllerCount() const;

    void OnPlatformStarted() override;
    void OnSdlEvent(const void* sdlEvent) override;
    void OnPlatformStopping() override;

    bool Rumble(float lowFrequency, float highFrequency, int durationMs) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Engine
