/*
 * Runs a table of buff offers through ChestReward::FromOffer and compares each resulting option's
 * label, ad flag, type, count and amount with the expected values. The language setup in Start
 * comes first, because the expected labels depend on it.
 */
#include "game/buffs/ChestReward.h"

#include "tests/game/localization/LanguageTestSetup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Kelvarin::Buffer;

class OptionTexts : public LanguageTest::ManagerTest {};

TEST_F(OptionTexts, ShowTheOfferWithTheLocalizedLabelAndAskForAnAdFromTheThresholds) {
    // The fixture's Swahili table has two of the labels; the others show their keys.
    Start(LanguageTest::Device(Game::Language::SystemLanguage::Hindi, "Swahili"), fixtures);
    struct Case {
        BufferType type;
        float value;
        const char* describes;
        bool isPlayAd;
    };
    // Rows sit on both sides of the point where an ad is asked for: WuDi at 29.5 needs none and at
    // 30 does, while HpTiShen at 1.49 needs none and GongSu at 1.5 does.
    const Case cases[] = {
        // 1.05 x 100 is 104.99999 in single precision and is truncated.
        {BufferType::GongSu, 1.05f, "+%104 Kasi ya kushambulia", false},
        {BufferType::GongSu, 1.5f, "+%150 Kasi ya kushambulia", true},
        {BufferType::ShangHaiTiShen, 1.2f, "+%120 Damage", false},
        {BufferType::HpTiShen, 1.49f, "+%149 HP", false},
        {BufferType::YiSuTiShen, 1.6f, "+%160 Movement speed", true},
        {BufferType::WuDi, 30.0f, "+30S Hushindwi", true},
        {BufferType::WuDi, 29.5f, "+29.5S Hushindwi", false},
        {BufferType::WuDi, 7.5f, "+7.5S Hushindwi", false},
    };
    for (const Case& c : cases) {
        const ChestReward option = ChestReward::FromOffer(PlayerBuffer{.bufferType = c.type, .value = c.value, .duration = 0});
        EXPECT_EQ(option.Describes(), c.describes);
        EXPECT_EQ(option.IsPlayAd(), c.isPlayAd) << c.describes;
        EXPECT_EQ(option.GetBufferType(), c.type);
        EXPECT_EQ(option.Count(), 1);
        // What a grant carries: the seconds, or the multiplier's increment.
        EXPECT_EQ(option.Numerical(), c.type == BufferType::WuDi ? c.value : c.value - 1.0f) << c.describes;
    }
    // Compared with a tolerance because 1.05f - 1.0f gives about 0.04999995, which is not the same
    // float as 0.05f.
    const ChestReward small = ChestReward::FromOffer(PlayerBuffer{.bufferType = BufferType::GongSu, .value = 1.05f});
    EXPECT_NEAR(small.Numerical(), 0.05f, 1e-6f);
}

}  // namespace
