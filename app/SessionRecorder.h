#pragma once
// Writes a session down as it is played: the delta time of every frame, every raw input in the
// order the input step applies it (through the InputSystem's tap, so the SDL sink, tests and
// anything else that injects are all seen at one point), the application pauses between frames,
// the window's drawable size and the interface's layout size when they change, and the state
// hash every 100 frames. The autopilot plays through game code, not input: the recording notes
// that it played and the replay lets it play again on the same seed.
#include "app/SessionRecording.h"

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Strandfire {

class SessionRecorder final : public Engine::FrameSystem, public Engine::InputTap {
public:
    // After every other system of the frame, the renderer included: the checkpoint sees the
    // frame's finished state and the layout size the frame drew with.
    static constexpr int FrameOrder = 1'000'000;

    // Records from the runtime's next frame on into a recording that starts as `header`.
    SessionRecorder(Engine::Runtime& runtime, SessionRecording header);
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    [[nodiscard]] const SessionRecording& Recording() const { return recording; }
    // The size cap was reached: the frames after it were not recorded (logged once).
    [[nodiscard]] bool IsFull() const { return full; }

    void OnRender() override;
    void OnFrameEnd() override;

    void OnPointer(int pointerId, Engine::PointerPhase phase, Engine::Vector2 positionPixels) override;
    void OnKey(Engine::Key key, bool down) override;
    void OnGamepadButton(Engine::GamepadButton button, bool down) override;
    void OnStick(Engine::GamepadStick stick, Engine::Vector2 value) override;
    void OnTrigger(Engine::GamepadTrigger trigger, float value) override;
    void OnGamepadCount(int connected) override;
    void OnFocusLost() override;

private:
    // Bytes a frame and an event take at most in the file, for the size cap.
    static constexpr std::uint64_t FrameBytes = 8;
    static constexpr std::uint64_t EventBytes = 11;

    // This frame's record, made at the first thing seen in it; null once the recording is full.
    RecordedFrame* Current();
    void Add(const RecordedEvent& event);

    Engine::Runtime& runtime;
    SessionRecording recording;
    Engine::Subscription pauses;
    std::vector<RecordedEvent> betweenFrames;  // pauses since the last frame
    int firstFrameCount = 0;                   // the runtime's frame count before the first frame
    std::uint64_t bytes = 0;
    std::optional<Engine::Vector2> lastViewport;
    std::optional<Engine::Vector2> lastUiScreen;
    bool full = false;
};

}  // namespace Strandfire
