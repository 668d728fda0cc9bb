// Real fonts, no window: what the UI measures is what the renderer draws.
#include "engine/render/TextShaper.h"

#include "engine/core/Log.h"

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

TEST_F(TextShaperTest, MissingGlyphsNamesEachCodePointNoFontHasOnceAndIsLoggedOncePerText) {
    // U+F0000 and U+F0001: private use, in no font; a joiner and a direction mark need no glyph.
    const std::string text = "a\xF3\xB0\x80\x80" "b\xE2\x80\x8D\xE2\x80\x8F\xF3\xB0\x80\x80\xF3\xB0\x80\x81";
    EXPECT_EQ(shaper->MissingGlyphs(text), (std::vector<char32_t>{0xF0000, 0xF0001}));
    EXPECT_TRUE(shaper->MissingGlyphs("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88").empty());
    LogCapture capture;
    TextBitmap bitmap;
    (void)shaper->Render(text, 20.0f, 0.0f, false, false, UiTextAlign::MiddleLeft, bitmap);
    (void)shaper->Render(text, 30.0f, 0.0f, false, false, UiTextAlign::MiddleLeft, bitmap);
    const std::string line = "[Text]: no font of the chain has U+F0000, U+F0001 in \"" + text + "\"; a box is drawn instead";
    EXPECT_EQ(capture.Count(line), 1);
}

TEST_F(TextShaperTest, TheLanguagePicksTheCjkFaceOfItsCountry) {
    // The same Han character is drawn to each country's own standard.
    const std::string han = "\xE7\x9B\xB4\xE9\xAA\xA8";  // 直骨: their strokes differ between Japan and China
    auto draw = [&](const std::string& language) {
        shaper->SetLanguage(language);
        TextBitmap bitmap;
        EXPECT_TRUE(shaper->Render(han, 48.0f, 0.0f, false, false, UiTextAlign::MiddleLeft, bitmap));
        return bitmap.Alpha;
    };
    const auto japanese = draw("ja");
    const auto chinese = draw("zh-Hans-CN");
    const auto japaneseAgain = draw("ja");
    shaper->SetLanguage("en");
    EXPECT_EQ(japanese, japaneseAgain);
    EXPECT_NE(japanese, chinese);
    EXPECT_EQ(shaper->Language(), "en");
}

TEST_F(TextShaperTest, ARightToLeftLineDrawsItsFirstWordAtTheRightAndTheNumberAfterItToTheLeft) {
    const std::string word = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // shalom
    TextBitmap line;
    TextBitmap alone;
    ASSERT_TRUE(shaper->Render(word + " 2024", 32.0f, 0.0f, false, false, UiTextAlign::MiddleLeft, line));
    ASSERT_TRUE(shaper->Render(word, 32.0f, 0.0f, false, false, UiTextAlign::MiddleLeft, alone));
    ASSERT_EQ(line.Height, alone.Height);
    ASSERT_GT(line.Width, alone.Width);
    // The word's own picture is the right end of the line's.
    int differing = 0;
    for (int y = 0; y < alone.Height; ++y) {
        for (int x = 0; x < alone.Width; ++x) {
            const int a = line.Alpha[static_cast<size_t>(y * line.Width + line.Width - alone.Width + x)];
            const int b = alone.Alpha[static_cast<size_t>(y * alone.Width + x)];
            differing += std::abs(a - b) > 64;
        }
    }
    EXPECT_LT(differing, alone.Width * alone.Height / 50);
    // The number is drawn left of it, left to right: "2024" and "4202" look different there.
    TextBitmap reversed;
    ASSERT_TRUE(shaper->Render(word + " 4202", 32.0f, 0.0f, false, false, UiTextAlign::MiddleLeft, reversed));
    TextBitmap digits;
    ASSERT_TRUE(shaper->Render("2024", 32.0f, 0.0f, false, false, UiTextAlign::MiddleLeft, digits));
    auto leftDifference = [&](const TextBitmap& b) {
        int d = 0;
        for (int y = 0; y < digits.Height; ++y) {
            for (int x = 0; x < digits.Width; ++x) {
                d += std::abs(b.Alpha[static_cast<size_t>(y * b.Width + x)] - digits.Alpha[static_cast<size_t>(y * digits.Width + x)]) > 64;
            }
        }
        return d;
    };
    EXPECT_LT(leftDifference(line), leftDifference(reversed));
}

TEST_F(TextShaperTest, ClustersAreShapedNotSetCharacterByCharacter) {
    // A shaped cluster is narrower than its characters set one after another: the Devanagari
    // conjunct kssa, and a Thai consonant carrying a vowel and a tone mark over it.
    struct Cluster {
        const char* name;
        std::vector<std::string> characters;
    };
    const Cluster clusters[] = {
        {"Devanagari", {"\xE0\xA4\x95", "\xE0\xA5\x8D", "\xE0\xA4\xB7"}},
        {"Thai", {"\xE0\xB8\x97", "\xE0\xB8\xB5", "\xE0\xB9\x88"}},
        {"Burmese", {"\xE1\x80\x80", "\xE1\x80\xBC"}},
    };
    for (const Cluster& cluster : clusters) {
        std::string whole;
        float apart = 0.0f;
        for (const std::string& c : cluster.characters) {
            whole += c;
            apart += shaper->Measure(c, 32.0f, 0.0f).x;
        }
        EXPECT_LT(shaper->Measure(whole, 32.0f, 0.0f).x, apart * 0.9f) << cluster.name;
    }
}

TEST_F(TextShaperTest, RunsOfEveryFaceStandOnTheSameBaseline) {
    // The lowest inked row of letters that sit on the baseline without descenders: Latin "x",
    // Burmese "က" (from a face with a much taller ascent) and both in one line.
    auto lowestInk = [](const TextBitmap& b) {
        for (int y = b.Height - 1; y >= 0; --y) {
            for (int x = 0; x < b.Width; ++x) {
                if (b.Alpha[static_cast<size_t>(y * b.Width + x)] > 128) return y;
            }
        }
        return -1;
    };
    TextBitmap latin;
    TextBitmap burmese;
    ASSERT_TRUE(shaper->Render("xx", 32.0f, 0.0f, false, false, UiTextAlign::MiddleLeft, latin));
    ASSERT_TRUE(shaper->Render("\xE1\x80\x80\xE1\x80\x80", 32.0f, 0.0f, false, false, UiTextAlign::MiddleLeft, burmese));
    ASSERT_EQ(latin.Height, burmese.Height);
    EXPECT_NEAR(lowestInk(burmese), lowestInk(latin), 2);
}

}  // namespace
}  // namespace Engine
