// Real fonts, no window: what the UI measures is what the renderer draws.
#include "engine/render/TextShaper.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Engine {
namespace {

// One shaper serves the whole suite: it is created before the first test and deleted after the
// last. The tests share it, so none may leave it in a state that changes another's result.
class TextShaperTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shaper = new TextShaper(); }
    static void TearDownTestSuite() {
        delete shaper;
        shaper = nullptr;
    }
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so a machine without fonts reports
        // skipped tests and not failures.
        if (!shaper->IsReady()) GTEST_SKIP() << "no fonts installed";
    }
    static TextShaper* shaper;
};
TextShaper* TextShaperTest::shaper = nullptr;

// One sample per script family the game's languages use.
const char* const Samples[] = {
    "Play again",           // Latin
    "Ça coûte 5 € — ñ ß",   // Latin with accents
    "Играть снова",         // Cyrillic
    "Παίξε ξανά",           // Greek
    "العب مرة أخرى",        // Arabic
    "שחק שוב",              // Hebrew
    "फिर से खेलें",           // Devanagari
    "আবার খেলুন",           // Bengali
    "เล่นอีกครั้ง",            // Thai
    "ထပ်ကစားပါ",            // Burmese
    "再玩一次",              // Chinese
    "もう一度プレイ",          // Japanese
    "다시 플레이",            // Korean
};

TEST_F(TextShaperTest, EveryScriptHasGlyphsAndDrawsPixels) {
    for (const char* sample : Samples) {
        SCOPED_TRACE(sample);
        EXPECT_TRUE(shaper->CanDraw(sample));
        TextBitmap bitmap;
        ASSERT_TRUE(shaper->Render(sample, 24.0f, 0.0f, false, false, UiTextAlign::MiddleCenter, bitmap));
        // Only alpha above 128 counts as ink, so faint pixels at the edges of glyphs do not help
        // to reach the limit.
        const auto inked = std::count_if(bitmap.Alpha.begin(), bitmap.Alpha.end(), [](std::uint8_t a) { return a > 128; });
        EXPECT_GT(inked, 40);
        const Vector2 size = shaper->Measure(sample, 24.0f, 0.0f);
        // The casts drop any fraction: a measured width of 103.9 would still match a bitmap 103
        // pixels wide.
        EXPECT_EQ(static_cast<int>(size.x), bitmap.Width);
        EXPECT_EQ(static_cast<int>(size.y), bitmap.Height);
    }
    EXPECT_FALSE(shaper->CanDraw("\xF3\xB0\x80\x80")) << "a private-use character no font has";
}

TEST_F(TextShaperTest, WrapsWordsAndCjkWithinTheWidth) {
    const std::string words = "The quick brown fox jumps over the lazy dog again and again";
    // A maximum width of 0 means no limit, so this is the size of a single line, and its height
    // serves as the unit for the checks below.
    const Vector2 one = shaper->Measure(words, 20.0f, 0.0f);
    const Vector2 wrapped = shaper->Measure(words, 20.0f, 200.0f);
    EXPECT_LE(wrapped.x, 200.0f);
    EXPECT_GE(wrapped.y, one.y * 3.0f);
    // No spaces: CJK still breaks between characters.
    const std::string cjk = "这是一个很长的句子没有空格但是仍然需要换行显示";
    const Vector2 cjkWrapped = shaper->Measure(cjk, 20.0f, 120.0f);
    EXPECT_LE(cjkWrapped.x, 120.0f);
    EXPECT_GT(cjkWrapped.y, one.y * 2.0f);
    // Explicit line breaks always break.
    EXPECT_NEAR(shaper->Measure("a\nb\nc", 20.0f, 0.0f).y, one.y * 3.0f, 1.0f);
    // Bigger type measures bigger.
    EXPECT_GT(shaper->Measure("Play", 40.0f, 0.0f).x, shaper->Measure("Play", 20.0f, 0.0f).x * 1.7f);
}

TEST_F(TextShaperTest, MixedScriptsUseTheFallbackFontsInOneLine) {
    const std::string mixed = "Level 3 — Уровень 3 — 关卡 3 — المستوى 3";
    EXPECT_TRUE(shaper->CanDraw(mixed));
    TextBitmap bitmap;
    ASSERT_TRUE(shaper->Render(mixed, 24.0f, 0.0f, false, false, UiTextAlign::MiddleLeft, bitmap));
    // Ink in each quarter: no run went missing.
    for (int q = 0; q < 4; ++q) {
        int inked = 0;
        for (int y = 0; y < bitmap.Height; ++y) {
            // Each quarter ends where the next begins, so no column is skipped or counted twice
            // when the width does not divide by 4: a width of 10 gives the bounds 0, 2, 5, 7 and
            // 10. Alpha is stored row by row, hence y * Width + x.
            for (int x = q * bitmap.Width / 4; x < (q + 1) * bitmap.Width / 4; ++x) inked += bitmap.Alpha[static_cast<size_t>(y * bitmap.Width + x)] > 128;
        }
        EXPECT_GT(inked, 20) << "quarter " << q;
    }
    // The measurer works on the same shaper, so the sizes are compared exactly, without a
    // tolerance.
    TtfTextMeasurer measurer(*shaper);
    EXPECT_EQ(measurer.Measure(mixed, 24.0f, 0.0f), shaper->Measure(mixed, 24.0f, 0.0f));
}

}  // namespace
}  // namespace Engine
