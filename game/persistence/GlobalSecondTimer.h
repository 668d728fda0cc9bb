#pragma once
// The one repeating one-second tick of game time: the endless mode's survival clock. It stands
// still while the game's time scale is 0 (pause, buff choice), because it runs on game time.
#include "engine/time/TimerService.h"

#include <functional>

namespace Kelvarin {

class GlobalSecondTimer final {
public:
    static constexpr float PeriodSeconds = 1.0f;

    GlobalSecondTimer() = delete;

    // Called on every tick; keeps its last assignment.
    static inline std::function<void()> onSecond;

    // (Re)starts the tick: at most one runs, and a restart begins a full second.
    static void StartTimer();
    // Nothing when no tick runs.
    static void StopTimer();
    [[nodiscard]] static bool IsRunning();
    // Stops the tick and forgets the action (a new game scene, tests).
    static void Reset();

private:
    static inline Engine::TimerHandle timer;
};

}  // namespace Kelvarin
