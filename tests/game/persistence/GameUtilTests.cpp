/*
 * Checks day arithmetic and the replaceable clock with fixed Unix times, so that only the final
 * comparison depends on the real time.
 */
#include "game/persistence/GameUtil.h"

#include <gtest/gtest.h>

#include <chrono>

using Kelvarin::GameUtil;

namespace {

std::chrono::system_clock::time_point At(std::int64_t unixSeconds) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(unixSeconds));
}

TEST(GameUtil, DayIndexCountsUtcDays) {
    EXPECT_EQ(GameUtil::GetDayIndex(At(0)), 0);
    EXPECT_EQ(GameUtil::GetDayIndex(At(86399)), 0);
    EXPECT_EQ(GameUtil::GetDayIndex(At(86400)), 1);
    // 2026-03-09 23:30 and 2026-03-10 00:30 UTC: the same local date at UTC+1, different days.
    EXPECT_EQ(GameUtil::GetDayIndex(At(1773099000)) + 1, GameUtil::GetDayIndex(At(1773102600)));
}

TEST(GameUtil, RealDayCountsWholeDaysFromTheFirstLaunchMoment) {
    EXPECT_EQ(GameUtil::RealDayBetween(1000, 1000 + 86399), 0);
    EXPECT_EQ(GameUtil::RealDayBetween(1000, 1000 + 86400), 1);
    // The 5 spare seconds are dropped: only full spans of 86400 count.
    EXPECT_EQ(GameUtil::RealDayBetween(1000, 1000 + 3 * 86400 + 5), 3);
}

TEST(GameUtil, TimeStampComesFromTheGivenClock) {
    // The 999 milliseconds must be cut off, not rounded up to the next second.
    GameUtil::SetClock([] { return At(1773144000) + std::chrono::milliseconds(999); });
    EXPECT_EQ(GameUtil::GetTs(), 1773144000);
    EXPECT_EQ(GameUtil::GetDayIndex(), 1773144000 / 86400);
    // An empty function brings the system clock back; the setting is static and would otherwise
    // reach later tests.
    GameUtil::SetClock({});
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(static_cast<double>(GameUtil::GetTs()), static_cast<double>(now), 2.0);
}

}  // namespace
