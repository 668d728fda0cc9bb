// Experience: levels from the table, one level per grant, the bar's fraction, the saved record,
// and the checks of the shipped tables' rules.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/persistence/EconomyDatabases.h"
#include "game/persistence/ExperienceController.h"
#include "game/persistence/SaveController.h"
#include "tests/game/persistence/TempDataFolder.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace Kelvarin {
namespace {

// Entry 0 stands for level 1, so Table({0, 100, 200}) makes level 3 need 200 points.
ExperienceDatabase Table(const std::vector<int>& required) {
    ExperienceDatabase database;
    for (const int points : required) database.experienceData.push_back({points, 0});
    return database;
}

// Both controllers keep static state that outlives a test, so they are reset before and after each
// one. Each test saves into its own folder member.
class Experience : public ::testing::Test {
protected:
    void SetUp() override {
        SaveController::Reset();
        ExperienceController::Reset();
        // The folder is set after the reset and before Initialise, so that the save system starts
        // on the test's folder.
        SaveController::UseDataFolder(folder.path);
        SaveController::Initialise(false, false, 0.0f);
    }
    void TearDown() override {
        ExperienceController::Reset();
        SaveController::Reset();
    }

    // The database is handed over before Initialise. It is a member of the fixture, so the pointer
    // stays valid for the whole test.
    ExperienceController& Start() {
        auto& controller = runtime.CreateObject("GameController").AddComponent<ExperienceController>();
        controller.SetDatabase(&database);
        controller.Initialise();
        return controller;
    }

    PersistenceTest::TempDataFolder folder;
    Engine::Runtime runtime;
    // Ten levels, 100 points apart.
    ExperienceDatabase database = Table({0, 100, 200, 300, 400, 500, 600, 700, 800, 900});
};

TEST_F(Experience, AGrantRaisesTheLevelByOneAtMostAndTheNextGrantTakesTheNextStep) {
    ExperienceController& xp = Start();
    int increases = 0;
    int gains = 0;
    ExperienceController::OnLevelIncreased.Add([&] { ++increases; });
    ExperienceController::OnExperienceGained.Add([&] { ++gains; });
    EXPECT_EQ(xp.CurrentLevel(), 1);

    // 250 points pass the 200 that level 3 needs, but one grant moves the level by one step, to 2.
    // The grant of 0 then takes the pending step to 3. With 10 more there are 260 points, short of
    // the 300 for level 4, so the level stays.
    ExperienceController::GainXPPoints(250);  // enough for level 3
    EXPECT_EQ(xp.ExperiencePoints(), 250);
    EXPECT_EQ(xp.CurrentLevel(), 2);
    ExperienceController::GainXPPoints(0);
    EXPECT_EQ(xp.CurrentLevel(), 3);
    ExperienceController::GainXPPoints(10);
    EXPECT_EQ(xp.CurrentLevel(), 3);
    EXPECT_EQ(increases, 2);
    // The grant of 0 also counts as a gain, so three grants give three gain events but two level
    // increases.
    EXPECT_EQ(gains, 3);
    EXPECT_EQ(ExperienceController::CurrentExperienceLevel(), 3);
}

TEST_F(Experience, LevelsBeyondTheTableUseItsLastEntryAndTheBarIsEmptyThere) {
    ExperienceController& xp = Start();
    struct Case {
        int level;
        int points;
        int required;
        float fraction;
    };
    // The fraction is the points above the level's own requirement, divided by the distance to the
    // next one. Level 3 with 260 points gives (260 - 200) / 100 = 0.6. Level 9 with 1000 gives 200
    // / 100, which is capped at 1. From level 10 on there is no next entry, so the bar shows 0.
    for (const Case& c : {Case{1, 50, 0, 0.5f}, Case{3, 260, 200, 0.6f}, Case{9, 1000, 800, 1.0f},
                          Case{10, 950, 900, 0.0f}, Case{12, 5000, 900, 0.0f}}) {
        // The setters store values without raising the level: 1000 points would be enough for
        // level 10, but the bar is still that of level 9.
        xp.SetCurrentLevel(c.level);
        xp.SetExperiencePoints(c.points);
        EXPECT_EQ(ExperienceController::GetXpPointsRequiredForLevel(c.level), c.required) << c.level;
        EXPECT_FLOAT_EQ(xp.ProgressFraction(), c.fraction) << c.level;
    }
    // The loop left the level at 12, past the table, and the last entry answers for it.
    EXPECT_EQ(xp.CurrentLevelData()->Level, 10);
    EXPECT_EQ(ExperienceController::GetXpPointsRequiredForLevel(0), 0);
}

TEST_F(Experience, ARecordAtTheLargestIntStaysThereInsteadOfWrapping) {
    // An edited save can hold any int; a grant must never turn it negative (or overflow at all).
    ExperienceController& xp = Start();
    xp.SetCurrentLevel(std::numeric_limits<int>::max());
    // The grant of 500 would go 490 past the largest int, so the sum has to be limited before it
    // can overflow. The level is at the limit as well and must not be stepped further.
    xp.SetExperiencePoints(std::numeric_limits<int>::max() - 10);
    ExperienceController::GainXPPoints(500);
    EXPECT_EQ(xp.ExperiencePoints(), std::numeric_limits<int>::max());
    EXPECT_EQ(xp.CurrentLevel(), std::numeric_limits<int>::max());
    EXPECT_FLOAT_EQ(xp.ProgressFraction(), 0.0f);
}

TEST_F(Experience, AGrantFloatsItsPointsOverTheCharacterAndFillsTheBarWhenTheGainLands) {
    ExperienceController& xp = Start();
    std::vector<std::string> texts;
    std::vector<float> fills;
    // Keeps the completion callback, so that the test decides when the animation ends.
    std::function<void()> landing;
    auto& links = ExperienceController::Links();
    links.CharacterPosition = [] { return std::optional<Engine::Vector3>(Engine::Vector3(1.0f, 0.0f, 2.0f)); };
    links.ShowFloatingText = [&](const std::string& style, const std::string& text, Engine::Vector3 position) {
        texts.push_back(style + " " + text);
        // The character stands at (1, 0, 2), so the text appears 3 further along x and 6 higher.
        EXPECT_EQ(position, Engine::Vector3(4.0f, 6.0f, 2.0f));
    };
    links.PlayGainAnimation = [&](Engine::Vector3, std::function<void()> onComplete) { landing = std::move(onComplete); };
    links.SetBarFill = [&](float fraction) { fills.push_back(fraction); };

    ExperienceController::GainXPPoints(150);
    EXPECT_EQ(texts, std::vector<std::string>{"Stars +150"});
    EXPECT_TRUE(fills.empty());  // waits for the animation
    // Stops the test here if no callback was handed over, since calling an empty std::function
    // throws.
    ASSERT_TRUE(landing);
    landing();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_FLOAT_EQ(fills[0], 0.5f);  // level 2 now: 150 of 100..200
    EXPECT_EQ(xp.CurrentLevel(), 2);
}

TEST_F(Experience, TheRecordKeepsLevelAndPointsAcrossARestart) {
    ExperienceController::GainXPPoints(5);  // before the controller exists: dropped
    ExperienceController& xp = Start();
    EXPECT_EQ(xp.ExperiencePoints(), 0);
    ExperienceController::GainXPPoints(120);
    // The wait makes sure the record is on disk before the reset below discards the state in
    // memory.
    SaveController::Save(true);
    SaveController::WaitForPendingSave();

    // Resetting both controllers stands in for a restart: what is found afterwards can only have
    // come from the folder.
    ExperienceController::Reset();
    SaveController::Reset();
    SaveController::UseDataFolder(folder.path);
    SaveController::Initialise(false, false, 0.0f);
    // Read before a new controller starts, so the values are those loaded from the save. 120
    // points passed the 100 for level 2.
    const auto* record = SaveController::GetSaveObject<ExperienceSave>(ExperienceSave::UniqueName);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->currentLevel, 2);
    EXPECT_EQ(record->currentExperiencePoints, 120);
    ExperienceController& again = Start();
    EXPECT_EQ(again.CurrentLevel(), 2);
}

TEST(EconomyDatabases, ReportsBrokenTables) {
    struct Case {
        const char* what;
        std::vector<int> levels;
        int coins;  // currencies of type Coin listed
        std::string expected;
    };
    // In the "not rising" case levels 2 and 3 both need 100; equal counts as not rising. The path
    // index is one less than the level, so level 3 is reported as entry 2.
    const std::vector<Case> cases{
        {"empty table", {}, 1, "/experienceData: expected at least one level"},
        {"level 1 needs points", {10, 100}, 1, "/experienceData/0/experienceRequired: expected 0"},
        {"not rising", {0, 100, 100}, 1, "/experienceData/2/experienceRequired: expected more than level 2 needs"},
        {"no coin", {0, 100}, 0, "/currencies: expected a Coin currency"},
        {"coin twice", {0, 100}, 2, "/currencies/1/currencyType: expected a currency type listed once"},
    };
    for (const Case& c : cases) {
        CurrenciesDatabase currencies;
        // A default-constructed currency counts as a Coin, so two of them make a duplicate.
        for (int i = 0; i < c.coins; ++i) currencies.currencies.emplace_back();
        std::string all;
        // The messages are joined and searched for the expected part, so a case may raise further
        // errors without failing.
        for (const auto& e : EconomyDatabases::Check(currencies, Table(c.levels), nullptr)) all += e.Message() + "\n";
        EXPECT_NE(all.find(c.expected), std::string::npos) << c.what << ":\n" << all;
    }
    CurrenciesDatabase good;
    good.currencies.emplace_back();
    // The counterpart to the broken cases: one Coin and a rising table that starts at 0 must give
    // no error at all.
    EXPECT_TRUE(EconomyDatabases::Check(good, Table({0, 100, 250}), nullptr).empty());
}

}  // namespace
}  // namespace Kelvarin
