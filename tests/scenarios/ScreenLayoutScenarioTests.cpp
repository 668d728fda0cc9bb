// The shipped pages, as the shipped start-up builds them, laid out for screens of every shape a
// player may have: upright phones (short and tall), tablets both ways, landscape windows from 720p
// to ultra-wide. On each: every button inside the screen, none covering another, none covered, and
// every text readable over the scenery. Headless; the windowed visual test draws three of these.
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/BlackFadeBehavior.h"
#include "game/ui/LevelProgressionPanel.h"
#include "game/ui/UICharacterSuggestion.h"
#include "game/ui/UIComplete.h"
#include "game/ui/UIController.h"
#include "game/ui/UIEndlessGameOver.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIMainMenu.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/support/ScreenLayoutChecks.h"

#include <gtest/gtest.h>

namespace {

using Engine::Vector2;
using Kelvarin::UIController;

constexpr Vector2 Screens[] = {{540, 960},  {1080, 2400}, {768, 1024}, {1024, 768},
                               {1280, 720}, {1920, 1080}, {2560, 1080}};

// Lays the UI out for every screen and collects what is wrong with `scope` on each.
std::vector<std::string> CheckOnEveryScreen(Engine::Runtime& runtime, const Engine::GameObject& scope, bool texts = true) {
    Engine::UiSystem& ui = Engine::UiSystem::Of(runtime);
    // The curtain may still be fading out when a page has opened; it is seen through.
    const UIController* pages = UIController::TryInstance();
    const auto* curtain = pages != nullptr ? pages->GetGameObject().GetComponentInChildren<Kelvarin::BlackFadeBehavior>(true) : nullptr;
    const Engine::Transform* passing = curtain != nullptr ? &curtain->GetTransform() : nullptr;
    std::vector<std::string> problems;
    for (const Vector2 screen : Screens) {
        ui.SetScreenSize(screen);
        const std::string at = fmt::format(" (at {:.0f}x{:.0f})", screen.x, screen.y);
        for (const std::string& p : ScreenLayout::CheckButtons(ui, scope, screen, passing)) problems.push_back(p + at);
        if (texts) {
            Engine::UiDrawList list;
            ui.BuildDrawList(list);
            for (const std::string& p : ScreenLayout::CheckTexts(list, screen)) problems.push_back(p + at);
        }
    }
    ui.SetScreenSize({540, 960});
    return problems;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

TEST(ScreenLayout, MenuHudAndEndPagesHoldTogetherOnEveryScreenShape) {
    Scenario::DataFolder data;
    Scenario::Launch game(data.path);
    UIController* pages = nullptr;
    // A new player's menu shows for a moment before level 1-1 starts by itself.
    ASSERT_TRUE(game.RunUntil([&] {
        pages = UIController::TryInstance();
        const auto* menu = pages != nullptr ? pages->GetPage<Kelvarin::UIMainMenu>() : nullptr;
        return menu != nullptr && menu->State() == Kelvarin::UIPageState::Shown;
    }, 10.0f));
    // The loading screen still stands over a new player's menu at this moment; the pages are
    // what is checked here (the loading screen has its own test).
    if (Engine::GameObject* loading = game.runtime->FindObject("[Loading]")) loading->SetActive(false);
    auto* menu = pages->GetPage<Kelvarin::UIMainMenu>();
    EXPECT_EQ(Lines(CheckOnEveryScreen(*game.runtime, menu->GetGameObject())), "");
    // The level strip is drawn by the menu, not by the switched-off HUD.
    Kelvarin::LevelProgressionPanel* strip = Kelvarin::UIGame::LevelProgressionPanelStatic();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(ScreenLayout::IsBelow(strip->GetTransform(), menu->GetTransform()));
    EXPECT_TRUE(strip->GetGameObject().ActiveInHierarchy());

    // The settings panel covers the menu: only its own buttons are reachable, all of them.
    menu->SettingsButton();
    Engine::Transform* settings = menu->GetTransform().Find(Kelvarin::UIMainMenu::Paths::SettingPanel);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(Lines(CheckOnEveryScreen(*game.runtime, settings->GetGameObject())), "");
    menu->CloseSettingPanel();

    ASSERT_TRUE(game.RunUntil([&] {
        const auto* hud = pages->GetPage<Kelvarin::UIGame>();
        return hud != nullptr && hud->State() == Kelvarin::UIPageState::Shown;
    }, 10.0f));
    auto* hud = pages->GetPage<Kelvarin::UIGame>();
    EXPECT_EQ(Lines(CheckOnEveryScreen(*game.runtime, hud->GetGameObject())), "");
    hud->OnPauseButtonClicked();
    game.runtime->RunFrames(30, 1.0f / 60.0f);  // the panel fades in real time
    ASSERT_NE(hud->PausePanel(), nullptr);
    EXPECT_EQ(Lines(CheckOnEveryScreen(*game.runtime, *hud->PausePanel())), "");
    hud->OnPauseResumeButtonClicked();

    // The end pages as their layouts stand (the flows that open them are other tests' business).
    const std::vector<Kelvarin::UIPage*> ends = {pages->GetPage<Kelvarin::UIComplete>(), pages->GetPage<Kelvarin::UIGameOver>(),
                                                 pages->GetPage<Kelvarin::UIEndlessGameOver>(),
                                                 pages->GetPage<Kelvarin::UICharacterSuggestion>()};
    hud->DisableCanvas();
    for (Kelvarin::UIPage* page : ends) {
        ASSERT_NE(page, nullptr);
        page->EnableCanvas();
        // Texts of these pages stand on their own opaque backgrounds, which their show animations fade in.
        EXPECT_EQ(Lines(CheckOnEveryScreen(*game.runtime, page->GetGameObject(), false)), "") << page->GetGameObject().Name();
        page->DisableCanvas();
    }
    hud->EnableCanvas();
}

}  // namespace
