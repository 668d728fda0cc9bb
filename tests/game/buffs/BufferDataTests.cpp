/*
 * Two rules of the buff list are pinned down: what the loader accepts, and which growths a draw
 * may return. The first test feeds small JSON texts through the parser and looks for the matching
 * message; the second calls GetRandomGrowth on lists built in code and collects what comes out.
 * The two belong together, since the minimum lengths the loader demands are what the tiers of the
 * draw rely on.
 */
#include "game/buffs/BufferData.h"

#include "engine/content/JsonFile.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace Kelvarin::Buffer;

// An empty result means the text was accepted. The text is passed in directly, so the path serves
// as a label for the messages.
std::vector<std::string> ErrorsOf(const std::string& text) {
    const auto loaded = Engine::JsonFile::ParseAs<BufferDatabase>(text, "Settings/Buffers.json");
    std::vector<std::string> errors;
    if (!loaded) {
        for (const Engine::ContentError& e : loaded.Errors()) errors.push_back(e.Message());
    }
    return errors;
}

TEST(BuffList, TheLoaderRefusesListsTheDrawCannotUse) {
    const std::string wuDi = R"({"bufferType": "WuDi", "bufferGrowths": [5, 8]})";
    const std::string hp = R"({"bufferType": "HpTiShen", "bufferGrowths": [1.1, 1.2, 1.5]})";
    const std::string speed = R"({"bufferType": "GongSu", "bufferGrowths": [1.1, 1.2, 1.5]})";
    // The valid list comes first: every case below departs from it in one respect, so a refusal
    // can be put down to that change.
    EXPECT_TRUE(ErrorsOf("{\"buffers\": [" + wuDi + "," + hp + "," + speed + "]}").empty());

    struct Case {
        std::string buffers;
        std::string expected;
    };
    // The last case expects a JSON path instead of a sentence: index 1 is the second entry, whose
    // type name is unknown.
    const Case cases[] = {
        {wuDi + "," + hp, "at least 3 buffs to offer"},
        {R"({"bufferType": "WuDi", "bufferGrowths": [5]},)" + hp + "," + speed, "at least 2 growths for WuDi"},
        {wuDi + R"(,{"bufferType": "HpTiShen", "bufferGrowths": [1.1, 1.5]},)" + speed, "at least 3 growths for HpTiShen"},
        {wuDi + "," + hp + "," + hp, "each buff type listed once"},
        {wuDi + R"(,{"bufferType": "HpTiShen", "bufferGrowths": [1.5, 1.2, 1.3]},)" + speed, "growths from weakest to strongest"},
        {wuDi + R"(,{"bufferType": "HpTiShen", "bufferGrowths": [0.5, 1.2, 1.3]},)" + speed, "multipliers above 1"},
        {R"({"bufferType": "WuDi", "bufferGrowths": [0, 8]},)" + hp + "," + speed, "seconds above 0"},
        {wuDi + R"(,{"bufferType": "Shield", "bufferGrowths": [1.1, 1.2, 1.3]},)" + speed, "/buffers/1/bufferType"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> errors = ErrorsOf("{\"buffers\": [" + c.buffers + "]}");
        ASSERT_FALSE(errors.empty()) << c.expected;
        // Only the first error is compared, so the broken rule has to be the one reported first.
        EXPECT_NE(errors.front().find(c.expected), std::string::npos) << errors.front();
        EXPECT_NE(errors.front().find("Settings/Buffers.json"), std::string::npos) << errors.front();
    }
}

TEST(BufferGrowth, TheIndexPicksTheTier) {
    // A fixed seed makes the draws the same on every run.
    Engine::Random random(7);
    const BufferData wuDi{BufferType::WuDi, {2.0f, 4.0f, 6.0f, 30.0f}};
    const BufferData hp{BufferType::HpTiShen, {1.1f, 1.2f, 1.3f, 1.5f, 1.7f}};
    std::set<float> seen[4];
    // Enough rounds for even the five-value list to show each of its values.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(wuDi.GetRandomGrowth(0, random), 30.0f) << "invincibility's strong tier is its last growth";
        seen[0].insert(wuDi.GetRandomGrowth(1, random));
        seen[1].insert(hp.GetRandomGrowth(0, random));
        seen[2].insert(hp.GetRandomGrowth(2, random));
        seen[3].insert(hp.GetRandomGrowth(5, random));
    }
    // The weak tier is the first two growths and the strong one the last, so 6 belongs to neither
    // and does not appear.
    EXPECT_EQ(seen[0], (std::set<float>{2.0f, 4.0f}));
    // For multipliers the last two growths are strong and the rest weak: 1.5 and 1.7 against 1.1,
    // 1.2 and 1.3.
    EXPECT_EQ(seen[1], (std::set<float>{1.5f, 1.7f}));
    EXPECT_EQ(seen[2], (std::set<float>{1.1f, 1.2f, 1.3f}));
    EXPECT_EQ(seen[3].size(), 5u) << "a position past the three draws from the whole list";
}

}  // namespace
