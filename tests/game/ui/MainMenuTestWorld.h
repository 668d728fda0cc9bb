/*
 * Sets up the global services the main menu relies on and tears them down again around each test.
 * The constructor gives the save, preferences, language, tracker and audio a known state and then
 * wires the menu's links; Build loads the page controller, curtain and menu on top of that. Calls
 * from the menu end up as text lines in the journal and tracker events as names in the sink, so a
 * test compares plain strings. The links read the public switches when they are called, so a test
 * can change its conditions midway.
 */
#pragma once
// The main menu as the game builds it: the shipped page controller, menu layout and curtain over a fresh
// runtime, a fresh save in a temporary folder, English texts, a recording analytics sink, and links that
// write every call the menu makes into a journal.
#include "engine/audio/AudioSystem.h"
#include "engine/content/TextResources.h"
#include "engine/storage/Preferences.h"
#include "game/analytics/GameTracker.h"
#include "game/core/Vibration.h"
#include "game/level/LevelSave.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/persistence/GameData.h"
#include "game/persistence/SaveController.h"
#include "game/ui/BlackFadeBehavior.h"
#include "game/ui/UIController.h"
#include "game/ui/UIMainMenu.h"
#include "tests/game/persistence/TempDataFolder.h"
#include "tests/game/ui/PageTestWorld.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace MenuTest {

using namespace PageTest;

// Keeps just the event name; the SDK, the parameters and the optional number are dropped, so tests
// can check which events were sent and in what order, but not their contents.
class RecordingSink final : public Kelvarin::ITrackerSink {
public:
    std::vector<std::string> events;
    void OnEvent(Kelvarin::TrackerSdk, const std::string& name, const std::vector<Kelvarin::TrackerParameter>&,
                 std::optional<double>) override {
        events.push_back(name);
    }
};

// Built on the first call and kept until the program ends, because the language manager is given a
// pointer to it. All tests in one program share this one instance.
inline const Engine::TextResources& ShippedTexts() {
    static const Engine::TextResources texts{STRANDFIRE_DATA_DIR};
    return texts;
}

class MenuWorld : public PageWorld {
public:
    // Declared before `prefs`, so it is created before the preferences file inside it is opened
    // and destroyed after the preferences are gone.
    PersistenceTest::TempDataFolder folder;
    std::unique_ptr<Engine::Preferences> prefs;
    // Shared with the tracker; the fixture keeps its own handle to read the events.
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    std::vector<std::string> journal;
    // The links read this and the two switches below at each call, so a change takes effect
    // without wiring anything again.
    bool online = true;
    int dayIndex = 0;
    bool levelBuilt = true;
    // This pointer and the two below stay null until Build or a derived world fills them.
    Kelvarin::UIController* controller = nullptr;
    Kelvarin::BlackFadeBehavior* curtain = nullptr;
    Kelvarin::UIMainMenu* menu = nullptr;

    // The order matters: the data folder is set before the save is initialised, the preferences
    // exist before GameData receives them, and the links are wired last, after UIMainMenu::Reset.
    MenuWorld() {
        Kelvarin::SaveController::UseDataFolder(folder.path);
        Kelvarin::SaveController::Initialise(false, true, 0.0f);
        prefs = std::make_unique<Engine::Preferences>(folder / Engine::Preferences::FileName);
        Game::GameData::GameData::Initialise(*prefs);
        Game::Language::MultiLanguageManager::DestroyInstance();
        Game::Language::DeviceLanguage english;
        english.System = [] { return Game::Language::SystemLanguage::English; };
        // No display language is reported, which leaves the system language, English, as the
        // device's answer.
        english.DisplayLanguage = [] { return std::optional<std::string>(); };
        Game::Language::MultiLanguageManager::Configure({english, &ShippedTexts()});
        Kelvarin::GameTracker::Reset();
        Kelvarin::GameTracker::AddSink(sink);
        Kelvarin::UIMainMenu::Reset();
        Engine::AudioSystem::Get(runtime).LoadRecipes(std::string(STRANDFIRE_DATA_DIR) + "/Audio/Sounds.json");
        WireLinks();
    }
    // GameData is reset here, while the preferences it was given still exist; the members are
    // destroyed only after this body.
    ~MenuWorld() override {
        Kelvarin::Vibration::Reset();
        Kelvarin::UIMainMenu::Reset();
        Kelvarin::GameTracker::Reset();
        Game::Language::MultiLanguageManager::DestroyInstance();
        Game::GameData::GameData::Reset();
        Kelvarin::SaveController::Reset();
    }

    // Changes the save object in memory and does not ask for a write. It needs an initialised save
    // controller, and a failed assertion leaves just this helper, not the calling test.
    void SetSavedLevel(int world, int level) {
        auto* save = Kelvarin::SaveController::GetSaveObject<Kelvarin::LevelSystem::LevelSave>("level");
        ASSERT_NE(save, nullptr);
        save->WorldIndex = world;
        save->LevelIndex = level;
    }

    // The page controller, the curtain and the menu, registered (its Initialise runs).
    void Build() {
        controller = Kelvarin::UIController::Load(std::string(STRANDFIRE_DATA_DIR) + "/UI/Pages/UIController.json");
        ASSERT_NE(controller, nullptr);
        curtain = Kelvarin::BlackFadeBehavior::Load(std::string(STRANDFIRE_DATA_DIR) + "/UI/Pages/BlackFade.json");
        ASSERT_NE(curtain, nullptr);
        menu = Kelvarin::UIMainMenu::Load(std::string(STRANDFIRE_DATA_DIR) + "/UI/Pages/MainMenu.json",
                                          &controller->GetTransform());
        ASSERT_NE(menu, nullptr);
        // The curtain is handed over before RegisterPage, because registering runs the menu's
        // Initialise.
        menu->SetBlackFade(curtain);
        ASSERT_TRUE(controller->RegisterPage(*menu));
    }

    void Note(std::string line) { journal.push_back(std::move(line)); }

    // A running total for this runtime; compare it with an earlier reading instead of expecting a
    // fixed number.
    [[nodiscard]] int ButtonSounds() { return Engine::AudioSystem::Get(runtime).PlayCount("button"); }

private:
    // The link table is static while most of these lambdas hold `this`, so they may be called only
    // during the life of this world.
    void WireLinks() {
        Kelvarin::MainMenuLinks& links = Kelvarin::UIMainMenu::Links();
        links.OnGameStarted = [this](bool immediately) { Note(fmt::format("OnGameStarted({})", immediately)); };
        links.UnloadLevel = [this] { Note("UnloadLevel"); };
        links.LoadWuJinLevel = [this](int w, int l) { Note(fmt::format("LoadWuJinLevel({}, {})", w, l)); };
        links.CampaignWorldsCount = [] { return 2; };
        links.GetCurrentAreaText = [] { return std::string("LEVEL 2-4"); };
        links.GetRecommendedPower = [] { return 154.7f; };
        links.GameDayIndex = [this] { return dayIndex; };
        links.ShowTopContent = [this](Kelvarin::GameType type, int level) {
            // Any type other than Classic is written as Endless.
            Note(fmt::format("ShowTopContent({}, {})", type == Kelvarin::GameType::Classic ? "Classic" : "Endless",
                             level));
        };
        links.HideLevelProgression = [this] { Note("HideLevelProgression"); };
        links.ResetReviveCounter = [this] { Note("ResetReviveCounter"); };
        links.ShowBanner = [this] { Note("ShowBanner"); };
        links.IsInternetReachable = [this] { return online; };
        links.IsLevelBuilt = [this] { return levelBuilt; };
    }
};

}  // namespace MenuTest
