// The upgrade pages drawn in a real window: opened from the menu's tabs, the selected panel's buy
// button and the close button are inside the window and nothing covers them, the texts are readable,
// and the pictures made from the models are drawn.
#include "engine/render/RenderWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/level/LevelController.h"
#include "game/level/LevelSave.h"
#include "game/persistence/CurrenciesController.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/TutorialBaseSave.h"
#include "game/ui/CharacterPanelUI.h"
#include "game/ui/ModelPreview.h"
#include "game/ui/UICharactersPanel.h"
#include "game/ui/UIController.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIWeaponPage.h"
#include "tests/app/WindowedGame.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/support/ScreenLayoutChecks.h"

#include <gtest/gtest.h>

namespace {

using Engine::Vector2;
using Kelvarin::UIController;

template <typename Page>
Page* ShownPage() {
    UIController* pages = UIController::TryInstance();
    Page* page = pages != nullptr ? pages->GetPage<Page>() : nullptr;
    return page != nullptr && page->State() == Kelvarin::UIPageState::Shown ? page : nullptr;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// `button` is inside the window and the topmost thing under its centre.
void ExpectReachable(Engine::UiSystem& ui, const Engine::Button* button, Vector2 window) {
    ASSERT_NE(button, nullptr);
    ui.UpdateLayout();
    const Engine::UiRect r = button->GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
    EXPECT_TRUE(ScreenLayout::Inside(r, window)) << ScreenLayout::PathOf(button->GetGameObject()) << " " << ScreenLayout::Describe(r);
    std::vector<Engine::Graphic*> hits;
    ui.RaycastAll((r.min + r.max) * 0.5f, hits);
    ASSERT_FALSE(hits.empty()) << ScreenLayout::PathOf(button->GetGameObject()) << " is not hit";
    EXPECT_TRUE(ScreenLayout::IsBelow(hits.front()->GetTransform(), button->GetTransform()))
        << ScreenLayout::PathOf(button->GetGameObject()) << " is covered by " << ScreenLayout::PathOf(hits.front()->GetGameObject());
}

void CheckUpgradePage(Engine::Runtime& runtime, const Kelvarin::UIUpgradesPageCore& page, Vector2 window) {
    Engine::UiSystem& ui = Engine::UiSystem::Of(runtime);
    ExpectReachable(ui, page.SelectedBuyButton(), window);
    ExpectReachable(ui, page.CloseButton(), window);
    Engine::UiDrawList list;
    ui.BuildDrawList(list);
    // The strip scrolls: panels beyond the window's edges are meant to be out of view.
    std::vector<std::string> problems = ScreenLayout::CheckTexts(list, window);
    std::erase_if(problems, [](const std::string& problem) { return problem.find("leaves the window") != std::string::npos; });
    EXPECT_EQ(Lines(problems), "") << page.GetGameObject().Name();
}

class WindowedUpgradePages : public ::testing::TestWithParam<Vector2> {};

TEST_P(WindowedUpgradePages, TheTabsOpenPagesWhoseBuyAndCloseButtonsAreInViewAndUncovered) {
    const Vector2 size = GetParam();
    const int w = static_cast<int>(size.x);
    const int h = static_cast<int>(size.y);
    Windowed::TempFolder data("upgrades-" + std::to_string(w) + "x" + std::to_string(h));
    {
        // A returning player who has seen the upgrade tours, saved before the window opens: level
        // 1-1 done, so the menu waits for the player (a fresh save's first-level tutorial starts
        // play on its own once the loading ends, which may be while a page is open), and no tour
        // covers the pages under test.
        Scenario::Launch first(data.path);
        ASSERT_TRUE(first.RunUntil([] { return Kelvarin::LevelSystem::LevelController::IsLevelLoaded(); }, 6.0f));
        Kelvarin::SaveController::GetSaveObject<Kelvarin::LevelSystem::LevelSave>("level")->LevelIndex = 1;
        for (const Kelvarin::TutorialID tour : {Kelvarin::TutorialID::CharacterUpgrade, Kelvarin::TutorialID::WeaponUpgrade}) {
            Kelvarin::SaveController::GetSaveObject<Kelvarin::TutorialBaseSave>(Kelvarin::TutorialBaseSave::UniqueName(tour))
                ->isFinished = true;
        }
        Kelvarin::SaveController::MarkAsSaveIsRequired();
    }
    Strandfire::GameSession session(Windowed::WindowOptions(data.path, w, h));
    ASSERT_TRUE(session.IsReady());
    Engine::Runtime& runtime = session.GetRuntime();
    Engine::Application& app = session.GetApplication();
    const std::filesystem::path charactersShot = data.path / "characters.png";
    const std::filesystem::path weaponsShot = data.path / "weapons.png";
    int picturedParts = 0;

    Windowed::Script script(runtime);
    script.WaitFor("main menu shown", [] { return ShownPage<Kelvarin::UIMainMenu>() != nullptr; })
        .Then("coins once the menu is up", [] {
            // Set at start, they would open the upgrade tour over the pages.
            Windowed::DropLoadingScreen();
            Kelvarin::CurrenciesController::Set(Kelvarin::LevelSystem::CurrencyType::Coin, 5000);
        })
        .Then("character tab", [] { ShownPage<Kelvarin::UIMainMenu>()->GetCharacterTab().Button()->Click(); },
              [] { return ShownPage<Kelvarin::UICharactersPanel>() != nullptr; })
        .Then("characters page checked", [&] {
            const auto* page = ShownPage<Kelvarin::UICharactersPanel>();
            CheckUpgradePage(runtime, *page, size);
            for (const auto& panel : page->ItemPanels()) picturedParts += panel.Get()->Preview()->PartsCount();
            app.RequestScreenshot(charactersShot.string());
        })
        .Pause("shot written", 0.1)
        .Then("closed", [] { ShownPage<Kelvarin::UICharactersPanel>()->CloseButton()->Click(); },
              [] { return ShownPage<Kelvarin::UIMainMenu>() != nullptr; })
        .Then("weapon tab", [] { ShownPage<Kelvarin::UIMainMenu>()->GetWeaponTab().Button()->Click(); },
              [] { return ShownPage<Kelvarin::UIWeaponPage>() != nullptr; })
        .Then("weapon page checked", [&] {
            CheckUpgradePage(runtime, *ShownPage<Kelvarin::UIWeaponPage>(), size);
            app.RequestScreenshot(weaponsShot.string());
        })
        .Pause("shot written", 0.1);
    if (!Windowed::RunScripted(session, script)) GTEST_SKIP() << "no window can be opened here";
    ASSERT_TRUE(script.Finished()) << script.Failure();
    EXPECT_TRUE(std::filesystem::exists(charactersShot));
    EXPECT_TRUE(std::filesystem::exists(weaponsShot));
    EXPECT_GT(picturedParts, 0) << "no character was pictured from its model";
    if (const char* keep = std::getenv("STRANDFIRE_KEEP_SHOTS")) {
        std::filesystem::copy_file(charactersShot, std::filesystem::path(keep) / ("characters-" + std::to_string(w) + "x" + std::to_string(h) + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(weaponsShot, std::filesystem::path(keep) / ("weapons-" + std::to_string(w) + "x" + std::to_string(h) + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

INSTANTIATE_TEST_SUITE_P(UprightAndLandscape, WindowedUpgradePages, ::testing::Values(Vector2{540, 960}, Vector2{1280, 720}),
                         [](const ::testing::TestParamInfo<Vector2>& param) {
                             return std::to_string(static_cast<int>(param.param.x)) + "x" + std::to_string(static_cast<int>(param.param.y));
                         });

}  // namespace
