#pragma once
// Foreground play-time marks of the first days: each mark (60 s, 5 min, ... 2 h) sends
// "mins_<minutes>_d<day index>" first after mark + 1 seconds of play and then every mark seconds;
// the one-minute mark also sends a social event.
#include <array>

namespace Kelvarin {

class PlayTimeMarks final {
public:
    static constexpr std::array<int, 8> MarksSeconds = {60, 300, 600, 900, 1800, 2700, 3600, 7200};

    // `dayIndex`: calendar days since the first start; `realDayIndex`: whole 24-hour periods
    // (-1 when unknown). Tracking is off from day index 3 on.
    PlayTimeMarks(int dayIndex, int realDayIndex);

    // Adds unscaled frame time. At most one second is counted per call.
    void Advance(float unscaledDeltaSeconds);
    [[nodiscard]] bool IsTracking() const { return tracking; }

private:
    int gameDayIndex;
    int realDay;
    bool tracking;
    float accumulator = 0.0f;
    std::array<int, MarksSeconds.size()> counters{};
};

}  // namespace Kelvarin
