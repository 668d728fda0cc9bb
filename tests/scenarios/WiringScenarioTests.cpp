// The shipped start-up connects every module: no late link is left empty, except the few whose
// other side is not built yet, each named in GameBootstrap::UnbuiltLinks.
#include "tests/scenarios/GameScenario.h"

#include "game/level/LevelController.h"

#include <algorithm>

namespace {

TEST(WiringScenario, TheShippedStartUpLeavesNoLinkEmptyBeyondTheUnbuiltOnes) {
    Scenario::DataFolder data;
    Scenario::Launch game(data.path);
    ASSERT_TRUE(game.RunUntil([] { return Kelvarin::LevelSystem::LevelController::IsLevelLoaded(); }, 5.0f));
    const std::vector<std::string>& empty = game.game->EmptyLinksAtStart();
    const std::vector<std::string>& unbuilt = Kelvarin::GameBootstrap::UnbuiltLinks();
    std::vector<std::string> unexpected;
    std::copy_if(empty.begin(), empty.end(), std::back_inserter(unexpected), [&](const std::string& link) {
        return std::find(unbuilt.begin(), unbuilt.end(), link) == unbuilt.end();
    });
    EXPECT_TRUE(unexpected.empty()) << "links left empty by the start-up:\n" << fmt::format("{}", fmt::join(unexpected, "\n"));
    // The list of unbuilt links names only links that exist and are still empty.
    for (const std::string& link : unbuilt) {
        EXPECT_NE(std::find(empty.begin(), empty.end(), link), empty.end()) << link << " is connected now: take it off the list";
    }
}

}  // namespace
