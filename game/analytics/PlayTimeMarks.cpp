/*
 * Turns frame time into whole seconds of play and reports an event each time one of the running
 * mark counters passes its mark.
 */
#include "game/analytics/PlayTimeMarks.h"

#include "game/analytics/GameTracker.h"

#include <fmt/format.h>

namespace Kelvarin {

PlayTimeMarks::PlayTimeMarks(int dayIndex, int realDayIndex)
    : gameDayIndex(dayIndex), realDay(realDayIndex), tracking(dayIndex <= 2) {}

void PlayTimeMarks::Advance(float unscaledDeltaSeconds) {
    if (!tracking) return;
    accumulator += unscaledDeltaSeconds;
    if (accumulator < 1.0f) return;
    accumulator -= 1.0f;
    for (size_t i = 0; i < MarksSeconds.size(); ++i) {
        const int mark = MarksSeconds[i];
        if (++counters[i] <= mark) continue;
        // The remainder of 1 is kept: the 60-second counter fires at 61, drops to 1 and fires
        // again at second 121.
        counters[i] -= mark;
        GameTracker::TrackerEvent(fmt::format("mins_{}_d{}", mark / 60, gameDayIndex));
        if (mark != 60) continue;
        if (realDay == 0) {
            GameTracker::TrackerForFb("fb_mobile_search");
        } else if (realDay < 7) {
            GameTracker::TrackerForFb("fb_mobile_tutorial_completion");
        }
    }
}

}  // namespace Kelvarin
