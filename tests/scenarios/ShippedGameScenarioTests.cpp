// What a player sees and hears in the shipped game: the loading screen, the music, the numbers of
// the menu and the HUD, the feedback of a hit and a death, and a weapon unlocked by its cards at
// the end of the level that brought them.
#include "tests/scenarios/GameScenario.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/CharactersController.h"
#include "game/character/UpgradePurchase.h"
#include "game/character/WeaponUpgrade.h"
#include "game/character/WeaponsController.h"
#include "game/core/Vibration.h"
#include "game/enemies/BalanceController.h"
#include "game/level/ActiveRoom.h"
#include "game/level/LevelController.h"
#include "game/persistence/CurrenciesController.h"
#include "game/persistence/CurrenciesHelper.h"
#include "game/startup/GameLoading.h"
#include "game/ui/UIComplete.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIMainMenu.h"

namespace {

using Kelvarin::LevelSystem::LevelController;

// False while no UIController exists yet, so it can be handed to RunUntil as a condition from the
// first frame on.
template <typename Page>
bool Shown() {
    auto* pages = Kelvarin::UIController::TryInstance();
    return pages != nullptr && pages->IsPageDisplayed<Page>();
}

// Null while no UIController exists. The tests use the result unchecked, so they first wait for
// the page or for a level to start.
template <typename Page>
Page* PageOf() {
    auto* pages = Kelvarin::UIController::TryInstance();
    return pages != nullptr ? pages->GetPage<Page>() : nullptr;
}

// Rooms without enemies, so a level is walked through by the developer exit.
void EmptyRooms(Engine::Runtime&) {
    // A factory that returns null for every slot leaves the rooms without enemies. It is handed to
    // Launch as a setup callback, so it has to be in place before the first room is filled.
    Kelvarin::LevelSystem::ActiveRoom::SetEnemyFactory(
        [](const Kelvarin::LevelSystem::EnemyEntityData&, Engine::Transform&) -> Engine::GameObject* { return nullptr; });
}

// Walks out of every room of the level in play; true once the completion page is up.
bool WalkThroughTheLevel(Scenario::Launch& game) {
    // Needs a level in play, as the level data is used without a null check.
    const int rooms = static_cast<int>(LevelController::CurrentLevelData()->Rooms().size());
    for (int room = 0; room < rooms; ++room) {
        // Waits for the index and for active gameplay together, so the exit is not asked for while
        // a room is still changing. With three rooms the loop waits for 0, 1 and 2 in turn and
        // leaves three times, the last exit leading to the completion page. Each wait has its own
        // ten seconds.
        if (!game.RunUntil([&] { return LevelController::CurrentRoomIndex() == room && LevelController::IsGameplayActive(); }, 10.0f)) {
            return false;
        }
        game.RunSeconds(1.0f);
        if (!LevelController::ExitRoomDev()) return false;
    }
    return game.RunUntil(Shown<Kelvarin::UIComplete>, 10.0f);
}

TEST(ShippedGameScenario, TheLoadingScreenCoversTheStartUntilTheFirstRoomIsBuiltThenFadesOut) {
    Scenario::DataFolder data;
    Scenario::Launch game(data.path);
    // Negative means not finished yet; the wait below looks for a value of zero or more.
    float finishedAt = -1.0f;
    // Declared after finishedAt and game, which its callback refers to, so the subscription is
    // destroyed before either of them.
    const Engine::Subscription onFinished = Kelvarin::GameLoading::OnLoadingFinished.Subscribe(
        [&] { finishedAt = game.runtime->GetTime().realtimeSinceStartup; });
    game.RunSeconds(1.0f);
    Engine::GameObject* screen = game.runtime->FindObject("[Loading]");
    ASSERT_NE(screen, nullptr) << "no loading screen at 1 s";
    const auto* background = screen->GetTransform().Find("Background")->GetGameObject().GetComponent<Engine::Image>();
    EXPECT_FLOAT_EQ(background->color.a, 1.0f);
    EXPECT_FLOAT_EQ(screen->GetComponent<Engine::CanvasGroup>()->alpha, 1.0f);
    // Over every page of the game scene.
    EXPECT_GT(screen->GetComponent<Engine::Canvas>()->sortOrder, Kelvarin::UIController::Instance()->GetCanvas()->sortOrder);

    ASSERT_TRUE(game.RunUntil([&] { return finishedAt >= 0.0f; }, 5.0f));
    EXPECT_TRUE(LevelController::IsLevelLoaded());
    EXPECT_GE(finishedAt, Kelvarin::GameLoading::MINIMUM_LOADING_TIME - 0.05f);
    // At 0.3 seconds the fade must be under way, with alpha between 0.1 and 0.9; half a second
    // later the object must be gone. The screen pointer is used only after the lookup has shown
    // the object still exists, and the last check goes by name alone.
    game.RunSeconds(0.3f);
    ASSERT_NE(game.runtime->FindObject("[Loading]"), nullptr) << "gone before its fade";
    EXPECT_LT(screen->GetComponent<Engine::CanvasGroup>()->alpha, 0.9f);
    EXPECT_GT(screen->GetComponent<Engine::CanvasGroup>()->alpha, 0.1f);
    game.RunSeconds(0.5f);
    EXPECT_EQ(game.runtime->FindObject("[Loading]"), nullptr);
}

TEST(ShippedGameScenario, MenuMusicAtLaunchGameMusicInPlayAndMenuMusicAgainOnTheWayBack) {
    Scenario::DataFolder data;
    Scenario::Launch game(data.path, false, EmptyRooms);
    const Engine::AudioSystem& audio = Engine::AudioSystem::Get(*game.runtime);
    game.RunSeconds(0.5f);
    EXPECT_EQ(audio.CurrentMusic(), "menu");
    // A new player is started on 1-1 by the menu itself.
    ASSERT_TRUE(game.RunUntil([&] { return game.Said("level LEVEL 1-1 started"); }, 10.0f));
    EXPECT_EQ(audio.CurrentMusic(), "game");
    ASSERT_TRUE(WalkThroughTheLevel(game));
    game.RunSeconds(3.0f);  // the page's tap-to-continue comes after its counters
    PageOf<Kelvarin::UIComplete>()->ContinueButton();
    // Matches only the start of the line, so whatever follows "built" does not matter.
    const auto nextBuilt = [&] {
        return std::any_of(game.progress.begin(), game.progress.end(),
                           [](const std::string& line) { return line.rfind("level LEVEL 1-2 built", 0) == 0; });
    };
    ASSERT_TRUE(game.RunUntil(nextBuilt, 10.0f)) << ::testing::PrintToString(game.progress);
    ASSERT_TRUE(game.RunUntil(Shown<Kelvarin::UIMainMenu>, 10.0f));
    EXPECT_EQ(audio.CurrentMusic(), "menu");

    // Pause and exit from the next level goes back to the menu music as well.
    game.RunSeconds(1.0f);
    // Level 1-1 started by itself, but this one has to be started from the menu.
    PageOf<Kelvarin::UIMainMenu>()->PlayButton();
    ASSERT_TRUE(game.RunUntil([&] { return game.Said("level LEVEL 1-2 started"); }, 10.0f)) << ::testing::PrintToString(game.progress);
    EXPECT_EQ(audio.CurrentMusic(), "game");
    PageOf<Kelvarin::UIGame>()->OnPauseExitButtonClicked();
    ASSERT_TRUE(game.RunUntil(Shown<Kelvarin::UIMainMenu>, 10.0f));
    EXPECT_EQ(audio.CurrentMusic(), "menu");
}

TEST(ShippedGameScenario, CardsThatReachAWeaponsPriceUnlockItWhenTheLevelCompletes) {
    Scenario::DataFolder data;
    Scenario::Launch game(data.path, false, EmptyRooms);
    ASSERT_TRUE(game.RunUntil([&] { return game.Said("level LEVEL 1-1 started"); }, 10.0f));
    namespace S = Kelvarin::Strandfire;
    // Takes the first locked weapon in list order, so the test does not depend on which weapons
    // the content starts with unlocked.
    S::WeaponData* locked = nullptr;
    for (S::WeaponData* weapon : S::WeaponsController::Weapons()) {
        if (!S::WeaponsController::IsWeaponUnlocked(weapon->type)) {
            locked = weapon;
            break;
        }
    }
    ASSERT_NE(locked, nullptr);
    // Read while the weapon is still locked, so the next stage is the one that unlocks it.
    const int price = S::WeaponsController::GetWeaponUpgrade(locked->type)->GetNextStage()->price;
    // Cards collected in the level: enough for the weapon, which stays locked until the level ends.
    S::WeaponsController::AddCards(std::vector<S::WeaponType>(static_cast<size_t>(price), locked->type));
    EXPECT_FALSE(S::WeaponsController::IsWeaponUnlocked(locked->type));
    ASSERT_TRUE(WalkThroughTheLevel(game));
    EXPECT_TRUE(S::WeaponsController::IsWeaponUnlocked(locked->type)) << locked->name;
}

TEST(ShippedGameScenario, AHitSoundsAndBuzzesADeathBuzzesHard) {
    Scenario::DataFolder data;
    std::vector<std::pair<int, float>> buzzes;
    Scenario::Launch game(data.path, false, [&](Engine::Runtime&) {
        // The callback keeps a reference to buzzes, which is why that list is declared before the
        // launch and the backend is reset at the end.
        Kelvarin::Vibration::SetBackend([&](int ms, float strength) { buzzes.emplace_back(ms, strength); });
    });
    ASSERT_TRUE(game.RunUntil([&] { return game.Said("level LEVEL 1-1 started"); }, 10.0f));
    auto* character = Kelvarin::Strandfire::CharacterBehaviour::Instance();
    ASSERT_NE(character, nullptr);
    const Engine::AudioSystem& audio = Engine::AudioSystem::Get(*game.runtime);
    // The sound is checked as a difference, since hits may already have been heard by now.
    const int hitsBefore = audio.PlayCount("characterHit");
    buzzes.clear();
    character->TakeDamage(1.0f);
    EXPECT_EQ(audio.PlayCount("characterHit"), hitsBefore + 1);
    // Has to stop the test on failure, as front() on an empty list is undefined.
    ASSERT_EQ(buzzes.size(), 1u);
    const auto light = buzzes.front();
    buzzes.clear();
    // Ten times the maximum is more than any health left after the light hit. The death may buzz
    // more than once, so the check below looks for a single buzz that is both longer and stronger
    // than the light one.
    character->TakeDamage(character->MaxHealth() * 10.0f);
    ASSERT_FALSE(buzzes.empty());
    const bool strongBuzz = std::any_of(buzzes.begin(), buzzes.end(), [&](const std::pair<int, float>& b) {
        return b.second > light.second && b.first > light.first;
    });
    EXPECT_TRUE(strongBuzz) << "a death buzzes harder and longer than a hit";
    Kelvarin::Vibration::Reset();
}

TEST(ShippedGameScenario, TheMenuShowsHealthDamageAndRecommendedPowerAndTheHudShortensNumbers) {
    Scenario::DataFolder data;
    Scenario::Launch game(data.path);
    ASSERT_TRUE(game.RunUntil(Shown<Kelvarin::UIMainMenu>, 5.0f));
    auto* menu = PageOf<Kelvarin::UIMainMenu>();
    namespace S = Kelvarin::Strandfire;
    // The leading space is part of the label's text; the recommended power has none.
    EXPECT_EQ(menu->HpText()->text, " " + Kelvarin::CurrenciesHelper::Format(S::CharactersController::MaxHp()));
    EXPECT_EQ(menu->AtkText()->text, " " + Kelvarin::CurrenciesHelper::Format(S::WeaponsController::GetTotalDamage().firstValue));
    EXPECT_GT(S::CharactersController::MaxHp(), 0);
    // Makes sure the label is compared with a real requirement, not with a formatted zero.
    ASSERT_GT(S::BalanceController::PowerRequirement(), 0);
    EXPECT_EQ(menu->RecomendedPowerText()->text, Kelvarin::CurrenciesHelper::Format(S::BalanceController::PowerRequirement()));

    // A purchase on the menu shows at once.
    const std::string hpBefore = menu->HpText()->text;
    // Gives coins enough for the purchase, which must succeed for the checks after it to mean
    // anything.
    Kelvarin::CurrenciesController::Set(Kelvarin::LevelSystem::CurrencyType::Coin, 100000);
    ASSERT_TRUE(S::UpgradePurchase::BuyNextCharacterUpgrade(S::CharactersController::SelectedCharacter()->Type()));
    // No frame is run between the purchase and these checks, so the labels have to be refreshed
    // within the purchase call itself. Comparing with the old text proves the label changed; the
    // next line proves it changed to the right value.
    EXPECT_NE(menu->HpText()->text, hpBefore);
    EXPECT_EQ(menu->HpText()->text, " " + Kelvarin::CurrenciesHelper::Format(S::CharactersController::MaxHp()));
    EXPECT_EQ(menu->RecomendedPowerText()->text, Kelvarin::CurrenciesHelper::Format(S::BalanceController::PowerRequirement()));

    // Set while the menu is still up, so the HUD opens on a known amount: 1500 is shortened to
    // 1.5K.
    Kelvarin::CurrenciesController::Set(Kelvarin::LevelSystem::CurrencyType::Coin, 1500);
    ASSERT_TRUE(game.RunUntil([&] { return game.Said("level LEVEL 1-1 started"); }, 10.0f));
    EXPECT_EQ(PageOf<Kelvarin::UIGame>()->CoinsText()->text, "1.5K");
}

}  // namespace
