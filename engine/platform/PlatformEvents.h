#pragma once
// How the window's event pump hands raw SDL events to the engine modules that read them (input).
// The application owns the SDL window and the only event pump; a module that wants events
// implements PlatformEventSink and registers it here. No SDL header is needed to do so: the
// event travels as `const void*` and only the module's .cpp casts it to `const SDL_Event*`.
//
// Threading: main thread only. Headless runs never pump events, so sinks simply receive nothing.
#include <vector>

namespace Engine {

class PlatformEventSink {
public:
    virtual ~PlatformEventSink() = default;
    // SDL has been initialised (video, events, game controller, haptic subsystems) and the
    // window exists. Controllers already plugged in arrive as SDL_CONTROLLERDEVICEADDED events.
    virtual void OnPlatformStarted() {}
    // Every event the pump reads, in order, before the application handles its own keys
    // (F11 fullscreen, F12 screenshot, window close). `sdlEvent` points at an SDL_Event that is
    // valid for this call only.
    virtual void OnSdlEvent(const void* sdlEvent) = 0;
    // Once per frame, after the last event of this frame and before Runtime::Frame starts
    // (so pointer state built from the events is ready for the frame's input step).
    virtual void OnEventsPumped() {}
    // SDL is about to be shut down: close controllers and devices opened from events.
    virtual void OnPlatformStopping() {}
};

// The sinks the application feeds. A sink registers itself (e.g. in its constructor) and must
// unregister before it is destroyed; registering twice has no effect.
class PlatformEvents final {
public:
    static void AddSink(PlatformEventSink& sink);
    static void RemoveSink(PlatformEventSink& sink);
    [[nodiscard]] static const std::vector<PlatformEventSink*>& Sinks();

    // Used by the application's pump.
    static void DispatchStarted();
    static void Dispatch(const void* sdlEvent);
    static void DispatchPumped();
    static void DispatchStopping();
};

}  // namespace Engine
