// The upgrade pages in the shipped game: the menu's tabs open them, the selected panel's buy button
// spends the wallet on the next upgrade, the power read-out follows with its highlight, and the close
// button brings the menu back.
#include "tests/scenarios/GameScenario.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/character/CharactersController.h"
#include "game/character/UpgradePurchase.h"
#include "game/character/WeaponsController.h"
#include "game/level/LevelController.h"
#include "game/level/LevelSave.h"
#include "game/persistence/CurrenciesController.h"
#include "game/persistence/SaveController.h"
#include "game/ui/OverlayUI.h"
#include "game/ui/UICharactersPanel.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGeneralPowerIndicator.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIWeaponPage.h"

#include <fstream>
#include <sstream>

namespace {

using Kelvarin::CurrenciesController;
using Kelvarin::LevelSystem::CurrencyType;
using Kelvarin::Strandfire::CharactersController;
using Kelvarin::Strandfire::WeaponsController;

// Returns null until the UI controller exists, so it can be asked for a page from the first frames
// of a launch.
template <typename Page>
Page* PageOf() {
    auto* pages = Kelvarin::UIController::TryInstance();
    return pages != nullptr ? pages->GetPage<Page>() : nullptr;
}

// Serves as the polling condition for RunUntil. A missing controller or page counts as not open,
// and so does a page in a state other than Shown, so the steps that follow a wait act on a page
// that has finished opening.
template <typename Page>
bool Open() {
    const Page* page = PageOf<Page>();
    return page != nullptr && page->State() == Kelvarin::UIPageState::Shown;
}

// Reads the whole event log as one raw string for substring searches. If the file cannot be opened
// the result is empty, and a search for an event then fails like one for an event that was not
// logged.
std::string Analytics(const std::filesystem::path& folder) {
    std::ifstream in(folder / "analytics.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A returning player (level 1-1 done), so the menu waits for the player instead of starting a level.
class UpgradePagesScenario : public ::testing::Test {
protected:
    // With `fundBoth`, the wallet holds exactly the next two weapon stages and the next character
    // upgrade, which costs less than the weapon's third stage (so the pilot's choices are plain).
    void LaunchReturningPlayer(bool autoplay, bool fundBoth) {
        {
            // Confined to the inner block so that this launch has shut down before the second one
            // opens the same data folder and reads the prepared save.
            Scenario::Launch first(data.path);
            ASSERT_TRUE(first.RunUntil(Open<Kelvarin::UIMainMenu>, 6.0f));
            Kelvarin::SaveController::GetSaveObject<Kelvarin::LevelSystem::LevelSave>("level")->LevelIndex = 1;
            if (fundBoth) {
                const auto* track = WeaponsController::GetCurrentWeaponUpgrade();
                // Upgrade costs are indexed by the stage they lead to: at level 1 the wallet below
                // gets the costs of stages 2 and 3, and the check looks at stage 4.
                const int level = track->UpgradeLevel();
                const int characterPrice =
                    Kelvarin::Strandfire::UpgradePurchase::NextCharacterPrice(CharactersController::SelectedCharacter()->Type());
                // Once two weapon stages are bought, at most characterPrice is left, so this keeps
                // the autopilot from spending the character's coins on a third stage.
                ASSERT_GT(track->GetUpgradeCost(level + 3), characterPrice);
                CurrenciesController::Set(CurrencyType::Coin,
                                          track->GetUpgradeCost(level + 1) + track->GetUpgradeCost(level + 2) + characterPrice);
            }
            // LevelIndex was written straight into the save object, so the save has to be flagged
            // by hand for the next launch to find it.
            Kelvarin::SaveController::MarkAsSaveIsRequired();
        }
        // Held by the fixture, not by this function, because the test bodies go on running frames
        // on it.
        game = std::make_unique<Scenario::Launch>(data.path, autoplay);
        ASSERT_TRUE(game->RunUntil(Open<Kelvarin::UIMainMenu>, 6.0f));
        menu = PageOf<Kelvarin::UIMainMenu>();
    }

    // Declared before the launch so that it is destroyed after it: the game shuts down while its
    // folder still exists.
    Scenario::DataFolder data;
    std::unique_ptr<Scenario::Launch> game;
    // Borrowed from the running launch, and null until LaunchReturningPlayer has seen the menu
    // open.
    Kelvarin::UIMainMenu* menu = nullptr;
};

// The wallet is traced through both purchases: with prices of 50 and 70 it starts at 120, holds 70
// after the character and 0 after the weapon.
TEST_F(UpgradePagesScenario, TheTabsOpenThePagesWhoseBuyButtonsSpendTheWalletAndRaiseTheReadOut) {
    // A failed ASSERT inside the helper only leaves the helper; this wrapper ends the test too,
    // before the null menu is used.
    ASSERT_NO_FATAL_FAILURE(LaunchReturningPlayer(false, false));
    const Kelvarin::Strandfire::Character* rook = CharactersController::SelectedCharacter();
    ASSERT_NE(rook, nullptr);
    const Kelvarin::Strandfire::WeaponData* weapon = WeaponsController::GetCurrentWeapon();
    ASSERT_NE(weapon, nullptr);
    const int characterPrice = Kelvarin::Strandfire::UpgradePurchase::NextCharacterPrice(rook->Type());
    const int weaponPrice = Kelvarin::Strandfire::UpgradePurchase::NextWeaponPrice(weapon->type);
    ASSERT_GT(characterPrice, 0);
    ASSERT_GT(weaponPrice, 0);
    // Exactly enough for both: each buy button is active and the wallet ends at 0.
    CurrenciesController::Set(CurrencyType::Coin, characterPrice + weaponPrice);
    // Taken before any purchase, because rook points at the live character and its upgrade index
    // moves with the buy.
    const int maxHpBefore = CharactersController::MaxHp();
    const int levelBefore = rook->GetCurrentUpgradeIndex();

    // --- the character tab
    ASSERT_NE(menu->GetCharacterTab().Button(), nullptr);
    ASSERT_TRUE(menu->GetCharacterTab().Button()->Click());
    ASSERT_TRUE(game->RunUntil(Open<Kelvarin::UICharactersPanel>, 3.0f));
    auto* characters = PageOf<Kelvarin::UICharactersPanel>();
    ASSERT_TRUE(Kelvarin::OverlayUI::Canvas() != nullptr && Kelvarin::OverlayUI::Canvas()->IsEnabled());
    Kelvarin::UIGeneralPowerIndicator* readOut = Kelvarin::UIGeneralPowerIndicator::Instance();
    ASSERT_NE(readOut, nullptr);
    EXPECT_TRUE(readOut->IsShowingHealth());
    // The read-out puts a space before its figure, so 100 health is expected as " 100".
    EXPECT_EQ(readOut->HpText()->text, " " + std::to_string(maxHpBefore));
    EXPECT_TRUE(characters->IsAnyActionAvailable());

    Engine::Button* buy = characters->SelectedBuyButton();
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->GetGameObject().Name(), "BuyButton");
    ASSERT_TRUE(buy->Click());
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Coin), weaponPrice);
    EXPECT_EQ(rook->GetCurrentUpgradeIndex(), levelBefore + 1);
    EXPECT_EQ(CharactersController::MaxHp(), maxHpBefore + CharactersController::MaxHpPerUpgradeLevel);
    // The read-out changes with its highlight once the purchase has played.
    game->RunSeconds(0.6f);
    // The figure is compared here and not right after the click, since the read-out changes with a
    // delay. The arrow is up 0.6 s after the click and must be gone by 1.8 s.
    EXPECT_TRUE(readOut->Arrow()->ActiveSelf());
    EXPECT_EQ(readOut->HpText()->text, " " + std::to_string(CharactersController::MaxHp()));
    game->RunSeconds(1.2f);
    EXPECT_FALSE(readOut->Arrow()->ActiveSelf());

    ASSERT_TRUE(characters->CloseButton()->Click());
    ASSERT_TRUE(game->RunUntil(Open<Kelvarin::UIMainMenu>, 3.0f));
    EXPECT_FALSE(characters->IsPageDisplayed());

    // --- the weapon tab
    const auto* track = WeaponsController::GetWeaponUpgrade(weapon->type);
    const int stageBefore = track->UpgradeLevel();
    ASSERT_TRUE(menu->GetWeaponTab().Button()->Click());
    ASSERT_TRUE(game->RunUntil(Open<Kelvarin::UIWeaponPage>, 3.0f));
    auto* weapons = PageOf<Kelvarin::UIWeaponPage>();
    // The same read-out object serves both pages and has to switch from health to attack when the
    // weapon page opens.
    EXPECT_FALSE(readOut->IsShowingHealth());
    ASSERT_NE(weapons->SelectedBuyButton(), nullptr);
    ASSERT_TRUE(weapons->SelectedBuyButton()->Click());
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Coin), 0);
    EXPECT_EQ(track->UpgradeLevel(), stageBefore + 1);
    game->RunSeconds(0.6f);
    EXPECT_TRUE(readOut->Arrow()->ActiveSelf());
    // The expected figure is computed after the purchase, so it already includes the new stage.
    EXPECT_EQ(readOut->AtkText()->text, " " + std::to_string(WeaponsController::GetTotalDamage().firstValue));
    // Nothing is left to buy: the page says so to its tab.
    EXPECT_FALSE(weapons->IsAnyActionAvailable());
    ASSERT_TRUE(weapons->CloseButton()->Click());
    ASSERT_TRUE(game->RunUntil(Open<Kelvarin::UIMainMenu>, 3.0f));

    // Read while the game is still running, so both purchase events must have reached the file by
    // this point.
    const std::string events = Analytics(data.path);
    EXPECT_NE(events.find("upgrade_character_" + rook->Name()), std::string::npos);
    EXPECT_NE(events.find("weapon_upgrade_" + track->Title()), std::string::npos);
}

TEST_F(UpgradePagesScenario, TheAutopilotBuysOnThePagesItOpensFromTheTabsAndClosesThemBeforePlaying) {
    ASSERT_NO_FATAL_FAILURE(LaunchReturningPlayer(true, true));
    std::vector<std::string> opened;
    // Subscribed once the menu is already up, so that first opening is not recorded. The callback
    // writes into opened, which is declared earlier and therefore outlives the subscription.
    Engine::Subscription watch = Kelvarin::UIController::TryInstance()->OnPageOpenedEvent.Subscribe(
        [&](Kelvarin::UIPage& page, std::type_index) { opened.push_back(page.GetGameObject().Name()); });
    const auto* rook = CharactersController::SelectedCharacter();
    const auto* track = WeaponsController::GetWeaponUpgrade(WeaponsController::GetCurrentWeapon()->type);
    // No frame runs between the end of the launch helper and these reads, so the autopilot cannot
    // buy anything in between.
    const int stepBefore = rook->GetCurrentUpgradeIndex();
    const int stageBefore = track->UpgradeLevel();

    ASSERT_TRUE(game->RunUntil([] { return Kelvarin::LevelSystem::LevelController::IsGameplayActive(); }, 30.0f))
        << ::testing::PrintToString(opened);
    // The character-upgrade tour leads first (level index 1, its upgrade affordable); then the
    // weapon while the wallet covers it; each page closed back to the menu.
    const std::vector<std::string> expected{"CharactersPanel", "MainMenu", "WeaponPage", "MainMenu"};
    // Guards the begin() + 4 below. Pages opened later, on the way into play, may follow, so only
    // the first four are compared.
    ASSERT_GE(opened.size(), expected.size()) << ::testing::PrintToString(opened);
    EXPECT_EQ(std::vector<std::string>(opened.begin(), opened.begin() + 4), expected);
    EXPECT_EQ(track->UpgradeLevel(), stageBefore + 2);
    EXPECT_EQ(rook->GetCurrentUpgradeIndex(), stepBefore + 1);
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Coin), 0);
    // Matches only at position 0 of a progress line, so whatever follows the stage or step number
    // does not matter.
    const auto said = [&](const std::string& start) {
        return std::any_of(game->progress.begin(), game->progress.end(),
                           [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    };
    // The names are fixed text: these lines rely on a new player starting with the Minigun and
    // Character_01.
    EXPECT_TRUE(said("autoplay bought weapon upgrade Minigun stage " + std::to_string(stageBefore + 1)));
    EXPECT_TRUE(said("autoplay bought weapon upgrade Minigun stage " + std::to_string(stageBefore + 2)));
    EXPECT_TRUE(said("autoplay bought character upgrade Character_01 step " + std::to_string(stepBefore + 1)));
}

}  // namespace
