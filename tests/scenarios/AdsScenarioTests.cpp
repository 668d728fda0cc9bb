// Ads through the shipped game and its house-ad network: an interstitial page after a completed
// level once the player is past the protection level, a revive bought with the rewarded page, a
// network that never fills (the back-off in the log, the revive refused) and the revenue lines of
// paid impressions in analytics.jsonl.
#include "tests/scenarios/GameScenario.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/character/CharacterBehaviour.h"
#include "game/level/LevelController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIHouseAd.h"
#include "game/ui/UIMainMenu.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

using Kelvarin::UIController;
using Kelvarin::Strandfire::CharacterBehaviour;

namespace {

template <typename Page>
Page* Displayed() {
    UIController* pages = UIController::TryInstance();
    return pages != nullptr && pages->IsPageDisplayed<Page>() ? pages->GetPage<Page>() : nullptr;
}

std::vector<nlohmann::json> AnalyticsLines(const std::filesystem::path& dataFolder) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(dataFolder / "analytics.jsonl");
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
}

// Starts the first level from the menu and kills the character: the failure page opens.
Kelvarin::UIGameOver* DieInTheFirstLevel(Scenario::Launch& game) {
    if (!game.RunUntil([] { return Displayed<Kelvarin::UIMainMenu>() != nullptr; }, 6.0f)) return nullptr;
    Displayed<Kelvarin::UIMainMenu>()->PlayButton();
    if (!game.RunUntil([&] { return game.Said("level LEVEL 1-1 started"); }, 6.0f)) return nullptr;
    // Hit until it falls: the character takes no damage until it wakes, a moment after the start.
    Kelvarin::UIGameOver* over = nullptr;
    game.RunUntil(
        [&] {
            if ((over = Displayed<Kelvarin::UIGameOver>()) != nullptr) return true;
            CharacterBehaviour* character = CharacterBehaviour::Instance();
            if (character != nullptr && !CharacterBehaviour::IsDead) character->TakeDamage(character->MaxHealth() * 10.0f);
            return false;
        },
        6.0f);
    return over;
}

TEST(AdsScenario, ACompletionPastTheProtectionLevelShowsTheInterstitialPageAndThePilotGoesOn) {
    Scenario::DataFolder data;
    Scenario::WriteAdNetwork(data.path, {{"initLatencySeconds", 0}, {"loadLatencySeconds", 0}, {"fillRate", 1},
                                         {"failureRate", 0}, {"countdownSeconds", {{"interstitial", 3}}}});
    // After the first level the pass level is 1: past a protection level of 1.
    std::ofstream(data.path / "remote_config.json") << R"({"InterProtectionLevel": 1})";
    Scenario::Launch game(data.path, /*autoplay=*/true);
    int adFrames = 0;
    std::string advertised;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            if (const Kelvarin::UIHouseAd* ad = Scenario::DisplayedHouseAd()) {
                ++adFrames;
                advertised = ad->TitleText();
            }
            return game.Said("level LEVEL 1-2 started");
        },
        240.0f))
        << ::testing::PrintToString(game.progress);
    // Shown at least for its countdown, then closed by the pilot.
    EXPECT_GE(adFrames, 3 * 60);
    EXPECT_FALSE(advertised.empty());
    EXPECT_EQ(Scenario::DisplayedHouseAd(), nullptr);
    const std::vector<std::string> names = Scenario::AnalyticsNames(data.path);
    const auto at = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    ASSERT_LT(at("ClassicPassLevel_show_inter"), static_cast<long>(names.size()));
    EXPECT_LT(at("level_end_1_1"), at("ClassicPassLevel_show_inter"));
    EXPECT_LT(at("ClassicPassLevel_show_inter"), at("ad_impression"));
    EXPECT_LT(at("ad_impression"), at("level_start_1_2"));
}

TEST(AdsScenario, AReviveWaitsForTheRewardedPageAndItsRevenueReachesAnalytics) {
    Scenario::DataFolder data;
    Scenario::WriteAdNetwork(data.path, {{"initLatencySeconds", 0}, {"loadLatencySeconds", 0}, {"fillRate", 1},
                                         {"failureRate", 0}, {"revenue", {{"rewarded", 0.02}}},
                                         {"countdownSeconds", {{"rewarded", 2}}}});
    Scenario::Launch game(data.path);
    Kelvarin::UIGameOver* over = DieInTheFirstLevel(game);
    ASSERT_NE(over, nullptr);
    ASSERT_TRUE(over->ReviveButtonButton()->Click());
    ASSERT_TRUE(game.RunUntil([] { return Scenario::DisplayedHouseAd() != nullptr; }, 1.0f));
    Kelvarin::UIHouseAd* ad = Scenario::DisplayedHouseAd();
    // The countdown holds the close button; the player is not revived while the ad plays.
    EXPECT_FALSE(ad->GetCloseButton()->Click());
    game.RunSeconds(1.0f);
    EXPECT_TRUE(CharacterBehaviour::IsDead || Displayed<Kelvarin::UIGameOver>() != nullptr);
    const std::vector<std::string> whileShown = Scenario::AnalyticsNames(data.path);
    EXPECT_EQ(std::count(whileShown.begin(), whileShown.end(), "level_revive"), 0);
    ASSERT_TRUE(Scenario::CloseHouseAd(game));
    ASSERT_TRUE(game.RunUntil([] { return Displayed<Kelvarin::UIGame>() != nullptr; }, 3.0f));
    const CharacterBehaviour* character = CharacterBehaviour::Instance();
    ASSERT_NE(character, nullptr);
    EXPECT_FLOAT_EQ(character->CurrentHealth(), character->MaxHealth());

    // The impression's lines: the three analytics reports with their six parameters, and the
    // social revenue events of a first day.
    bool impression = false, socialRevenue = false, firstDay = false;
    for (const nlohmann::json& line : AnalyticsLines(data.path)) {
        const std::string name = line.value("name", "");
        if (line.value("sdk", "") == "analytics" && name == "ad_impression") {
            impression = true;
            EXPECT_EQ(line["params"].value("ad_format", ""), "REWARDED");
            EXPECT_DOUBLE_EQ(line["params"].value("value", 0.0), 0.02);
            EXPECT_EQ(line["params"].value("currency", ""), "USD");
        }
        if (line.value("sdk", "") == "social" && name == "Ad_Impression_Revenue") {
            socialRevenue = true;
            EXPECT_NEAR(line.value("value", 0.0), 0.02, 1e-6);
        }
        if (line.value("sdk", "") == "social" && name == "fb_mobile_complete_registration") {
            firstDay = true;
            EXPECT_NEAR(line.value("value", 0.0), 20.0, 1e-6);
        }
    }
    EXPECT_TRUE(impression);
    EXPECT_TRUE(socialRevenue);
    EXPECT_TRUE(firstDay);
    const std::vector<std::string> names = Scenario::AnalyticsNames(data.path);
    const auto at = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_LT(at("Revival_show_reward"), at("level_revive"));
    EXPECT_LT(at("level_revive"), static_cast<long>(names.size()));
}

TEST(AdsScenario, ANetworkThatNeverFillsBacksOffInTheLogAndTheReviveAnswersFailure) {
    Scenario::DataFolder data;
    Scenario::WriteAdNetwork(data.path, {{"initLatencySeconds", 0}, {"loadLatencySeconds", 0}, {"fillRate", 0}, {"failureRate", 0}});
    {
        Engine::LogCapture log;
        Scenario::Launch game(data.path);
        // The game time of every rewarded load failure while the menu waits.
        const std::string failure = "Rewarded Ad Failed to Load: 204 - No fill";
        std::vector<float> failedAt;
        ASSERT_FALSE(game.RunUntil(
            [&] {
                const int count = log.Count(failure);
                while (static_cast<int>(failedAt.size()) < count) failedAt.push_back(game.runtime->GetTime().time);
                return false;
            },
            130.0f));
        ASSERT_GE(failedAt.size(), 7u);
        const std::vector<float> expected = {2, 4, 8, 16, 32, 64};
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(failedAt[i + 1] - failedAt[i], expected[i], 0.05f) << "wait after failure " << i + 1;
        }
        EXPECT_GE(log.Count("Interstitial Ad Load Failed: 204 - No fill"), 7);
    }
    // Another launch on the same network: the revive finds no ad.
    Scenario::Launch game(data.path);
    Kelvarin::UIGameOver* over = DieInTheFirstLevel(game);
    ASSERT_NE(over, nullptr) << ::testing::PrintToString(game.progress);
    ASSERT_TRUE(over->ReviveButtonButton()->Click());
    // No ad to show: the revive fails at once, the error tip says so and the level is replayed.
    EXPECT_EQ(Scenario::DisplayedHouseAd(), nullptr);
    ASSERT_NE(over->RequestErrorTip(), nullptr);
    EXPECT_TRUE(over->RequestErrorTip()->ActiveSelf());
    EXPECT_TRUE(game.RunUntil([] { return Displayed<Kelvarin::UIMainMenu>() != nullptr; }, 5.0f));
    const std::vector<std::string> names = Scenario::AnalyticsNames(data.path);
    EXPECT_NE(std::find(names.begin(), names.end(), "Revival_show_reward"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "level_revive"), names.end());
}

TEST(AdsScenario, WithoutAdsEveryRequestIsAnsweredAtOnceAndNoAdPageExists) {
    Scenario::DataFolder data;
    Scenario::Launch game(data.path, false, {}, STRANDFIRE_DATA_DIR, [](Kelvarin::GameBootOptions& o) { o.Ads = false; });
    Kelvarin::UIGameOver* over = DieInTheFirstLevel(game);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(UIController::TryInstance()->GetPage<Kelvarin::UIHouseAd>(), nullptr);
    ASSERT_TRUE(over->ReviveButtonButton()->Click());
    ASSERT_TRUE(game.RunUntil([] { return Displayed<Kelvarin::UIGame>() != nullptr; }, 3.0f));
    const std::vector<std::string> names = Scenario::AnalyticsNames(data.path);
    EXPECT_EQ(std::find(names.begin(), names.end(), "Revival_show_reward"), names.end());  // no SDK was asked
    EXPECT_NE(std::find(names.begin(), names.end(), "level_revive"), names.end());
}

}  // namespace
