/*
 * Plays a recording back by running the runtime frame by frame with the recorded delta times.
 * Run() feeds a frame's events in through BeforeFrame and then calls Frame(); the OnRender hook
 * sets the recorded interface size and OnFrameEnd compares the state hash where a checkpoint falls
 * due. Both hooks number frames from the runtime's frame count at construction, as the recorder
 * does, so no other frame may run between construction and Run().
 */
#include "app/SessionReplayer.h"

#include "engine/input/InputSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UiSystem.h"
#include "game/startup/GameStateHash.h"

#include <cmath>

namespace Strandfire {

using Kind = RecordedEvent::Kind;

SessionReplayer::SessionReplayer(Engine::Runtime& owner, const SessionRecording& played)
    : runtime(owner), recording(played), firstFrameCount(owner.GetTime().frameCount) {
    runtime.AddSystem(*this, FrameOrder);
}

SessionReplayer::~SessionReplayer() { runtime.RemoveSystem(*this); }

void SessionReplayer::BeforeFrame(const RecordedFrame& frame) {
    Engine::InputSystem& input = Engine::InputSystem::Get(runtime);
    // List order is the order of recording, with pauses and the viewport ahead of the raw input.
    for (const RecordedEvent& e : frame.events) {
        switch (e.kind) {
            case Kind::Pointer: input.InjectPointer(e.code, static_cast<Engine::PointerPhase>(e.state), e.value); break;
            case Kind::Key: input.InjectKey(static_cast<Engine::Key>(e.code), e.state != 0); break;
            case Kind::GamepadButton: input.InjectGamepadButton(static_cast<Engine::GamepadButton>(e.code), e.state != 0); break;
            case Kind::Stick: input.InjectStick(static_cast<Engine::GamepadStick>(e.code), e.value); break;
            case Kind::Trigger: input.InjectTrigger(static_cast<Engine::GamepadTrigger>(e.code), e.value.x); break;
            case Kind::GamepadCount: input.InjectGamepadCount(e.count); break;
            case Kind::FocusLost: input.InjectFocusLost(); break;
            case Kind::ApplicationPause: runtime.SetApplicationPaused(e.state != 0); break;
            case Kind::Viewport:
                Engine::RenderWorld::Of(runtime).SetViewportSize(static_cast<int>(std::lround(e.value.x)),
                                                                 static_cast<int>(std::lround(e.value.y)));
                break;
            case Kind::UiScreen:  // in the render step
            case Kind::Count: break;
        }
    }
}

void SessionReplayer::Run(const std::function<void(const Mismatch&)>& onMismatch) {
    report = onMismatch;
    for (const RecordedFrame& frame : recording.frames) {
        if (runtime.IsQuitRequested()) break;
        BeforeFrame(frame);
        runtime.Frame(frame.deltaSeconds);
    }
    // Checkpoints the frames did not reach, as after an early quit, count as mismatches with no
    // hash of their own.
    for (; nextCheckpoint < recording.checkpoints.size(); ++nextCheckpoint) {
        const StateCheckpoint& c = recording.checkpoints[nextCheckpoint];
        mismatches.push_back({c.frame, c.hash, std::nullopt});
        if (report) report(mismatches.back());
    }
    runtime.SetApplicationPaused(true);
    // Drops the caller's callback, so frames run later cannot call into it.
    report = {};
}

void SessionReplayer::OnRender() {
    // Frame 1 is index 0. Before the first frame the subtraction wraps to a huge value, which the
    // next test turns away.
    const auto index = static_cast<size_t>(runtime.GetTime().frameCount - firstFrameCount) - 1;
    if (index >= recording.frames.size()) return;
    for (const RecordedEvent& e : recording.frames[index].events) {
        if (e.kind == Kind::UiScreen) Engine::UiSystem::Of(runtime).SetScreenSize(e.value);
    }
}

void SessionReplayer::OnFrameEnd() {
    const int number = runtime.GetTime().frameCount - firstFrameCount;
    // Looks at the next checkpoint alone, so the list has to ascend; DecodeRecording checks that
    // for recordings read from a file.
    if (nextCheckpoint >= recording.checkpoints.size() || recording.checkpoints[nextCheckpoint].frame != number) return;
    const StateCheckpoint& c = recording.checkpoints[nextCheckpoint++];
    ++compared;
    const std::uint64_t got = Kelvarin::GameStateHash();
    if (got == c.hash) return;
    mismatches.push_back({c.frame, c.hash, got});
    if (report) report(mismatches.back());
}

}  // namespace Strandfire
