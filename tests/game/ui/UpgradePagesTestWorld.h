/*
 * Prepares a fresh set of global state for each test and then builds the pages on top of it. SetUp
 * clears the static state of the pages, tracker, wallet and texts, then fills the wallet, weapons
 * and roster in that order. Build is a separate step that loads the layouts and registers the
 * pages with the controller, and Open shows a page and waits for it. Because the pages talk to
 * static classes and links, TearDown has to clear these again, or one test would leak into the
 * next.
 */
#pragma once
// The upgrade pages as the game builds them, over a small progression world: the shipped page
// controller, overlay and page layouts on a fresh runtime, a roster and two weapons built in code, a
// coin wallet, English texts and a recording analytics sink.
//
// Roster (ordered by required level): Character_01 (level 1), Character_02 (level 3), Character_03
// (level 5); each has four upgrades of price 100, the third of which changes the stage. Weapons:
// the Minigun (owned, stages 2 and 3 at 100 coins each) and the Shotgun (locked, 5 cards).
#include "engine/input/InputSystem.h"
#include "game/persistence/CurrenciesController.h"
#include "game/ui/OverlayUI.h"
#include "game/ui/UICharactersPanel.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGeneralPowerIndicator.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIWeaponPage.h"
#include "tests/game/character/ProgressionTestWorld.h"
#include "tests/game/ui/MainMenuTestWorld.h"

namespace UpgradePagesTest {

using namespace ProgressionTest;
using Kelvarin::CurrenciesController;
using Kelvarin::LevelSystem::CurrencyType;
using Kelvarin::Strandfire::CharactersController;
using Kelvarin::Strandfire::WeaponsController;

inline std::string Data(const char* file) { return std::string(STRANDFIRE_DATA_DIR) + "/UI/Pages/" + file; }

class PagesWorld : public ProgressionFixture {
protected:
    Engine::Runtime runtime;
    // Has to stay below the runtime: members are initialised in the order they are declared, and
    // this one is obtained from the runtime.
    Engine::UiSystem& ui = Engine::UiSystem::Of(runtime);
    std::unique_ptr<Engine::Preferences> prefs;
    // Shared with the tracker, so the fixture can read the events while the tracker writes them.
    std::shared_ptr<MenuTest::RecordingSink> sink = std::make_shared<MenuTest::RecordingSink>();
    Kelvarin::CurrenciesDatabase wallet;
    // Read through a callback, so a test raises or lowers the player's level by assigning this
    // field. Panels already drawn may need a redraw to show it.
    int experienceLevel = 1;
    int menuBackgrounds = 0;
    int upgradeEffects = 0;
    Kelvarin::UIController* controller = nullptr;
    Kelvarin::OverlayUI* overlay = nullptr;
    Kelvarin::UICharactersPanel* characterPage = nullptr;
    Kelvarin::UIWeaponPage* weaponPage = nullptr;

    void SetUp() override {
        ProgressionFixture::SetUp();
        ui.SetScreenSize(PageTest::PhoneScreen);
        // An instance left from before would keep its own language, so it is dropped before the
        // English settings are handed over.
        Game::Language::MultiLanguageManager::DestroyInstance();
        Game::Language::DeviceLanguage english;
        english.System = [] { return Game::Language::SystemLanguage::English; };
        english.DisplayLanguage = [] { return std::optional<std::string>(); };
        Game::Language::MultiLanguageManager::Configure({english, &MenuTest::ShippedTexts()});
        Kelvarin::GameTracker::Reset();
        Kelvarin::GameTracker::AddSink(sink);
        Kelvarin::UIMainMenu::Reset();
        Kelvarin::OverlayUI::Reset();
        Kelvarin::UICharactersPanel::Reset();
        Kelvarin::UIWeaponPage::Reset();
        Kelvarin::UIGamepadButton::Reset();
        // The links are cleared first and set afterwards; the other way round, the two counters
        // below would be lost.
        Kelvarin::UIUpgradesPageCore::ResetLinks();
        Kelvarin::UIUpgradesPageCore::Links().ShowMenuBackground = [this] { ++menuBackgrounds; };
        Kelvarin::UIUpgradesPageCore::Links().PlayCharacterUpgradeEffect = [this] { ++upgradeEffects; };
        Engine::AudioSystem::Get(runtime).LoadRecipes(std::string(STRANDFIRE_DATA_DIR) + "/Audio/Sounds.json");

        CurrenciesController::Reset();
        wallet.currencies.emplace_back();
        CurrenciesController::Initialise(wallet);

        // The track has indices 0 to 3 and the gun starts at 1, with power 50. Two purchases of
        // 100 coins each take it to index 3, the end of the track.
        AddTrack(UpgradeType::Minigun, {Stage(0, 0, -1), Stage(10, 12, 0, 50, 0), Stage(20, 24, 1, 80, 100), Stage(30, 36, 2, 120, 100)});
        AddTrack(UpgradeType::Shotgun, Track({{5, 6}, {8, 9}}, 5));
        // The order matters: the selected weapon is reported as an index, so the Minigun is 0 and
        // the Shotgun 1.
        weaponDb.weapons = {Weapon(WeaponType::Minigun, UpgradeType::Minigun), Weapon(WeaponType::Shotgun, UpgradeType::Shotgun)};
        weaponDb.raritySettings = {{Kelvarin::Strandfire::Rarity::Common, "Common", Engine::Color::FromHex("#9E9E9E"),
                                    Engine::Color::White()}};
        StartWeapons();

        // Listed out of order on purpose of the test: the pages are expected to sort by required
        // level, and a list already sorted would hide a missing sort.
        characterDb.characters = {Roster(CharacterType::Character_03, 5), Roster(CharacterType::Character_01, 1),
                                  Roster(CharacterType::Character_02, 3)};
        CharactersController::SetExperienceLevelSource([this] { return experienceLevel; });
        StartCharacters();
    }

    void TearDown() override {
        // The links hold callbacks that capture this fixture, so they have to be gone before the
        // fixture is destroyed.
        Kelvarin::UIUpgradesPageCore::ResetLinks();
        Kelvarin::OverlayUI::Reset();
        Kelvarin::UICharactersPanel::Reset();
        Kelvarin::UIMainMenu::Reset();
        CurrenciesController::Reset();
        Kelvarin::GameTracker::Reset();
        Game::Language::MultiLanguageManager::DestroyInstance();
        ProgressionFixture::TearDown();
    }

    // The four upgrades have powers 60, 90, 130 and 170 and sit at indices 0 to 3, so three
    // purchases lead from the first to the last. The third moves to the second stage, which is
    // what turns the offer into an evolution and lights the second star.
    static Character Roster(CharacterType type, int requiredLevel) {
        std::vector<CharacterUpgrade> upgrades{CharUpgrade(60, 0), CharUpgrade(90), CharUpgrade(130, -1, true, 1), CharUpgrade(170)};
        std::vector<CharacterStageData> stages{{"", "", "Model_0", {0, 2, 0}}, {"", "", "Model_1", {0, 2, 0}}};
        return Character(type, std::string(Kelvarin::Upgrades::UpgradeEnumName(type)), requiredLevel, std::move(stages),
                         std::move(upgrades));
    }

    // The page controller, the overlay and both pages, built from the shipped layouts and registered.
    void Build() {
        // The controller comes first because the overlay and both pages are placed under its
        // transform. The weapons controller is handed over before the weapon page is loaded. A
        // failed assertion returns from this function alone, so callers have to check for fatal
        // failures themselves.
        controller = Kelvarin::UIController::Load(Data("UIController.json"));
        ASSERT_NE(controller, nullptr);
        overlay = Kelvarin::OverlayUI::Load(Data("Overlay.json"), &controller->GetTransform());
        ASSERT_NE(overlay, nullptr);
        overlay->Initialise();
        Kelvarin::UIWeaponPage::HandWeaponsController(&weapons);
        characterPage = Kelvarin::UICharactersPanel::Load(Data("CharactersPanel.json"), &controller->GetTransform());
        weaponPage = Kelvarin::UIWeaponPage::Load(Data("WeaponPage.json"), &controller->GetTransform());
        ASSERT_NE(characterPage, nullptr);
        ASSERT_NE(weaponPage, nullptr);
        ASSERT_TRUE(controller->RegisterPage(*characterPage));
        ASSERT_TRUE(controller->RegisterPage(*weaponPage));
    }

    void RunSeconds(float seconds) {
        // Adding a half rounds to the nearest frame. With frames of 0.05 s, 0.7 s may divide to
        // slightly under 14, and a bare cast would then run 13.
        runtime.RunFrames(static_cast<int>(seconds / PageTest::FrameSeconds + 0.5f), PageTest::FrameSeconds);
    }

    // Shows `page` and lets its opening run to the end.
    template <typename Page>
    void Open() {
        ASSERT_TRUE(controller->ShowPage<Page>());
        // One second covers the 0.9 s after which a page reports that it is shown. The state is
        // checked so that a test never goes on with a half-open page.
        RunSeconds(1.0f);
        ASSERT_EQ(controller->GetPage<Page>()->State(), Kelvarin::UIPageState::Shown);
    }

    static void SetCoins(int coins) { CurrenciesController::Set(CurrencyType::Coin, coins); }
    static int Coins() { return CurrenciesController::Get(CurrencyType::Coin); }
    [[nodiscard]] bool Tracked(const std::string& name) const {
        return std::find(sink->events.begin(), sink->events.end(), name) != sink->events.end();
    }
};

}  // namespace UpgradePagesTest
