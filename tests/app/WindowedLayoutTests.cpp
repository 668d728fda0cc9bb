// The visual test: the real game drawn in a window upright (540x960) and landscape (1280x720,
// 1920x1080). The main menu and the HUD are checked where the player sees them: the laid-out
// buttons of the shipped pages inside the window, apart and uncovered, the texts readable, and the
// screenshot drawn over the whole window (not the old size in a corner), then once more after the
// window was resized and after fullscreen. In the languages of every script family, the main menu
// and the completion page are drawn with a glyph for every character and kept as pictures.
#include "engine/render/RenderWorld.h"
#include "engine/render/TextShaper.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/ui/BlackFadeBehavior.h"
#include "game/ui/UIComplete.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIMainMenu.h"
#include "tests/app/WindowedGame.h"
#include "tests/support/ScreenLayoutChecks.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>

namespace {

using Engine::Vector2;
using Kelvarin::UIController;

struct Shot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

Shot LoadPng(const std::filesystem::path& path) {
    Shot shot;
    int channels = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &shot.width, &shot.height, &channels, 4);
    if (data != nullptr) {
        shot.rgba.assign(data, data + static_cast<size_t>(shot.width) * shot.height * 4);
        stbi_image_free(data);
    }
    return shot;
}

// The share of each quarter of the picture that is not the clear colour: a frame drawn at an old,
// smaller size leaves whole quarters of nothing but clear colour.
std::array<float, 4> DrawnShareOfQuarters(const Shot& shot) {
    const Engine::Color clear = Engine::Color::FromHex("#1B1F2A");
    const int c[3] = {static_cast<int>(clear.r * 255.0f + 0.5f), static_cast<int>(clear.g * 255.0f + 0.5f),
                      static_cast<int>(clear.b * 255.0f + 0.5f)};
    std::array<int, 4> drawn{};
    std::array<int, 4> total{};
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const unsigned char* p = &shot.rgba[(static_cast<size_t>(y) * shot.width + x) * 4];
            const int q = (x * 2 / shot.width) + 2 * (y * 2 / shot.height);
            ++total[static_cast<size_t>(q)];
            if (std::abs(p[0] - c[0]) + std::abs(p[1] - c[1]) + std::abs(p[2] - c[2]) > 24) ++drawn[static_cast<size_t>(q)];
        }
    }
    std::array<float, 4> share{};
    for (size_t i = 0; i < 4; ++i) share[i] = total[i] > 0 ? static_cast<float>(drawn[i]) / static_cast<float>(total[i]) : 0.0f;
    return share;
}

void ExpectDrawnOverTheWholeWindow(const std::filesystem::path& path, int width, int height) {
    SCOPED_TRACE(path.filename().string());
    ASSERT_TRUE(std::filesystem::exists(path));
    const Shot shot = LoadPng(path);
    ASSERT_EQ(shot.width, width);
    ASSERT_EQ(shot.height, height);
    const std::array<float, 4> share = DrawnShareOfQuarters(shot);
    for (size_t q = 0; q < 4; ++q) EXPECT_GT(share[q], 0.2f) << "quarter " << q << " is almost only the clear colour";
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

template <typename Page>
Page* ShownPage() {
    UIController* pages = UIController::TryInstance();
    Page* page = pages != nullptr ? pages->GetPage<Page>() : nullptr;
    return page != nullptr && page->State() == Kelvarin::UIPageState::Shown ? page : nullptr;
}

// What the player sees of `page` right now: the laid-out buttons and the texts of the frame.
void CheckPage(Engine::Runtime& runtime, const Engine::GameObject& page, Vector2 window) {
    Engine::UiSystem& ui = Engine::UiSystem::Of(runtime);
    EXPECT_EQ(ui.ScreenSize(), window) << "the interface is laid out for another size than the window's";
    EXPECT_EQ(Engine::RenderWorld::Of(runtime).ViewportSize(), window);
    const UIController* pages = UIController::TryInstance();
    const auto* curtain = pages != nullptr ? pages->GetGameObject().GetComponentInChildren<Kelvarin::BlackFadeBehavior>(true) : nullptr;
    EXPECT_EQ(Lines(ScreenLayout::CheckButtons(ui, page, window, curtain != nullptr ? &curtain->GetTransform() : nullptr)), "")
        << page.Name();
    Engine::UiDrawList list;
    ui.BuildDrawList(list);
    EXPECT_EQ(Lines(ScreenLayout::CheckTexts(list, window)), "") << page.Name();
}

class WindowedLayout : public ::testing::TestWithParam<Vector2> {};

TEST_P(WindowedLayout, MenuAndHudFitTheWindowAndAreDrawnOverAllOfIt) {
    const Vector2 size = GetParam();
    const int w = static_cast<int>(size.x);
    const int h = static_cast<int>(size.y);
    Windowed::TempFolder data(std::to_string(w) + "x" + std::to_string(h));
    Strandfire::GameSession session(Windowed::WindowOptions(data.path, w, h));
    ASSERT_TRUE(session.IsReady());
    Engine::Runtime& runtime = session.GetRuntime();
    Engine::Application& app = session.GetApplication();
    const std::filesystem::path menuShot = data.path / "menu.png";
    const std::filesystem::path hudShot = data.path / "hud.png";

    Windowed::Script script(runtime);
    // A new player sees the menu for a moment, then level 1-1 starts by itself.
    script.WaitFor("main menu shown", [] { return ShownPage<Kelvarin::UIMainMenu>() != nullptr; })
        .Then("loading screen dropped", [] { Windowed::DropLoadingScreen(); })
        .Then("main menu checked", [&] {
            CheckPage(runtime, ShownPage<Kelvarin::UIMainMenu>()->GetGameObject(), size);
            app.RequestScreenshot(menuShot.string());
        })
        .WaitFor("HUD shown", [] { return ShownPage<Kelvarin::UIGame>() != nullptr; })
        .Pause("curtain gone", 0.6)
        .Then("HUD checked", [&] {
            CheckPage(runtime, ShownPage<Kelvarin::UIGame>()->GetGameObject(), size);
            app.RequestScreenshot(hudShot.string());
        })
        .Pause("shot written", 0.1);
    if (!Windowed::RunScripted(session, script)) GTEST_SKIP() << "no window can be opened here";
    ASSERT_TRUE(script.Finished()) << script.Failure();
    ExpectDrawnOverTheWholeWindow(menuShot, w, h);
    ExpectDrawnOverTheWholeWindow(hudShot, w, h);
}

INSTANTIATE_TEST_SUITE_P(UprightAndLandscape, WindowedLayout,
                         ::testing::Values(Vector2{540, 960}, Vector2{1280, 720}, Vector2{1920, 1080}),
                         [](const ::testing::TestParamInfo<Vector2>& param) {
                             return std::to_string(static_cast<int>(param.param.x)) + "x" + std::to_string(static_cast<int>(param.param.y));
                         });

// The window changes under a running game: a resize, then fullscreen (F11's toggle). Each frame after
// is drawn at the new size, and the interface is laid out for it.
TEST(WindowedResize, ResizeAndFullscreenRedrawAtTheNewSize) {
    Windowed::TempFolder data("resize");
    Strandfire::GameSession session(Windowed::WindowOptions(data.path, 540, 960));
    ASSERT_TRUE(session.IsReady());
    Engine::Runtime& runtime = session.GetRuntime();
    Engine::Application& app = session.GetApplication();
    const std::filesystem::path resizedShot = data.path / "resized.png";
    const std::filesystem::path fullShot = data.path / "fullscreen.png";
    Vector2 fullSize{0.0f};

    Windowed::Script script(runtime);
    script.WaitFor("main menu shown", [] { return ShownPage<Kelvarin::UIMainMenu>() != nullptr; })
        .Then("loading screen dropped", [] { Windowed::DropLoadingScreen(); })
        .Then("resize to landscape", [&] { app.SetWindowSize(1280, 720); },
              [&] { return Engine::RenderWorld::Of(runtime).ViewportSize() == Vector2(1280, 720); }, 10.0)
        .Then("resized frame", [&] { app.RequestScreenshot(resizedShot.string()); })
        .Pause("shot written", 0.1)
        .Then("fullscreen", [&] { app.ToggleFullscreen(); },
              [&] { return app.IsFullscreen() && Engine::RenderWorld::Of(runtime).ViewportSize() != Vector2(1280, 720); }, 10.0)
        .Pause("settled", 0.3)
        .Then("fullscreen frame", [&] {
            fullSize = app.DrawableSize();
            EXPECT_EQ(Engine::UiSystem::Of(runtime).ScreenSize(), fullSize);
            app.RequestScreenshot(fullShot.string());
        })
        .Pause("shot written", 0.1);
    if (!Windowed::RunScripted(session, script)) GTEST_SKIP() << "no window can be opened here";
    ASSERT_TRUE(script.Finished()) << script.Failure();
    ExpectDrawnOverTheWholeWindow(resizedShot, 1280, 720);
    ExpectDrawnOverTheWholeWindow(fullShot, static_cast<int>(fullSize.x), static_cast<int>(fullSize.y));
}

// Every text of the frame that has a character no font of the chain draws, and the ones it lacks.
std::vector<std::string> TextsWithoutGlyphs(Engine::Runtime& runtime, const Engine::TextShaper& shaper) {
    Engine::UiDrawList list;
    Engine::UiSystem::Of(runtime).BuildDrawList(list);
    std::vector<std::string> problems;
    for (const Engine::UiText& text : list.texts) {
        std::string codes;
        for (const char32_t c : shaper.MissingGlyphs(text.text)) codes += fmt::format(" U+{:04X}", static_cast<std::uint32_t>(c));
        if (!codes.empty()) problems.push_back("\"" + text.text + "\" lacks" + codes);
    }
    return problems;
}

class WindowedLanguage : public ::testing::TestWithParam<const char*> {};

// The pictures are kept under the build folder for a person to look at: test-artifacts/languages.
TEST_P(WindowedLanguage, MenuAndCompletionPageDrawEveryCharacterOfTheLanguage) {
    const std::string code = GetParam();
    if (!std::filesystem::exists(std::filesystem::path(STRANDFIRE_DATA_DIR) / "Lang" / code / "content.json")) {
        GTEST_SKIP() << "no text table for \"" << code << "\" yet";
    }
    const std::filesystem::path artifacts = std::filesystem::path(STRANDFIRE_BUILD_DIR) / "test-artifacts" / "languages";
    std::filesystem::create_directories(artifacts);
    const std::filesystem::path menuShot = artifacts / (code + "-menu.png");
    const std::filesystem::path completeShot = artifacts / (code + "-complete.png");
    std::filesystem::remove(menuShot);
    std::filesystem::remove(completeShot);

    Windowed::TempFolder data("lang-" + code);
    // Started as by a player who picked the language in the settings last time.
    Engine::Preferences(data.path / Engine::Preferences::FileName).SetString("settings_Language", code);
    Strandfire::GameSession session(Windowed::WindowOptions(data.path, 540, 960));
    ASSERT_TRUE(session.IsReady());
    Engine::Runtime& runtime = session.GetRuntime();
    Engine::Application& app = session.GetApplication();

    Windowed::Script script(runtime);
    script.WaitFor("main menu shown", [] { return ShownPage<Kelvarin::UIMainMenu>() != nullptr; })
        .Then("loading screen dropped", [] { Windowed::DropLoadingScreen(); })
        .Pause("menu settled", 0.3)
        .Then("main menu checked", [&] {
            EXPECT_EQ(Game::Language::MultiLanguageManager::Instance().MLang(), code);
            EXPECT_EQ(app.Text().Language(), code) << "the fonts do not follow the language shown";
            EXPECT_EQ(Lines(TextsWithoutGlyphs(runtime, app.Text())), "") << code << " main menu";
            app.RequestScreenshot(menuShot.string());
        })
        .Pause("menu shot written", 0.1)
        // Level 1-1 starts by itself; the completion page is opened over it by the page controller
        // (winning a level is the campaign tests' business).
        .WaitFor("HUD shown", [] { return ShownPage<Kelvarin::UIGame>() != nullptr; })
        .Then("completion page opened", [] { UIController::TryInstance()->ShowPage<Kelvarin::UIComplete>(); },
              [] { return ShownPage<Kelvarin::UIComplete>() != nullptr; })
        .Pause("completion page settled", 1.5)
        .Then("completion page checked", [&] {
            EXPECT_EQ(Lines(TextsWithoutGlyphs(runtime, app.Text())), "") << code << " completion page";
            app.RequestScreenshot(completeShot.string());
        })
        .Pause("completion shot written", 0.1);
    if (!Windowed::RunScripted(session, script)) GTEST_SKIP() << "no window can be opened here";
    ASSERT_TRUE(script.Finished()) << script.Failure();
    ExpectDrawnOverTheWholeWindow(menuShot, 540, 960);
    ExpectDrawnOverTheWholeWindow(completeShot, 540, 960);
}

INSTANTIATE_TEST_SUITE_P(EveryScript, WindowedLanguage,
                         ::testing::Values("ar", "he", "Hindi", "th", "my", "ja", "ko", "zh-Hans-CN", "ru"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
