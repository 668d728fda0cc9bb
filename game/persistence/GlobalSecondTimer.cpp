/*
 * Keeps at most one repeating game-time timer in the current engine runtime and passes its ticks
 * to one replaceable callback. Without a runtime, starting does nothing.
 */
#include "game/persistence/GlobalSecondTimer.h"

#include "engine/core/Runtime.h"

namespace Kelvarin {

void GlobalSecondTimer::StartTimer() {
    StopTimer();
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    if (runtime == nullptr) return;
    timer = runtime->Timers().Repeat(PeriodSeconds, Engine::TimeBase::Game, [] {
        // Read at each tick, so the callback may be assigned or replaced while the timer runs.
        if (onSecond) onSecond();
    });
}

void GlobalSecondTimer::StopTimer() {
    if (!timer.IsValid()) return;
    if (Engine::Runtime* runtime = Engine::Runtime::TryCurrent()) runtime->Timers().Cancel(timer);
    timer = {};
}

bool GlobalSecondTimer::IsRunning() {
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    return timer.IsValid() && runtime != nullptr && runtime->Timers().IsActive(timer);
}

void GlobalSecondTimer::Reset() {
    StopTimer();
    timer = {};
    onSecond = {};
}

}  // namespace Kelvarin
