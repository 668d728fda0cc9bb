/*
 * Builds a SessionRecording in memory from what the runtime and the input system report. The tap
 * callbacks and the frame hooks meet in Current(), which opens the running frame's record the
 * first time it is asked for, and Add() appends to that record. Pauses wait in betweenFrames until
 * the next record opens. A running byte estimate stands beside the recording, so growth can stop
 * at the file cap without encoding again. Frame numbers count from the runtime's frame count at
 * construction.
 */
#include "app/SessionRecorder.h"

#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UiSystem.h"
#include "game/startup/GameStateHash.h"

namespace Strandfire {

using Kind = RecordedEvent::Kind;

SessionRecorder::SessionRecorder(Engine::Runtime& owner, SessionRecording header)
    : runtime(owner), recording(std::move(header)), firstFrameCount(owner.GetTime().frameCount) {
    // A record's place in the list gives its frame number, so frames left in the header would
    // shift the numbering. The clears also have to come before the size is measured.
    recording.frames.clear();
    recording.checkpoints.clear();
    bytes = EncodeRecording(recording).size();  // the header and the start files
    runtime.AddSystem(*this, FrameOrder);
    Engine::InputSystem::Get(runtime).SetTap(this);
    pauses = runtime.applicationPauseChanged.Subscribe([this](bool paused) {
        // The window's pauses come between frames; one raised inside a frame is replayed before
        // the next, the nearest point a replay can give it.
        betweenFrames.push_back({.kind = Kind::ApplicationPause, .state = static_cast<std::uint8_t>(paused ? 1 : 0)});
    });
}

SessionRecorder::~SessionRecorder() {
    // The input system was handed a pointer to this object, so the tap is taken back here if there
    // is still an input system to ask.
    if (Engine::InputSystem* input = Engine::InputSystem::Find(runtime)) input->SetTap(nullptr);
    runtime.RemoveSystem(*this);
}

// Frame n sits at index n - 1. Started at frame count 40, count 43 is number 3: with two records
// held a third is added, and later calls in that frame find three and return the last. The pointer
// holds until the next frame's record is added.
RecordedFrame* SessionRecorder::Current() {
    if (full) return nullptr;
    const auto number = static_cast<size_t>(runtime.GetTime().frameCount - firstFrameCount);
    if (number == 0) return nullptr;  // before the first frame: nothing is applied there
    if (recording.frames.size() == number) return &recording.frames.back();
    // The 2 leaves room for the viewport event below and one more: without pauses, 8 + 22 = 30
    // bytes must be left.
    if (bytes + FrameBytes + EventBytes * (betweenFrames.size() + 2) > SessionRecording::MaxFileBytes) {
        full = true;
        Engine::Log::ErrorF("[Recording]: the recording reached its cap of {} bytes at frame {}; the rest of the session is not recorded",
                            SessionRecording::MaxFileBytes, number);
        return nullptr;
    }
    // Frames the recorder missed cannot happen: it joins every frame from its first on.
    RecordedFrame& frame = recording.frames.emplace_back();
    frame.deltaSeconds = runtime.GetTime().unscaledDeltaTime;
    frame.events = std::move(betweenFrames);
    // A moved-from vector has no promised content; without the clear a pause could land in two
    // frames.
    betweenFrames.clear();
    bytes += FrameBytes + EventBytes * frame.events.size();
    // The window follows its size before the frame starts.
    const Engine::Vector2 viewport = Engine::RenderWorld::Of(runtime).ViewportSize();
    if (lastViewport != viewport) {
        lastViewport = viewport;
        frame.events.push_back({.kind = Kind::Viewport, .value = viewport});
        bytes += EventBytes;
    }
    return &frame;
}

void SessionRecorder::Add(const RecordedEvent& event) {
    if (RecordedFrame* frame = Current()) {
        frame->events.push_back(event);
        bytes += EventBytes;
    }
}

void SessionRecorder::OnRender() {
    // The interface takes its size in the render step (the window's drawable size, or the
    // default without one).
    const Engine::Vector2 screen = Engine::UiSystem::Of(runtime).ScreenSize();
    if (lastUiScreen == screen) return;
    lastUiScreen = screen;
    Add({.kind = Kind::UiScreen, .value = screen});
}

void SessionRecorder::OnFrameEnd() {
    // A frame in which nothing happened gets its record, and so its delta time, from this call.
    if (Current() == nullptr) return;
    const auto number = static_cast<std::int32_t>(recording.frames.size());
    if (number % SessionRecording::CheckpointEvery == 0) {
        recording.checkpoints.push_back({number, Kelvarin::GameStateHash()});
        // Four bytes of frame number and eight of hash.
        bytes += 12;
    }
}

void SessionRecorder::OnPointer(int pointerId, Engine::PointerPhase phase, Engine::Vector2 positionPixels) {
    Add({.kind = Kind::Pointer,
         .code = static_cast<std::uint8_t>(pointerId),
         .state = static_cast<std::uint8_t>(phase),
         .value = positionPixels});
}

void SessionRecorder::OnKey(Engine::Key key, bool down) {
    Add({.kind = Kind::Key, .code = static_cast<std::uint8_t>(key), .state = static_cast<std::uint8_t>(down ? 1 : 0)});
}

void SessionRecorder::OnGamepadButton(Engine::GamepadButton button, bool down) {
    Add({.kind = Kind::GamepadButton, .code = static_cast<std::uint8_t>(button), .state = static_cast<std::uint8_t>(down ? 1 : 0)});
}

void SessionRecorder::OnStick(Engine::GamepadStick stick, Engine::Vector2 value) {
    Add({.kind = Kind::Stick, .code = static_cast<std::uint8_t>(stick), .value = value});
}

void SessionRecorder::OnTrigger(Engine::GamepadTrigger trigger, float value) {
    Add({.kind = Kind::Trigger, .code = static_cast<std::uint8_t>(trigger), .value = {value, 0.0f}});
}

void SessionRecorder::OnGamepadCount(int connected) { Add({.kind = Kind::GamepadCount, .count = connected}); }

void SessionRecorder::OnFocusLost() { Add({.kind = Kind::FocusLost}); }

}  // namespace Strandfire
