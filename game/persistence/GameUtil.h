#pragma once
// Day numbers and Unix time from the device clock, for the first-launch bookkeeping and the
// retention reports. Days start at UTC midnight, not local midnight.
//
// The clock is the system clock unless a test sets its own (SetClock); everything else is pure.
#include <chrono>
#include <cstdint>
#include <functional>

namespace Kelvarin {

class GameUtil final {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr std::int64_t SecondsPerDay = 86400;

    GameUtil() = delete;

    // Whole days between 1970-01-01 00:00 UTC and `time` (truncated toward zero, as the day
    // counter of the first launch was always stored).
    [[nodiscard]] static int GetDayIndex(std::chrono::system_clock::time_point time);
    // Today's day index by the clock.
    [[nodiscard]] static int GetDayIndex() { return GetDayIndex(Now()); }
    // The clock's Unix time in whole seconds.
    [[nodiscard]] static std::int64_t GetTs();
    // Whole 24-hour periods since the first launch ("first_open_time").
    [[nodiscard]] static int RealDay();
    // Whole 24-hour periods from `firstOpenTime` to `nowTs` (both Unix seconds).
    [[nodiscard]] static int RealDayBetween(std::int64_t firstOpenTime, std::int64_t nowTs);

    [[nodiscard]] static std::chrono::system_clock::time_point Now();
    // Replaces the clock; an empty one restores the system clock.
    static void SetClock(Clock clock);
};

}  // namespace Kelvarin
