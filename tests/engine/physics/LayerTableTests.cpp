/*
 * Checks the layer table from both ends: the static LayerMask lookups that turn names into indices
 * and bit masks, and the LayerTable loader that reads the same data from JSON. The lookups run
 * with no setup, so they are checked against fixed indices, and the shipped file is then compared
 * with the built-in table layer by layer. Loader failures come back as an empty optional plus a
 * log entry, which LogCapture collects for as long as it is in scope.
 */
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/LayerTable.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

TEST(LayerTable, NamesHaveTheirFixedIndicesBothWays) {
    const struct {
        const char* name;
        int index;
    } cases[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Obstacle", 3}, {"Water", 4}, {"UI", 5},
                 {"Player", 6},  {"Ground", 7},        {"Enemy", 8},          {"Interactable", 9}, {"SpawnObject", 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.index) << c.name;
        EXPECT_EQ(LayerMask::LayerToName(c.index), c.name) << c.index;
    }
    // An index in range without a name and one past the last layer give the same empty name.
    EXPECT_EQ(LayerMask::LayerToName(11), "");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
}

TEST(LayerTable, MasksMeanTheSameLayersEverywhere) {
    // Bits 3, 6 and 8: 8 + 64 + 256 = 328.
    EXPECT_EQ(LayerMask::GetMask({"Obstacle", "Player", "Enemy"}), 328);
    EXPECT_EQ(LayerMask::GetMask({"Player", "Obstacle"}), (1 << 6) | (1 << 3));
    const LayerMask mask = 328;
    EXPECT_TRUE(mask.Contains(3));
    EXPECT_TRUE(mask.Contains(6));
    EXPECT_TRUE(mask.Contains(8));
    EXPECT_FALSE(mask.Contains(7));
    // Past the last bit of a 32-bit mask, where a plain shift would be undefined, so the answer
    // must be a clean false.
    EXPECT_FALSE(mask.Contains(32));
}

TEST(LayerTable, UnknownNamesAreLoggedAndLeftOut) {
    LogCapture log;
    EXPECT_EQ(LayerMask::NameToLayer("Lava"), -1);
    EXPECT_EQ(LayerMask::GetMask({"Enemy", "Lava"}), 1 << 8);
    // One entry from each call above: GetMask reports the name too, yet keeps the Enemy bit.
    EXPECT_EQ(log.Count("[Physics]: no layer is named 'Lava'"), 2);
}

TEST(LayerTable, ShippedFileEqualsTheBuiltInTable) {
    const auto file = LayerTable::LoadFile(std::string(STRANDFIRE_DATA_DIR) + "/Physics/Layers.json");
    ASSERT_TRUE(file.has_value());
    const LayerTable& builtIn = LayerTable::BuiltIn();
    // Unnamed layers are compared as well, so a change to only one of the two tables fails here.
    for (int i = 0; i < LayerTable::LayerCount; ++i) {
        EXPECT_EQ(file->NameOf(i), builtIn.NameOf(i)) << i;
        EXPECT_EQ(file->InteractionMask(i), builtIn.InteractionMask(i)) << i;
    }
    EXPECT_EQ(file->Tags(), builtIn.Tags());
    EXPECT_TRUE(builtIn.HasTag("Enemy"));
    EXPECT_TRUE(builtIn.HasTag("Item"));
}

TEST(LayerTable, IgnoredPairsClearBothDirectionsOfTheMatrix) {
    const auto table = LayerTable::FromJson(
        R"({"layers":[{"index":7,"name":"Ground"},{"index":8,"name":"Enemy"}],"ignoredPairs":[["Ground","Enemy"]]})", "test");
    ASSERT_TRUE(table.has_value());
    EXPECT_FALSE(table->Interacts(7, 8));
    EXPECT_FALSE(table->Interacts(8, 7));
    EXPECT_TRUE(table->Interacts(7, 7));
    // Layer 0 has no entry in this JSON and still interacts: pairs are on unless listed.
    EXPECT_TRUE(table->Interacts(8, 0));
    EXPECT_EQ(table->InteractionMask(8) & (1u << 7), 0u);
}

TEST(LayerTable, BadFilesAreRefusedWithOneErrorEach) {
    // Each text is valid up to a single defect, because the loop expects exactly one error for it.
    const char* bad[] = {
        "not json",
        "[]",
        R"({"tags":[]})",
        R"({"layers":[{"index":32,"name":"Far"}]})",
        R"({"layers":[{"index":1,"name":""}]})",
        R"({"layers":[{"index":1,"name":"A"},{"index":1,"name":"B"}]})",
        R"({"layers":[{"index":1,"name":"A"},{"index":2,"name":"A"}]})",
        R"({"layers":[{"index":"1","name":"A"}]})",
        R"({"layers":[{"index":1,"name":"A"}],"ignoredPairs":[["A","Nope"]]})",
        R"({"layers":[{"index":1,"name":"A"}],"ignoredPairs":[["A"]]})",
        R"({"layers":[{"index":1,"name":"A"}],"tags":[3]})",
    };
    for (const char* text : bad) {
        LogCapture log;
        EXPECT_FALSE(LayerTable::FromJson(text, "bad.json").has_value()) << text;
        // Must be an ASSERT, since the next line reads the first entry.
        ASSERT_EQ(log.Lines().size(), 1u) << text;
        EXPECT_NE(log.Lines()[0].text.find("bad.json"), std::string::npos) << text;
    }
    LogCapture log;
    EXPECT_FALSE(LayerTable::LoadFile("/no/such/Layers.json").has_value());
    EXPECT_TRUE(log.ContainsSubstring("/no/such/Layers.json"));
}
