/*
 * Loads typed JSON assets and text resources from a folder of fixture files and checks both the
 * values and the error texts. StartSettings is filled by the ReadJson overload below, so a key
 * that fails there turns the whole load into an error result. The current-library pointer is
 * shared by the whole process, so the test that sets it also leaves it cleared.
 */
#include "engine/content/ContentLibrary.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

std::filesystem::path Fixtures() { return std::filesystem::path(STRANDFIRE_TESTS_DIR) / "engine" / "content" / "fixtures"; }

struct StartSettings {
    int StartCoins = 0;
    std::string Title;
};

// Both keys are required and startCoins must lie in 0..100000. It is read first, which is why the
// wrong-file test below gets /startCoins as its first error.
void ReadJson(const JsonReader& r, StartSettings& s) {
    s.StartCoins = r.Required<int>("startCoins", Range<int>{0, 100000});
    s.Title = r.Required<std::string>("title");
}

TEST(ContentLibrary, TypedAssetsAreLoadedOnceAndShared) {
    ContentLibrary content(Fixtures());
    auto first = content.Get<StartSettings>("levels.json");
    ASSERT_TRUE(first.Ok()) << FormatErrors(first.Errors());
    EXPECT_EQ(first.Value()->StartCoins, 50);
    EXPECT_EQ(first.Value()->Title, "Strandfire");
    auto second = content.Get<StartSettings>("levels.json");
    ASSERT_TRUE(second.Ok());
    // The first result is still held here, so equal addresses mean a shared object and not reused
    // memory.
    EXPECT_EQ(first.Value().get(), second.Value().get());
}

TEST(ContentLibrary, ErrorsNameTheFileRelativeToTheContentRoot) {
    ContentLibrary content(Fixtures());
    auto missing = content.Get<StartSettings>("Levels/Nope.json");
    ASSERT_FALSE(missing.Ok());
    EXPECT_EQ(missing.FirstError().Message(), "Levels/Nope.json: /: expected a readable JSON file, got no such file");
    // The text table is an object of strings, not the settings struct.
    auto wrong = content.LoadAs<StartSettings>("Lang/en/content.json");
    ASSERT_FALSE(wrong.Ok());
    EXPECT_EQ(wrong.FirstError().Message(), "Lang/en/content.json: /startCoins: expected integer, got missing");
}

TEST(ContentLibrary, CurrentLibraryIsClearedWhenItDies) {
    EXPECT_EQ(ContentLibrary::TryCurrent(), nullptr);
    {
        ContentLibrary content(Fixtures());
        content.MakeCurrent();
        EXPECT_EQ(&ContentLibrary::Current(), &content);
    }
    EXPECT_EQ(ContentLibrary::TryCurrent(), nullptr);
    // This library outlives the ClearCurrent call, so the null pointer comes from that call and
    // not from a destructor.
    ContentLibrary other(Fixtures());
    other.MakeCurrent();
    ContentLibrary::ClearCurrent();
    EXPECT_EQ(ContentLibrary::TryCurrent(), nullptr);
}

TEST(TextResources, LoadsByNameJsonBeforeTextAndNoneWhenMissing) {
    const TextResources texts(Fixtures());
    const auto en = texts.Load("Lang/en/content");
    ASSERT_TRUE(en.has_value());
    EXPECT_EQ(nlohmann::json::parse(*en).at("LEVEL"), "Level");
    EXPECT_EQ(texts.Load("Notes/credits"), std::optional<std::string>("Made by the Strandfire team.\n"));
    EXPECT_EQ(texts.Load("Lang/xx/content"), std::nullopt);
    EXPECT_EQ(texts.Load("Lang/en/content").value(), *en);  // cached answer is the same text
}

TEST(TextResources, NamesOutsideTheContentRootAreRefused) {
    const TextResources texts(Fixtures() / "Lang");
    // With Lang as the root, "../levels" would reach the real levels.json one folder up, so a null
    // result there is a refusal and not a file that happens to be absent.
    for (const char* name : {"../levels", "/etc/passwd", "en/../../levels", "", "en//content"}) {
        // A new capture for each name keeps an earlier refusal from satisfying the check.
        LogCapture log;
        EXPECT_EQ(texts.Load(name), std::nullopt) << name;
        EXPECT_TRUE(log.ContainsSubstring("[Text Resources]: '")) << name;
    }
}

}  // namespace
}  // namespace Engine
