// Text against its box (overflow after wrapping and best fit) and under a right-to-left interface.
// Measured by the estimating measurer: 0.55 em per letter, 0.3 em per space, lines 1.2 em high.
#include "tests/engine/ui/UiTestScene.h"

#include <optional>

namespace {

using namespace Engine;

// Puts text boxes on a pixel canvas, where box sizes and font sizes are both in pixels. Tests
// change the returned Text before they ask for its overflow or build the draw list.
class TextBox : public UiTest::UiScene {
protected:
    void SetUp() override { canvas = &MakePixelCanvas(); }

    Text& MakeText(const std::string& name, Vector2 box, const std::string& words) {
        RectTransform& r = MakeRect(canvas->GetTransform(), name, {0, 0}, box);
        Text& t = r.GetGameObject().AddComponent<Text>();
        t.text = words;
        // At this size the estimate gives 11 per letter, 6 per space and 24 per line.
        t.fontSize = 20;
        return t;
    }

    Canvas* canvas = nullptr;
    UiDrawList list;
};

TEST_F(TextBox, OverflowIsWhatStillSpillsOutAfterWrappingAndBestFit) {
    struct Case {
        const char* name;
        const char* text;
        Vector2 box;
        bool wrap;
        bool bestFit;
        float bestFitMin;
        bool overflows;
    };
    // "Play again now" is 12 * 11 + 2 * 6 = 144 wide, too much for 100. Wrapped, it takes two
    // lines, 48 high, which spill out of a height of 30 but fit into 60. Best fit may go down to
    // 8, and at 13 the text fits on one line of 94 x 15.6. With a minimum of 16 two lines already
    // need 38.4, so the longer text cannot fit.
    const Case cases[] = {
        {"FitsOnOneLine", "Play", {100, 30}, true, false, 10, false},
        {"EmptyNeverOverflows", "", {1, 1}, true, false, 10, false},
        {"TooWideUnwrapped", "Play again now", {100, 30}, false, false, 10, true},
        {"WrapsIntoTooManyLines", "Play again now", {100, 30}, true, false, 10, true},
        {"WrapsIntoEnoughLines", "Play again now", {100, 60}, true, false, 10, false},
        {"BestFitShrinksUntilItFits", "Play again now", {100, 30}, true, true, 8, false},
        {"BestFitGivesUpAtItsMinimum", "Play again now and again and again", {100, 30}, true, true, 16, true},
        {"TooTallForOneLine", "Go", {100, 20}, true, false, 10, true},
    };
    for (const Case& c : cases) {
        Text& t = MakeText(c.name, c.box, c.text);
        t.wrap = c.wrap;
        t.bestFit = c.bestFit;
        t.bestFitMinSize = c.bestFitMin;
        t.bestFitMaxSize = 20;
        SCOPED_TRACE(c.name);
        const std::optional<Text::OverflowReport> overflow = t.Overflow();
        EXPECT_EQ(overflow.has_value(), c.overflows);
        if (overflow) {
            EXPECT_EQ(overflow->box, c.box);
            // One axis is enough: "Go" is narrow but needs a height of 24 in a box of 20.
            EXPECT_TRUE(overflow->needed.x > c.box.x || overflow->needed.y > c.box.y);
        }
    }
}

TEST_F(TextBox, RightToLeftInterfaceMirrorsSideAlignmentsAndReadsEveryTextRightToLeft) {
    int announced = 0;
    const Subscription counting = ui.onTextLanguageChanged.Subscribe([&](const std::string&) { ++announced; });
    // Each pair holds the alignment set on the text and the one drawn under a right-to-left
    // language. Left and right swap in both directions, centred ones stay, and the vertical part
    // is kept.
    const UiTextAlign sides[][2] = {
        {UiTextAlign::UpperLeft, UiTextAlign::UpperRight},   {UiTextAlign::MiddleLeft, UiTextAlign::MiddleRight},
        {UiTextAlign::LowerRight, UiTextAlign::LowerLeft},   {UiTextAlign::MiddleCenter, UiTextAlign::MiddleCenter},
        {UiTextAlign::UpperCenter, UiTextAlign::UpperCenter},
    };
    std::vector<Text*> texts;
    for (const auto& side : sides) {
        Text& t = MakeText("Label", {200, 30}, "Level 3");
        t.alignment = side[0];
        texts.push_back(&t);
    }
    Text& forced = MakeText("Forced", {200, 30}, "Level 3");
    forced.direction = TextDirection::LeftToRight;

    ui.SetTextLanguage("ar", true);
    EXPECT_EQ(announced, 1);
    ui.BuildDrawList(list);
    // The draw list follows creation order, so entry i belongs to texts[i] and the forced text
    // comes last. The checks by index below depend on this.
    ASSERT_EQ(list.texts.size(), std::size(sides) + 1);
    for (size_t i = 0; i < std::size(sides); ++i) {
        EXPECT_EQ(texts[i]->DrawnAlignment(), sides[i][1]) << i;
        EXPECT_EQ(list.texts[i].align, sides[i][1]) << i;
        EXPECT_TRUE(list.texts[i].rightToLeft) << i;
    }
    EXPECT_FALSE(list.texts.back().rightToLeft) << "a text that says it reads left to right keeps to it";

    ui.SetTextLanguage("ar", true);  // no change, no announcement
    EXPECT_EQ(announced, 1);
    ui.SetTextLanguage("en", false);
    EXPECT_EQ(announced, 2);
    ui.BuildDrawList(list);
    for (size_t i = 0; i < std::size(sides); ++i) {
        // The original alignments return, so mirroring must happen at drawing time and leave the
        // alignment field alone. The same list is passed again, and building has to replace its
        // earlier entries.
        EXPECT_EQ(list.texts[i].align, sides[i][0]) << i;
        EXPECT_FALSE(list.texts[i].rightToLeft) << i;
    }
}

}  // namespace
