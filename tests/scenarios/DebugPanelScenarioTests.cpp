// The developer's debug panel in the shipped game: only a developer build (--dev) has it; ten taps
// on the hidden corner open it and store the flag, its skip-ads switch drives the ad manager and is
// stored, the stored flag sets the panel up at the next developer start, and its commands act.
#include "tests/scenarios/GameScenario.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/ads/AdManager.h"
#include "game/level/LevelController.h"
#include "game/level/LevelSave.h"
#include "game/persistence/CurrenciesController.h"
#include "game/persistence/GameData.h"
#include "game/persistence/SaveController.h"
#include "game/ui/DebugPanel.h"
#include "game/ui/SliderSwitch.h"
#include "game/ui/UIController.h"
#include "game/ui/UIMainMenu.h"

using GameData = Game::GameData::GameData;
using Kelvarin::DebugEntry;
using Kelvarin::DebugPanel;
using Kelvarin::UIController;

namespace {

bool MenuShown() {
    const UIController* pages = UIController::TryInstance();
    return pages != nullptr && pages->IsPageDisplayed<Kelvarin::UIMainMenu>();
}

DebugEntry* Entry() {
    UIController* pages = UIController::TryInstance();
    Engine::Transform* found = pages != nullptr ? pages->GetTransform().Find("DebugEntry") : nullptr;
    return found != nullptr ? found->GetGameObject().GetComponent<DebugEntry>() : nullptr;
}

const auto DevBuild = [](Kelvarin::GameBootOptions& options) { options.DevMode = true; };

TEST(DebugPanelScenario, APlayersBuildHasNoPanelEvenWithTheStoredFlag) {
    Scenario::DataFolder data;
    {
        Scenario::Launch first(data.path);
        ASSERT_TRUE(first.RunUntil(MenuShown, 6.0f));
        EXPECT_EQ(first.game->GetDebugPanel(), nullptr);
        EXPECT_EQ(Entry(), nullptr);
        GameData::isOpenDebug.SetValue(true);  // left on the device by a developer build
    }
    Engine::LogCapture log;
    Scenario::Launch game(data.path);
    ASSERT_TRUE(game.RunUntil(MenuShown, 6.0f));
    EXPECT_EQ(game.game->GetDebugPanel(), nullptr);
    EXPECT_EQ(Entry(), nullptr);
    EXPECT_FALSE(log.Contains("[Initialiser]: the debug panel is switched on"));
}

TEST(DebugPanelScenario, TenTapsOpenTheDevelopersPanelAndItsSwitchesAndCommandsAct) {
    Scenario::DataFolder data;
    {
        Scenario::Launch game(data.path, false, {}, STRANDFIRE_DATA_DIR, DevBuild);
        ASSERT_TRUE(game.RunUntil(MenuShown, 6.0f));
        DebugPanel* panel = game.game->GetDebugPanel();
        DebugEntry* entry = Entry();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(panel->IsSetUp());  // no stored flag yet
        for (int tap = 1; tap < DebugEntry::TapsToOpen; ++tap) ASSERT_TRUE(entry->GetButton()->Click());
        EXPECT_FALSE(panel->IsOpen());
        EXPECT_FALSE(GameData::isOpenDebug.Value());
        ASSERT_TRUE(entry->GetButton()->Click());
        EXPECT_TRUE(panel->IsOpen());
        EXPECT_TRUE(GameData::isOpenDebug.Value());

        // Skip ads: the ad manager's flag and the stored switch follow the click.
        game.RunSeconds(0.1f);  // the switch binds its button before its first frame
        auto& ads = Game::AD::AdManager::Instance();
        EXPECT_FALSE(ads.IsSkipAd());
        ASSERT_TRUE(panel->ButtonAt(DebugPanel::Paths::SkipAdButton)->Click());
        EXPECT_TRUE(ads.IsSkipAd());
        EXPECT_TRUE(GameData::debugIsCloseAd.Value());

        const int coins = Kelvarin::CurrenciesController::Get(Kelvarin::LevelSystem::CurrencyType::Coin);
        ASSERT_TRUE(panel->ButtonAt(DebugPanel::Paths::AddCoins)->Click());
        EXPECT_EQ(Kelvarin::CurrenciesController::Get(Kelvarin::LevelSystem::CurrencyType::Coin), coins + 1000);

        auto* save = Kelvarin::SaveController::GetSaveObject<Kelvarin::LevelSystem::LevelSave>("level");
        ASSERT_NE(save, nullptr);
        const int levelBefore = save->LevelIndex;
        ASSERT_TRUE(panel->ButtonAt(DebugPanel::Paths::NextLevel)->Click());
        EXPECT_EQ(save->LevelIndex, levelBefore + 1);
        ASSERT_TRUE(panel->ButtonAt(DebugPanel::Paths::Close)->Click());
        EXPECT_FALSE(panel->IsOpen());
        game.RunSeconds(1.0f);
    }
    // The next developer start sets the panel up from the stored flag; the switch shows the
    // stored value without skipping ads until it is changed.
    Scenario::Launch game(data.path, false, {}, STRANDFIRE_DATA_DIR, DevBuild);
    ASSERT_TRUE(game.RunUntil(MenuShown, 6.0f));
    DebugPanel* panel = game.game->GetDebugPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsSetUp());
    EXPECT_FALSE(panel->IsOpen());
    ASSERT_NE(panel->SkipAdSwitch(), nullptr);
    EXPECT_TRUE(panel->SkipAdSwitch()->CurrentStatus());
    EXPECT_FALSE(Game::AD::AdManager::Instance().IsSkipAd());
}

}  // namespace
