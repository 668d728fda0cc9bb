#pragma once
// Plays a recording back on a runtime the session built from the recording's header: before
// each frame the pauses, the window size and the raw input of that frame go in, the frame runs
// with the recorded delta, the interface takes the recorded layout size in the render step, and
// at every recorded checkpoint the state hash is compared.
#include "app/SessionRecording.h"

#include "engine/core/Runtime.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Strandfire {

class SessionReplayer final : public Engine::FrameSystem {
public:
    // The same point of the frame as the recorder's.
    static constexpr int FrameOrder = 1'000'000;

    struct Mismatch {
        std::int32_t frame = 0;
        std::uint64_t expected = 0;
        std::optional<std::uint64_t> got;  // none: the replay ended before the frame
    };

    // `recording` is borrowed and must outlive the replayer.
    SessionReplayer(Engine::Runtime& runtime, const SessionRecording& recording);
    ~SessionReplayer() override;
    SessionReplayer(const SessionReplayer&) = delete;
    SessionReplayer& operator=(const SessionReplayer&) = delete;

    // Runs every recorded frame (fewer when the game asks to quit), then pauses the application
    // as every end of a run does. `onMismatch` hears each differing checkpoint as it is found.
    void Run(const std::function<void(const Mismatch&)>& onMismatch);

    [[nodiscard]] int CheckpointsCompared() const { return compared; }
    [[nodiscard]] const std::vector<Mismatch>& Mismatches() const { return mismatches; }

    void OnRender() override;
    void OnFrameEnd() override;

private:
    void BeforeFrame(const RecordedFrame& frame);

    Engine::Runtime& runtime;
    const SessionRecording& recording;
    std::function<void(const Mismatch&)> report;
    int firstFrameCount = 0;
    size_t nextCheckpoint = 0;
    int compared = 0;
    std::vector<Mismatch> mismatches;
};

}  // namespace Strandfire
