/*
 * Tests a pair of floats used as a range: interpolation, random draws and JSON. Ranges may be
 * reversed or have no width, and both forms are covered.
 */
#include "game/core/DuoFloat.h"

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

using Kelvarin::DuoFloat;

TEST(DuoFloat, LerpClampsProgress) {
    struct Case {
        DuoFloat range;
        float t;
        float expected;
    };
    // Progress outside 0..1 stops at the nearer end. A reversed range runs downwards: from 4 to 2
    // at 0.25 gives 4 - 0.5 = 3.5.
    const Case cases[] = {
        {{2.0f, 4.0f}, 0.5f, 3.0f},  {{2.0f, 4.0f}, -1.0f, 2.0f}, {{2.0f, 4.0f}, 3.0f, 4.0f},
        {{4.0f, 2.0f}, 0.25f, 3.5f}, {{-1.0f, 1.0f}, 0.75f, 0.5f}, {{5.0f, 5.0f}, 0.9f, 5.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.range.Lerp(c.t), c.expected);
}

TEST(DuoFloat, RandomStaysWithinTheRangeAndReachesNearBothEnds) {
    // The fixed seed repeats the same draws on each run, so the limits below cannot fail now and
    // then.
    Engine::Random random(99);
    const DuoFloat ranges[] = {{10.0f, 20.0f}, {20.0f, 10.0f}};
    for (const DuoFloat& range : ranges) {
        float lo = 1e9f;
        float hi = -1e9f;
        for (int i = 0; i < 5000; ++i) {
            const float v = range.Random(random);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_GE(lo, 10.0f);
        EXPECT_LE(hi, 20.0f);
        // 0.05 is half a percent of the range, so 5000 even draws are bound to land that close to
        // both ends in practice.
        EXPECT_LT(lo, 10.05f);
        EXPECT_GT(hi, 19.95f);
    }
    EXPECT_FLOAT_EQ((DuoFloat{3.0f, 3.0f}).Random(random), 3.0f);
}

TEST(DuoFloat, RandomWithoutArgumentsUsesTheRuntimeSeed) {
    Engine::Runtime runtime(Engine::RuntimeOptions{.seed = 11});
    const DuoFloat range{0.0f, 1.0f};
    const float first = range.Random();
    // A generator with the same seed gives the same first value, provided nothing else has drawn
    // from the runtime's generator before.
    Engine::Random same(11);
    EXPECT_FLOAT_EQ(first, range.Random(same));
}

TEST(DuoFloat, JsonUsesTheDesignerKeys) {
    const auto value = nlohmann::json::parse(R"({"firstValue":0.5,"secondValue":2})").get<DuoFloat>();
    EXPECT_EQ(value, (DuoFloat{0.5f, 2.0f}));
    const nlohmann::json j = DuoFloat{1.5f, -2.0f};
    EXPECT_FLOAT_EQ(j.at("firstValue").get<float>(), 1.5f);
    EXPECT_FLOAT_EQ(j.at("secondValue").get<float>(), -2.0f);
    // A missing key is an error and is not filled with a default.
    EXPECT_THROW((void)nlohmann::json::parse(R"({"secondValue":2})").get<DuoFloat>(), nlohmann::json::exception);
}
