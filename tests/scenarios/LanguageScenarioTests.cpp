// Every language the game has texts for, through the shipped start-up and the real fonts: every
// text of every table has glyphs, every page holds its texts in every language (after wrapping
// and best fit nothing spills out of its box), and the settings panel's language picker switches
// every page at once and is kept for the next launch. The tables are whatever data/Lang holds.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextShaper.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/localization/LanguageCatalog.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIPage.h"
#include "tests/scenarios/GameScenario.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

using Engine::Vector2;
using Game::Language::MultiLanguageManager;
using Kelvarin::UIController;
using Kelvarin::UIMainMenu;

// The codes whose table is in the shipped content, in the game's order.
std::vector<std::string> TablesPresent() {
    std::vector<std::string> codes;
    for (const std::string& code : MultiLanguageManager::SupportedLanguageCodes()) {
        if (std::filesystem::exists(std::filesystem::path(STRANDFIRE_DATA_DIR) / "Lang" / code / "content.json")) codes.push_back(code);
    }
    return codes;
}

nlohmann::json ReadTable(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

std::string CodePoints(const std::vector<char32_t>& missing) {
    std::string out;
    for (const char32_t c : missing) out += fmt::format("{}U+{:04X}", out.empty() ? "" : " ", static_cast<std::uint32_t>(c));
    return out;
}

// One shaper for the whole program: opening the font chain is slow under the sanitizers.
Engine::TextShaper& Shaper() {
    static Engine::TextShaper shaper;
    return shaper;
}

TEST(LanguageTables, EveryTextOfEveryTableAndEveryLanguageNameHasGlyphs) {
    Engine::TextShaper& shaper = Shaper();
    if (!shaper.IsReady()) GTEST_SKIP() << "no fonts installed";
    std::vector<std::string> problems;
    const std::vector<std::string> codes = TablesPresent();
    ASSERT_FALSE(codes.empty());
    for (const std::string& code : codes) {
        shaper.SetLanguage(code);
        const nlohmann::json table = ReadTable(std::filesystem::path(STRANDFIRE_DATA_DIR) / "Lang" / code / "content.json");
        if (!table.is_object()) {
            problems.push_back(code + ": the table is not a JSON object");
            continue;
        }
        for (const auto& [key, value] : table.items()) {
            if (!value.is_string()) continue;  // the content checker's business
            const std::string text = value.get<std::string>();
            const std::vector<char32_t> missing = shaper.MissingGlyphs(text);
            if (!missing.empty()) problems.push_back(fmt::format("{} \"{}\": \"{}\" has no glyph for {}", code, key, text, CodePoints(missing)));
        }
    }
    // The picker shows every language in its own name, whatever the language shown.
    shaper.SetLanguage("en");
    for (const Game::Language::LanguageInfo& language : Game::Language::LanguageCatalog::All()) {
        const std::vector<char32_t> missing = shaper.MissingGlyphs(std::string(language.OwnName));
        if (!missing.empty()) problems.push_back(fmt::format("the name of {} has no glyph for {}", language.Code, CodePoints(missing)));
    }
    EXPECT_EQ(Lines(problems), "");
}

// The name of `object` below `root`: "Window/Title".
std::string PathBelow(const Engine::Transform& object, const Engine::Transform& root) {
    std::string path = object.GetGameObject().Name();
    for (const Engine::Transform* t = object.Parent(); t != nullptr && t != &root; t = t->Parent()) path = t->GetGameObject().Name() + "/" + path;
    return path;
}

constexpr Vector2 Screens[] = {{540, 960}, {1280, 720}, {768, 1024}};

// Every text of every page (hidden parts included: they show in some state of the page) that
// does not fit its box, on each screen shape.
std::vector<std::string> Overflows(Engine::Runtime& runtime, const std::string& code) {
    Engine::UiSystem& ui = Engine::UiSystem::Of(runtime);
    UIController* pages = UIController::TryInstance();
    std::vector<std::string> problems;
    if (pages == nullptr) return {"no page controller"};
    std::vector<Kelvarin::UIPage*> all;
    for (const Engine::Ref<Kelvarin::UIPage>& page : pages->Pages()) {
        if (Kelvarin::UIPage* p = page.Get()) all.push_back(p);
    }
    for (const Vector2 screen : Screens) {
        ui.SetScreenSize(screen);
        ui.UpdateLayout();
        for (Kelvarin::UIPage* page : all) {
            const Engine::GameObject& root = page->GetGameObject();
            for (const Engine::Text* text : root.GetComponentsInChildren<Engine::Text>(true)) {
                const std::optional<Engine::Text::OverflowReport> overflow = text->Overflow();
                if (!overflow) continue;
                problems.push_back(fmt::format("{} / {} [{}] \"{}\": needs {:.0f}x{:.0f} in {:.0f}x{:.0f} (at {:.0f}x{:.0f})", root.Name(),
                                               PathBelow(text->GetTransform(), root.GetTransform()), code, text->text,
                                               overflow->needed.x, overflow->needed.y, overflow->box.x, overflow->box.y, screen.x,
                                               screen.y));
            }
        }
    }
    ui.SetScreenSize({540, 960});
    return problems;
}

UIMainMenu* ShownMenu() {
    UIController* pages = UIController::TryInstance();
    auto* menu = pages != nullptr ? pages->GetPage<UIMainMenu>() : nullptr;
    return menu != nullptr && menu->State() == Kelvarin::UIPageState::Shown ? menu : nullptr;
}

// The shipped game measured with the real fonts, which follow the language the game shows.
class RealFonts final {
public:
    explicit RealFonts(Engine::Runtime& runtime) : measurer(Shaper()), ui(Engine::UiSystem::Of(runtime)) {
        ui.SetTextMeasurer(&measurer);
        Shaper().SetLanguage(ui.TextLanguage());
        follow = ui.onTextLanguageChanged.Subscribe([](const std::string& language) { Shaper().SetLanguage(language); });
    }
    ~RealFonts() { ui.SetTextMeasurer(nullptr); }
    RealFonts(const RealFonts&) = delete;
    RealFonts& operator=(const RealFonts&) = delete;

private:
    Engine::TtfTextMeasurer measurer;
    Engine::UiSystem& ui;
    Engine::Subscription follow;
};

class LanguageLayout : public ::testing::TestWithParam<std::string> {};

// Started in the language as a player who picked it last time starts: every page is built in it.
TEST_P(LanguageLayout, EveryPageHoldsItsTextsInItsBoxes) {
    if (!Shaper().IsReady()) GTEST_SKIP() << "no fonts installed";
    const std::string code = GetParam();
    Scenario::DataFolder data;
    Engine::Preferences(data.path / Engine::Preferences::FileName).SetString("settings_Language", code);
    Scenario::Launch game(data.path);
    RealFonts fonts(*game.runtime);
    ASSERT_TRUE(game.RunUntil([] { return ShownMenu() != nullptr; }, 10.0f));
    ASSERT_EQ(MultiLanguageManager::Instance().MLang(), code);
    EXPECT_EQ(Engine::UiSystem::Of(*game.runtime).IsRightToLeft(), Game::Language::LanguageCatalog::IsRightToLeft(code));
    // The panels that open over their pages are part of them.
    ShownMenu()->SettingsButton();
    auto* hud = UIController::TryInstance()->GetPage<Kelvarin::UIGame>();
    ASSERT_NE(hud, nullptr);
    if (Engine::GameObject* pause = hud->PausePanel()) pause->SetActive(true);
    EXPECT_EQ(Lines(Overflows(*game.runtime, code)), "");
}

INSTANTIATE_TEST_SUITE_P(EveryTable, LanguageLayout, ::testing::ValuesIn(TablesPresent()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             std::string name = param.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// A second table, written for this test into a copy of the content, so the picker has somewhere
// to go before the translated tables exist; when a shipped table has the code, the copy keeps it.
void AddTestTable(const Scenario::ContentCopy& content, const std::string& code, const nlohmann::json& texts) {
    const std::filesystem::path file = content.root / "Lang" / code / "content.json";
    if (std::filesystem::exists(file)) return;
    nlohmann::json table = ReadTable(content.root / "Lang" / "en" / "content.json");
    for (const auto& [key, value] : texts.items()) table[key] = value;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << table.dump(2);
}

std::string LabelText(const UIMainMenu& menu, const char* path) {
    const Engine::Transform* found = menu.GetTransform().Find(path);
    const auto* text = found != nullptr ? found->GetGameObject().GetComponent<Engine::Text>() : nullptr;
    return text != nullptr ? text->text : "<no label at " + std::string(path) + ">";
}

TEST(LanguagePicker, PickingALanguageRelabelsEveryPageAtOnceAndTheNextLaunchKeepsIt) {
    Scenario::ContentCopy content;
    AddTestTable(content, "ar", {{"SETTINGS", "الإعدادات"}, {"TAP TO PLAY", "انقر للعب"}, {"LEVEL", "المستوى"}, {"Sound", "الصوت"},
                                 {"level 10 unlock", "يفتح بعد المستوى 10"}});
    std::filesystem::remove_all(content.root / "Lang" / "sw");
    Scenario::DataFolder data;
    const std::string arabicSettings = ReadTable(content.root / "Lang" / "ar" / "content.json").value("SETTINGS", "");
    const std::string arabicLevel = ReadTable(content.root / "Lang" / "ar" / "content.json").value("LEVEL", "");
    {
        Scenario::Launch game(data.path, false, {}, content.root);
        ASSERT_TRUE(game.RunUntil([] { return ShownMenu() != nullptr; }, 10.0f));
        UIMainMenu& menu = *ShownMenu();
        menu.SettingsButton();
        ASSERT_NE(menu.LanguageNameText(), nullptr);
        EXPECT_EQ(menu.LanguageNameText()->text, "English");
        EXPECT_EQ(LabelText(menu, "SettingPanel/Window/Title"), "SETTINGS");
        EXPECT_FALSE(Engine::UiSystem::Of(*game.runtime).IsRightToLeft());

        // Stepping through the languages with the arrows, as a player does, until Arabic shows.
        ASSERT_NE(menu.LanguageNextButton(), nullptr);
        for (int i = 0; i < 41 && MultiLanguageManager::Instance().MLang() != "ar"; ++i) menu.LanguageNextButton()->Click();
        ASSERT_EQ(MultiLanguageManager::Instance().MLang(), "ar");
        EXPECT_EQ(menu.LanguageNameText()->text, "العربية");
        // The open panel, the menu behind it and the hidden HUD are relabelled without a rebuild.
        EXPECT_EQ(LabelText(menu, "SettingPanel/Window/Title"), arabicSettings);
        ASSERT_NE(menu.AreaText(), nullptr);
        EXPECT_EQ(menu.AreaText()->text.rfind(arabicLevel + " ", 0), 0u) << menu.AreaText()->text;
        auto* hud = UIController::TryInstance()->GetPage<Kelvarin::UIGame>();
        ASSERT_NE(hud, nullptr);
        const auto* hudCaption = hud->GetTransform().Find(Kelvarin::UIGame::Paths::AreaText);
        ASSERT_NE(hudCaption, nullptr);
        const std::string caption = hudCaption->GetGameObject().GetComponent<Engine::Text>()->text;
        EXPECT_TRUE(caption.empty() || caption.rfind(arabicLevel + " ", 0) == 0) << caption;
        // Arabic reads right to left: a label set to the left is drawn at the right.
        EXPECT_TRUE(Engine::UiSystem::Of(*game.runtime).IsRightToLeft());
        const auto* soundLabel = menu.GetTransform().Find("SettingPanel/Window/SoundLabel")->GetGameObject().GetComponent<Engine::Text>();
        EXPECT_EQ(soundLabel->alignment, Engine::UiTextAlign::MiddleLeft);
        EXPECT_EQ(soundLabel->DrawnAlignment(), Engine::UiTextAlign::MiddleRight);
        EXPECT_TRUE(soundLabel->IsRightToLeft());

        // A language without a table (this copy has none for Swahili) is refused and changes nothing.
        Engine::LogCapture capture;
        EXPECT_FALSE(menu.PickLanguage("sw"));
        EXPECT_EQ(MultiLanguageManager::Instance().MLang(), "ar");
        EXPECT_TRUE(capture.ContainsSubstring("[Language]: no texts in \"Lang/sw/content\""));
        EXPECT_EQ(menu.LanguageNameText()->text, "العربية");
    }
    // The next launch starts in the picked language, before any page is built.
    Scenario::Launch again(data.path, false, {}, content.root);
    ASSERT_TRUE(again.RunUntil([] { return ShownMenu() != nullptr; }, 10.0f));
    EXPECT_EQ(MultiLanguageManager::Instance().MLang(), "ar");
    EXPECT_EQ(LabelText(*ShownMenu(), "SettingPanel/Window/Title"), arabicSettings);
    EXPECT_TRUE(Engine::UiSystem::Of(*again.runtime).IsRightToLeft());
}

}  // namespace
