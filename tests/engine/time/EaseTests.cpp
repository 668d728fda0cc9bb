/*
 * Checks the easing functions, which turn progress t into an eased value, and the curves built
 * from keys. A table of expected values at five points drives the comparison for the ease types,
 * and further tests cover clamping, overshoot and lookup by name. The curve tests evaluate small
 * curves whose results can be worked out by hand. The loops that cast an int to Type rely on the
 * enumerators running from 0 to TypeCount - 1 without gaps.
 */
#include "engine/time/Ease.h"

#include "engine/core/Log.h"
#include "engine/time/EaseCurve.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace Engine;
using Ease::Type;

namespace {

struct EaseSamples {
    Type type;
    std::array<float, 5> values;  // at t = 0, 0.25, 0.5, 0.75, 1
};

// Reference values from the textbook closed forms (computed independently in double precision).
constexpr EaseSamples Table[] = {
    {Type::Linear, {0.000000f, 0.250000f, 0.500000f, 0.750000f, 1.000000f}},
    {Type::QuadIn, {0.000000f, 0.062500f, 0.250000f, 0.562500f, 1.000000f}},
    {Type::QuadOut, {0.000000f, 0.437500f, 0.750000f, 0.937500f, 1.000000f}},
    {Type::QuadInOut, {0.000000f, 0.125000f, 0.500000f, 0.875000f, 1.000000f}},
    {Type::QuadOutIn, {0.000000f, 0.375000f, 0.500000f, 0.625000f, 1.000000f}},
    {Type::CubicIn, {0.000000f, 0.015625f, 0.125000f, 0.421875f, 1.000000f}},
    {Type::CubicOut, {0.000000f, 0.578125f, 0.875000f, 0.984375f, 1.000000f}},
    {Type::CubicInOut, {0.000000f, 0.062500f, 0.500000f, 0.937500f, 1.000000f}},
    {Type::QuintIn, {0.000000f, 0.000977f, 0.031250f, 0.237305f, 1.000000f}},
    {Type::QuintOut, {0.000000f, 0.762695f, 0.968750f, 0.999023f, 1.000000f}},
    {Type::QuintInOut, {0.000000f, 0.015625f, 0.500000f, 0.984375f, 1.000000f}},
    {Type::SineIn, {0.000000f, 0.076120f, 0.292893f, 0.617317f, 1.000000f}},
    {Type::SineOut, {0.000000f, 0.382683f, 0.707107f, 0.923880f, 1.000000f}},
    {Type::SineInOut, {0.000000f, 0.146447f, 0.500000f, 0.853553f, 1.000000f}},
    {Type::CircIn, {0.000000f, 0.031754f, 0.133975f, 0.338562f, 1.000000f}},
    {Type::CircOut, {0.000000f, 0.661438f, 0.866025f, 0.968246f, 1.000000f}},
    {Type::CircInOut, {0.000000f, 0.066987f, 0.500000f, 0.933013f, 1.000000f}},
    {Type::BackIn, {0.000000f, -0.064137f, -0.087698f, 0.182590f, 1.000000f}},
    {Type::BackOut, {0.000000f, 0.817410f, 1.087697f, 1.064137f, 1.000000f}},
    {Type::BackInOut, {0.000000f, -0.099682f, 0.500000f, 1.099682f, 1.000000f}},
    {Type::BackOutLight, {0.000000f, 0.704688f, 0.987500f, 1.026563f, 1.000000f}},
};

}  // namespace

TEST(Ease, EveryEaseMatchesItsReferenceAtTheSamplePoints) {
    // Ties the table to the enum: an ease added without a row stops the build here instead of
    // going untested.
    static_assert(std::size(Table) == Ease::TypeCount, "every ease has a row");
    constexpr float ts[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (const EaseSamples& row : Table) {
        for (size_t i = 0; i < 5; ++i) {
            // The table is rounded to six decimals, an error of up to 5e-7, so the tolerance has
            // to sit above that plus float rounding.
            EXPECT_NEAR(Ease::Evaluate(row.type, ts[i]), row.values[i], 2e-6f)
                << Ease::Name(row.type) << " at t=" << ts[i];
        }
    }
}

// It is the progress that is clamped, not the result: -3 gives the value at 0 and 7 the value at
// 1, while the Back eases still leave the 0 to 1 range in between.
TEST(Ease, ProgressOutsideZeroToOneIsClamped) {
    for (int i = 0; i < Ease::TypeCount; ++i) {
        const auto type = static_cast<Type>(i);
        EXPECT_NEAR(Ease::Evaluate(type, -3.0f), 0.0f, 1e-6f) << Ease::Name(type);
        EXPECT_NEAR(Ease::Evaluate(type, 7.0f), 1.0f, 1e-6f) << Ease::Name(type);
    }
}

// The peaks fall between the table's sample points, so a fine scan is needed. BackOut tops out
// near 1.10 around t = 0.58, while the table shows 1.087697 at 0.5 and 1.064137 at 0.75.
TEST(Ease, BackOutLightOvershootsGentlerThanBackOut) {
    float light = 0.0f;
    float standard = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        light = std::max(light, Ease::Evaluate(Type::BackOutLight, t));
        standard = std::max(standard, Ease::Evaluate(Type::BackOut, t));
    }
    EXPECT_GT(light, 1.02f);
    EXPECT_LT(light, 1.04f);
    EXPECT_NEAR(standard, 1.10f, 1e-3f);
}

TEST(Ease, NamesRoundTripAndUnknownNamesFallBackToLinearWithAnError) {
    for (int i = 0; i < Ease::TypeCount; ++i) {
        const auto type = static_cast<Type>(i);
        EXPECT_EQ(Ease::FromName(Ease::Name(type)), type);
    }
    EXPECT_EQ(Ease::FromName("BackOutLight"), Type::BackOutLight);
    EXPECT_EQ(Ease::FromName("QuadOut"), Type::QuadOut);

    // Created after the successful lookups, so the two lines counted below belong to 'quadout' and
    // 'Bounce'. The first one fails because matching is case-sensitive.
    LogCapture log;
    EXPECT_EQ(Ease::FromName("quadout"), Type::Linear);
    EXPECT_EQ(Ease::FromName("Bounce"), Type::Linear);
    EXPECT_TRUE(log.Contains("[Ease]: unknown ease 'Bounce', using Linear"));
    EXPECT_EQ(log.Lines().size(), 2u);
    // An empty optional lets a caller tell an unknown name from a real Linear.
    EXPECT_FALSE(Ease::TryFromName("Bounce").has_value());
}

TEST(EaseCurve, LinearCurveInterpolatesBetweenKeysAndHoldsItsEnds) {
    const EaseCurve curve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}, EaseCurve::Interpolation::Linear);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.0f);
    // 0.9 lies 0.8 of the way from the key at 0.5 to the key at 1, so the value has dropped from 1
    // to 0.2.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.9f), 0.2f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 0.0f);
}

TEST(EaseCurve, HermiteUsesTheKeyTangents) {
    // Flat tangents at both ends: the smoothstep 3t^2 - 2t^3.
    const EaseCurve flat({{1.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}});  // unsorted on purpose
    EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);
    // Slope 1 at both ends: the straight line.
    const EaseCurve straight({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
    EXPECT_NEAR(straight.Evaluate(0.3f), 0.3f, 1e-6f);
    // A steep start overshoots the straight line early on.
    const EaseCurve steep({{0.0f, 0.0f, 3.0f, 3.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    // The start tangent adds 3 * 0.25 * 0.75^2 = 0.421875 to the smoothstep's 0.15625, about 0.578
    // in total.
    EXPECT_GT(steep.Evaluate(0.25f), 0.5f);
}

TEST(EaseCurve, SmoothCurvePassesThroughItsPointsAndAnEmptyCurveIsLinear) {
    const EaseCurve hill = EaseCurve::Smooth({{0.0f, 0.0f}, {0.5f, 2.0f}, {1.0f, 0.0f}});
    EXPECT_FLOAT_EQ(hill.Evaluate(0.5f), 2.0f);
    EXPECT_FLOAT_EQ(hill.Evaluate(1.0f), 0.0f);
    EXPECT_GT(hill.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(EaseCurve().Evaluate(0.7f), 0.7f);
}
