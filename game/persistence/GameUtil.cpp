/*
 * Turns clock readings into day indexes and Unix seconds by integer division. Readings go through
 * Now, so a clock set with SetClock steers GetTs and RealDay alike.
 */
#include "game/persistence/GameUtil.h"

#include "game/persistence/GameData.h"

#include <utility>

namespace Kelvarin {

namespace {

// The device clock counts 100-nanosecond ticks; days and seconds are whole divisions of them.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
// 86,400 seconds times 10,000,000 ticks.
constexpr std::int64_t TicksPerDay = 864'000'000'000;
constexpr std::int64_t TicksPerSecond = 10'000'000;

// The static is built on first call, so it is ready whenever Now or SetClock first needs it.
GameUtil::Clock& ClockSlot() {
    static GameUtil::Clock clock;
    return clock;
}

std::int64_t TicksSinceEpoch(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count();
}

}  // namespace

int GameUtil::GetDayIndex(std::chrono::system_clock::time_point time) {
    return static_cast<int>(TicksSinceEpoch(time) / TicksPerDay);
}

std::int64_t GameUtil::GetTs() { return TicksSinceEpoch(Now()) / TicksPerSecond; }

int GameUtil::RealDay() { return RealDayBetween(Game::GameData::GameData::firstOpenTime.Value(), GetTs()); }

int GameUtil::RealDayBetween(std::int64_t firstOpenTime, std::int64_t nowTs) {
    // 172,799 seconds apart gives 1 and 172,800 gives 2; a start of 0 counts days since 1970.
    return static_cast<int>((nowTs - firstOpenTime) / SecondsPerDay);
}

std::chrono::system_clock::time_point GameUtil::Now() {
    const Clock& clock = ClockSlot();
    return clock ? clock() : std::chrono::system_clock::now();
}

void GameUtil::SetClock(Clock clock) { ClockSlot() = std::move(clock); }

}  // namespace Kelvarin
