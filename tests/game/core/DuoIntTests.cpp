/*
 * Tests the integer range: rounding in Lerp, random draws that include both ends, and JSON. The
 * extreme int values are there because plain int arithmetic would overflow on them.
 */
#include "game/core/DuoInt.h"

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <map>

using Kelvarin::DuoInt;

TEST(DuoInt, LerpRoundsHalvesToEvenAndClampsProgress) {
    struct Case {
        DuoInt range;
        float t;
        int expected;
    };
    // In the last case the width, INT_MAX - INT_MIN, does not fit in an int, and a float cannot
    // hold INT_MAX exactly, so the calculation needs a wider type to land on it.
    const Case cases[] = {
        {{0, 5}, 0.5f, 2},    // 2.5 -> 2
        {{0, 3}, 0.5f, 2},    // 1.5 -> 2
        {{0, 7}, 0.5f, 4},    // 3.5 -> 4
        {{1, 2}, 0.5f, 2},    // 1.5 -> 2
        {{0, 10}, 0.26f, 3},  // 2.6 -> 3
        {{0, 10}, 0.24f, 2},
        {{3, 9}, -1.0f, 3},
        {{3, 9}, 4.0f, 9},
        {{3, 9}, 0.0f, 3},
        {{3, 9}, 1.0f, 9},
        {{9, 3}, 0.25f, 8},   // reversed: 9 - 1.5 = 7.5 -> 8
        {{9, 3}, 2.0f, 3},
        {{-4, 4}, 0.5f, 0},
        {{-5, 0}, 0.5f, -2},  // -2.5 -> -2
        {{7, 7}, 0.3f, 7},
        {{INT_MIN, INT_MAX}, 1.0f, INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.range.Lerp(c.t), c.expected)
            << "(" << c.range.firstValue << ", " << c.range.secondValue << ").Lerp(" << c.t << ")";
    }
}

TEST(DuoInt, RandomCoversBothEndsInclusivelyAndNothingOutside) {
    Engine::Random random(1234);
    const DuoInt ranges[] = {{2, 5}, {5, 2}, {-3, -1}, {4, 4}};
    for (const DuoInt& range : ranges) {
        std::map<int, int> seen;
        // Counts the draws per value. With at most four values in a range, 2000 draws are ample to
        // hit each one.
        for (int i = 0; i < 2000; ++i) ++seen[range.Random(random)];
        const int lo = std::min(range.firstValue, range.secondValue);
        const int hi = std::max(range.firstValue, range.secondValue);
        EXPECT_EQ(seen.begin()->first, lo);
        EXPECT_EQ(seen.rbegin()->first, hi);
        // With both ends seen, hi - lo + 1 distinct values mean that no number in between was
        // missed: 2..5 needs 4.
        EXPECT_EQ(static_cast<int>(seen.size()), hi - lo + 1);
    }
    // An exclusive upper bound of INT_MAX + 1 would overflow, so the inclusive end needs care
    // here. Only the lower limit is checked, since no int is above INT_MAX.
    const DuoInt top{INT_MAX - 1, INT_MAX};
    for (int i = 0; i < 50; ++i) EXPECT_GE(top.Random(random), INT_MAX - 1);
}

TEST(DuoInt, RandomWithoutArgumentsUsesTheRuntimeSeed) {
    Engine::Runtime a(Engine::RuntimeOptions{.seed = 7});
    const DuoInt range{0, 1000};
    const int first = range.Random();
    // Matches only while the runtime's generator has given out no earlier value.
    Engine::Random same(7);
    EXPECT_EQ(first, range.Random(same));
}

TEST(DuoInt, JsonUsesTheDesignerKeys) {
    const DuoInt value = nlohmann::json::parse(R"({"firstValue":1,"secondValue":3})").get<DuoInt>();
    EXPECT_EQ(value, (DuoInt{1, 3}));
    // The whole text is compared, so an extra or renamed key fails the test too.
    EXPECT_EQ(nlohmann::json(DuoInt{-2, 8}).dump(), R"({"firstValue":-2,"secondValue":8})");
    EXPECT_THROW((void)nlohmann::json::parse(R"({"firstValue":1})").get<DuoInt>(), nlohmann::json::exception);
    EXPECT_THROW((void)nlohmann::json::parse(R"({"firstValue":"a","secondValue":2})").get<DuoInt>(),
                 nlohmann::json::exception);
}
