// The tutorials in the shipped game. The first-level tutorial, from a fresh data folder: it
// starts play once, labels and lines the first enemy, keeps the exit shut until that enemy is
// dead, is stored as finished once the player walks out, and starts afresh when its level fails
// and is replayed. The upgrade tours on the menu of a returning player: each leads from its tab to
// its buy button and is stored as finished.
#include "tests/scenarios/GameScenario.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "game/character/CharacterBehaviour.h"
#include "game/enemies/BaseEnemyBehavior.h"
#include "game/level/ActiveRoom.h"
#include "game/level/ExitPointBehaviour.h"
#include "game/level/LevelController.h"
#include "game/level/LevelData.h"
#include "game/level/LineNavigationArrowCase.h"
#include "game/level/NavigationArrowController.h"
#include "game/level/TutorialLabelBehaviour.h"
#include "game/level/LevelSave.h"
#include "game/level/TutorialLevelSpecialBehaviour.h"
#include "game/character/UpgradePurchase.h"
#include "game/character/WeaponUpgrade.h"
#include "game/character/WeaponsController.h"
#include "game/persistence/CurrenciesController.h"
#include "game/persistence/TutorialBaseSave.h"
#include "game/persistence/SaveController.h"
#include "game/ui/BaseUpgradeTutorial.h"
#include "game/ui/CharacterUpgradeTutorial.h"
#include "game/ui/TutorialCanvasController.h"
#include "game/ui/UICharactersPanel.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIWeaponPage.h"
#include "game/ui/WeaponUpgradeTutorial.h"
#include "game/ui/TutorialController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIGamepadButton.h"
#include "game/ui/UIGameOver.h"

using Kelvarin::LevelSystem::ActiveRoom;
using Kelvarin::LevelSystem::LevelController;
using Kelvarin::Strandfire::BaseEnemyBehavior;

namespace {

Kelvarin::LevelSystem::TutorialLevelSpecialBehaviour* FirstLevelTutorial() {
    const auto* level = LevelController::CurrentLevelData();
    if (level == nullptr) return nullptr;
    for (const auto& hook : level->SpecialBehaviours()) {
        if (auto* tutorial = dynamic_cast<Kelvarin::LevelSystem::TutorialLevelSpecialBehaviour*>(hook.get())) return tutorial;
    }
    return nullptr;
}

// Labels handed out and not yet returned to the pool.
int LabelsShown() {
    const auto* pool = Kelvarin::TutorialController::Instance()->LabelPool();
    return pool->Size() - pool->FreeCount();
}

// Lines still drawn (a fading line counts until it is back in the pool).
int LineObjectsShown() {
    const auto* pool = Kelvarin::TutorialController::Instance()->NavigationArrows()->Pool();
    return pool->Size() - pool->FreeCount();
}

// Lines still pointing somewhere (not faded out or fading).
int LiveLines() {
    const auto& lines = Kelvarin::TutorialController::Instance()->NavigationArrows()->Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const auto& line) { return !line->IsTargetReached(); }));
}

bool PauseButtonShown() {
    const auto* hud = Kelvarin::UIController::TryInstance()->GetPage<Kelvarin::UIGame>();
    return hud->PauseButton()->GetGameObject().ActiveSelf();
}

BaseEnemyBehavior* RoomEnemy(size_t index) {
    const auto enemies = ActiveRoom::Enemies();
    return index < enemies.size() ? dynamic_cast<BaseEnemyBehavior*>(enemies[index]) : nullptr;
}

void Kill(BaseEnemyBehavior& enemy) {
    const Engine::Vector3 at = enemy.GetTransform().Position();
    enemy.TakeDamage(enemy.MaxHealth() * 2.0f, at + Engine::Vector3(0.0f, 1.0f, -1.0f), {0.0f, 0.0f, 1.0f});
}

bool ExitOpen() {
    const auto* gate = ActiveRoom::GetExitPointBehaviour();
    return gate != nullptr && gate->IsExitActivated();
}

long Count(const std::vector<std::string>& lines, const std::string& line) { return std::count(lines.begin(), lines.end(), line); }

template <typename Page>
bool Open() {
    auto* pages = Kelvarin::UIController::TryInstance();
    const Page* page = pages != nullptr ? pages->GetPage<Page>() : nullptr;
    return page != nullptr && page->State() == Kelvarin::UIPageState::Shown;
}

template <typename Tour>
const Tour* TourOf() {
    for (const auto& tutorial : Kelvarin::TutorialController::Instance()->Tutorials()) {
        if (const auto* tour = dynamic_cast<const Tour*>(tutorial.get())) return tour;
    }
    return nullptr;
}

// A returning player at campaign level index `levelIndex` with `coins` in the wallet; the next
// launch opens on the menu, which waits for the player.
void PrepareReturningPlayer(const std::filesystem::path& folder, int levelIndex, int coins) {
    Scenario::Launch first(folder);
    ASSERT_TRUE(first.RunUntil(Open<Kelvarin::UIMainMenu>, 6.0f));
    Kelvarin::SaveController::GetSaveObject<Kelvarin::LevelSystem::LevelSave>("level")->LevelIndex = levelIndex;
    Kelvarin::CurrenciesController::Set(Kelvarin::LevelSystem::CurrencyType::Coin, coins);
    Kelvarin::SaveController::MarkAsSaveIsRequired();
}

}  // namespace

TEST(TutorialScenario, AFreshInstallStartsTheFirstLevelOnceWithOneLabelAndOneLine) {
    Scenario::DataFolder data;
    Scenario::Launch game(data.path);
    ASSERT_TRUE(game.RunUntil([&] { return game.Said("level LEVEL 1-1 started"); }, 5.0f));
    // Past the menu's own automatic start of a new player's first level.
    game.RunSeconds(3.0f);
    EXPECT_EQ(Count(game.progress, "level LEVEL 1-1 started"), 1) << ::testing::PrintToString(game.progress);

    auto* tutorial = FirstLevelTutorial();
    ASSERT_NE(tutorial, nullptr);
    BaseEnemyBehavior* first = RoomEnemy(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tutorial->TargetEnemy(), static_cast<Kelvarin::LevelSystem::ILevelEnemy*>(first));
    EXPECT_EQ(LabelsShown(), 1);
    EXPECT_EQ(LiveLines(), 1);
    EXPECT_EQ(LineObjectsShown(), 1);
    const auto* label = tutorial->Label();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), "KILL THE ENEMY");
    const Engine::Vector3 above = label->GetTransform().Position() - first->GetTransform().Position();
    EXPECT_NEAR(above.y, 3.0f, 0.25f);  // the label bobs a little
    EXPECT_NEAR(above.x, 0.0f, 1e-3f);
    // The line follows the enemy it points at, from the character.
    const auto* line = tutorial->ArrowCase();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->FixedTarget(), &first->GetTransform());
    EXPECT_NEAR(line->Alpha(), Kelvarin::LevelSystem::LineNavigationArrowCase::ShownAlpha, 1e-3f);
    EXPECT_FALSE(PauseButtonShown());
    EXPECT_TRUE(LevelController::IsManualExitActivation());

    const auto names = Scenario::AnalyticsNames(data.path);
    EXPECT_EQ(Count(names, "begin_tutorial"), 1);
    // The menu's start still counts the level's start once.
    EXPECT_EQ(Count(names, "level_start_1_1"), 1);
}

// Room 0 of 1-1 holds two enemies; the label is on the first. Either order of kills: the exit
// stays shut until the labelled one is dead and opens when the room is clear.
class TutorialKillOrder : public ::testing::TestWithParam<bool> {};

TEST_P(TutorialKillOrder, TheExitOpensOnlyOnceTheLabelledEnemyIsDeadAndWalkingOutFinishesTheTutorial) {
    const bool targetFirst = GetParam();
    Scenario::DataFolder data;
    {
        Scenario::Launch game(data.path);
        ASSERT_TRUE(game.RunUntil([&] { return game.Said("level LEVEL 1-1 started"); }, 5.0f));
        auto* tutorial = FirstLevelTutorial();
        BaseEnemyBehavior* target = RoomEnemy(0);
        BaseEnemyBehavior* other = RoomEnemy(1);
        ASSERT_TRUE(tutorial != nullptr && target != nullptr && other != nullptr);

        Kill(targetFirst ? *target : *other);
        game.RunSeconds(0.5f);
        EXPECT_FALSE(ExitOpen()) << "one enemy of two is dead";
        if (targetFirst) {
            // The line turned to the exit; the label went.
            EXPECT_EQ(LabelsShown(), 0);
            ASSERT_NE(tutorial->ArrowCase(), nullptr);
            EXPECT_EQ(tutorial->ArrowCase()->FixedTarget(), nullptr);
            const Engine::Vector3 exit = ActiveRoom::GetExitPointBehaviour()->GetTransform().Position();
            EXPECT_NEAR(glm::distance(tutorial->ArrowCase()->TargetPosition(), exit), 0.0f, 1e-3f);
        } else {
            EXPECT_EQ(LabelsShown(), 1) << "killing another enemy changes nothing";
            EXPECT_EQ(tutorial->ArrowCase()->FixedTarget(), &target->GetTransform());
        }

        Kill(targetFirst ? *other : *target);
        ASSERT_TRUE(game.RunUntil(ExitOpen, 2.0f)) << "the room is clear and the labelled enemy is dead";
        EXPECT_EQ(LabelsShown(), 0);
        EXPECT_EQ(LiveLines(), 1);
        EXPECT_FALSE(tutorial->IsFinished());

        ActiveRoom::GetExitPointBehaviour()->OnPlayerEnteredExit();
        ASSERT_TRUE(game.RunUntil([&] { return game.Said("entered room 2 of 2"); }, 5.0f));
        game.RunSeconds(1.0f);
        EXPECT_TRUE(tutorial->IsFinished());
        EXPECT_EQ(LiveLines(), 0);
        EXPECT_EQ(LineObjectsShown(), 0);
        EXPECT_TRUE(PauseButtonShown());
        // The second room is an ordinary one: its last kill opens the exit by itself.
        EXPECT_FALSE(LevelController::IsManualExitActivation());
        const auto names = Scenario::AnalyticsNames(data.path);
        EXPECT_EQ(Count(names, "end_tutorial"), 1);
    }

    // The next launch reads the finished record: 1-1 (not completed) plays without the tutorial.
    Scenario::Launch again(data.path);
    ASSERT_TRUE(again.RunUntil([&] { return again.Said("level LEVEL 1-1 built (2 rooms)"); }, 5.0f));
    again.RunSeconds(3.0f);
    auto* tutorial = FirstLevelTutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->IsFinished());
    EXPECT_EQ(LabelsShown(), 0);
    EXPECT_EQ(LineObjectsShown(), 0);
    EXPECT_FALSE(LevelController::IsManualExitActivation());
    const auto names = Scenario::AnalyticsNames(data.path);
    EXPECT_EQ(Count(names, "begin_tutorial"), 1) << "only the first launch began it";
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, TutorialKillOrder, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "LabelledEnemyFirst" : "OtherEnemyFirst");
                         });

TEST(TutorialScenario, AFailedTutorialLevelTakesItsLabelAndLineAwayAndTheReplayStartsAfresh) {
    Scenario::DataFolder data;
    Scenario::Launch game(data.path);
    int levelStarts = 0;
    const Engine::Subscription onStart = LevelController::OnLevelStartedEvent.Subscribe([&] { ++levelStarts; });
    ASSERT_TRUE(game.RunUntil([&] { return levelStarts == 1; }, 5.0f));
    ASSERT_EQ(LabelsShown(), 1);

    Kelvarin::Strandfire::CharacterBehaviour::Instance()->TakeDamage(1e9f);
    const auto overShown = [] { return Kelvarin::UIController::TryInstance()->IsPageDisplayed<Kelvarin::UIGameOver>(); };
    ASSERT_TRUE(game.RunUntil(overShown, 5.0f));
    game.RunSeconds(1.0f);  // the line's fade-out
    EXPECT_EQ(LabelsShown(), 0);
    EXPECT_EQ(LiveLines(), 0);
    EXPECT_EQ(LineObjectsShown(), 0);

    // Replay: the room is built again with new enemies, and the tutorial runs once more.
    auto* over = Kelvarin::UIController::TryInstance()->GetPage<Kelvarin::UIGameOver>();
    ASSERT_TRUE(game.RunUntil([&] { return over->ContinueButton()->Click(); }, 10.0f));
    ASSERT_TRUE(game.RunUntil([&] { return levelStarts == 2; }, 10.0f)) << ::testing::PrintToString(game.progress);
    game.RunSeconds(2.0f);
    EXPECT_EQ(levelStarts, 2);
    EXPECT_EQ(LabelsShown(), 1);
    EXPECT_EQ(LiveLines(), 1);
    auto* tutorial = FirstLevelTutorial();
    BaseEnemyBehavior* target = RoomEnemy(0);
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(target->IsDead());
    EXPECT_EQ(tutorial->Label()->Target(), &target->GetTransform());
    EXPECT_EQ(tutorial->ArrowCase()->FixedTarget(), &target->GetTransform());
    EXPECT_FALSE(PauseButtonShown());
    EXPECT_FALSE(Kelvarin::UIController::TryInstance()->IsPageDisplayed<Kelvarin::UIGameOver>());
    EXPECT_TRUE(LevelController::IsGameplayActive());
    const auto names = Scenario::AnalyticsNames(data.path);
    EXPECT_EQ(Count(names, "begin_tutorial"), 2);
}

// Level index 2 and coins for everything: the character tour runs first, the weapon tour on the
// next menu show; both are kept as finished.
TEST(TutorialScenario, TheUpgradeToursLeadFromTheirTabsToTheirBuyButtonsAndAreStoredAsFinished) {
    using Kelvarin::TutorialCanvasController;
    Scenario::DataFolder data;
    ASSERT_NO_FATAL_FAILURE(PrepareReturningPlayer(data.path, 2, 100000));
    {
        Scenario::Launch game(data.path);
        ASSERT_TRUE(game.RunUntil(Open<Kelvarin::UIMainMenu>, 6.0f));
        auto* menu = Kelvarin::UIController::TryInstance()->GetPage<Kelvarin::UIMainMenu>();
        const auto* characterTour = TourOf<Kelvarin::CharacterUpgradeTutorial>();
        const auto* weaponTour = TourOf<Kelvarin::WeaponUpgradeTutorial>();
        ASSERT_TRUE(characterTour != nullptr && weaponTour != nullptr);
        TutorialCanvasController* canvas = TutorialCanvasController::Instance();

        // Step 1: the characters tab over the fade, the hand on it.
        Engine::Transform& tab = menu->GetCharacterTab().RectTransform()->GetTransform();
        Engine::Transform* bar = &menu->BottomPanel()->GetTransform();
        ASSERT_EQ(characterTour->StepNumber(), Kelvarin::BaseUpgradeTutorial::STEP_TUTORIAL_ACTIVATED);
        EXPECT_TRUE(canvas->IsActive());
        EXPECT_EQ(tab.Parent(), &canvas->GetTransform());
        EXPECT_TRUE(canvas->PointerObject()->ActiveSelf());
        EXPECT_EQ(weaponTour->StepNumber(), 0) << "one tour at a time";
        ASSERT_EQ(characterTour->PointedButton(), menu->GetCharacterTab().Button());
        ASSERT_TRUE(characterTour->PointedButton()->Click());
        EXPECT_EQ(tab.Parent(), bar) << "the tab is back in its bar";

        // Step 2: the first character's panel lifted on its page, the hand on its buy button.
        ASSERT_TRUE(game.RunUntil(Open<Kelvarin::UICharactersPanel>, 3.0f));
        auto* characters = Kelvarin::UIController::TryInstance()->GetPage<Kelvarin::UICharactersPanel>();
        auto* panel = characters->GetPanel(Kelvarin::CharacterUpgradeTutorial::FIRST_CHARACTER_TYPE);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(characterTour->StepNumber(), Kelvarin::BaseUpgradeTutorial::STEP_PAGE_OPENED);
        EXPECT_EQ(panel->GetTransform().Parent(), &canvas->GetTransform());
        EXPECT_TRUE(characters->GetGraphicRaycaster()->IsEnabled());
        ASSERT_EQ(characterTour->PointedButton(), panel->BuyButton());
        ASSERT_TRUE(characterTour->PointedButton()->Click());
        EXPECT_TRUE(characterTour->IsFinished());
        EXPECT_FALSE(canvas->IsActive());
        EXPECT_EQ(panel->GetTransform().Parent(), &characters->PanelsContainer()->GetTransform());

        // The next menu show starts the weapon tour.
        ASSERT_TRUE(characters->CloseButton()->Click());
        ASSERT_TRUE(game.RunUntil(Open<Kelvarin::UIMainMenu>, 3.0f));
        ASSERT_EQ(weaponTour->StepNumber(), Kelvarin::BaseUpgradeTutorial::STEP_TUTORIAL_ACTIVATED);
        EXPECT_EQ(menu->GetWeaponTab().RectTransform()->GetTransform().Parent(), &canvas->GetTransform());
        ASSERT_TRUE(weaponTour->PointedButton()->Click());
        ASSERT_TRUE(game.RunUntil(Open<Kelvarin::UIWeaponPage>, 3.0f));
        auto* weapons = Kelvarin::UIController::TryInstance()->GetPage<Kelvarin::UIWeaponPage>();
        ASSERT_EQ(weaponTour->PointedButton(), weapons->GetPanel(Kelvarin::WeaponUpgradeTutorial::FIRST_WEAPON_TYPE)->BuyButton());
        ASSERT_TRUE(weaponTour->PointedButton()->Click());
        EXPECT_TRUE(weaponTour->IsFinished());
        EXPECT_FALSE(canvas->IsActive());
        game.RunSeconds(0.1f);  // the save is written after the frame
    }

    // Kept: the next launch's menu lifts nothing.
    Scenario::Launch again(data.path);
    ASSERT_TRUE(again.RunUntil(Open<Kelvarin::UIMainMenu>, 6.0f));
    again.RunSeconds(1.0f);
    EXPECT_TRUE(TourOf<Kelvarin::CharacterUpgradeTutorial>()->IsFinished());
    EXPECT_TRUE(TourOf<Kelvarin::WeaponUpgradeTutorial>()->IsFinished());
    EXPECT_FALSE(TutorialCanvasController::Instance()->IsActive());
}

// Too early in the campaign nothing happens; short of coins the characters tab is drawn disabled
// and the tour starts on a later menu show once the wallet covers the upgrade.
TEST(TutorialScenario, TheCharacterTourWaitsForLevelIndexOneAndTheCoinsOfTheUpgrade) {
    Scenario::DataFolder data;
    ASSERT_NO_FATAL_FAILURE(PrepareReturningPlayer(data.path, 1, 0));
    Scenario::Launch game(data.path);
    ASSERT_TRUE(game.RunUntil(Open<Kelvarin::UIMainMenu>, 6.0f));
    auto* menu = Kelvarin::UIController::TryInstance()->GetPage<Kelvarin::UIMainMenu>();
    const auto* tour = TourOf<Kelvarin::CharacterUpgradeTutorial>();
    EXPECT_EQ(tour->StepNumber(), 0);
    EXPECT_FALSE(Kelvarin::TutorialCanvasController::Instance()->IsActive());
    EXPECT_FALSE(menu->GetCharacterTab().IsActive());
    EXPECT_NEAR(menu->GetCharacterTab().CanvasGroup()->alpha, Kelvarin::MainMenuTab::DisabledAlpha, 1e-3f);

    // Coins, and the menu shown again (through the weapon page and back).
    Kelvarin::CurrenciesController::Set(Kelvarin::LevelSystem::CurrencyType::Coin, 100000);
    ASSERT_TRUE(menu->GetWeaponTab().Button()->Click());
    ASSERT_TRUE(game.RunUntil(Open<Kelvarin::UIWeaponPage>, 3.0f));
    ASSERT_TRUE(Kelvarin::UIController::TryInstance()->GetPage<Kelvarin::UIWeaponPage>()->CloseButton()->Click());
    ASSERT_TRUE(game.RunUntil(Open<Kelvarin::UIMainMenu>, 3.0f));
    EXPECT_EQ(tour->StepNumber(), Kelvarin::BaseUpgradeTutorial::STEP_TUTORIAL_ACTIVATED);
    EXPECT_TRUE(menu->GetCharacterTab().IsActive());
    EXPECT_TRUE(Kelvarin::TutorialCanvasController::Instance()->IsActive());
}

// The autopilot follows a tour as a player would: the tab, then the buy button, then on to play.
TEST(TutorialScenario, TheAutopilotPressesWhatTheTourPointsAtAndThenPlays) {
    Scenario::DataFolder data;
    ASSERT_NO_FATAL_FAILURE(PrepareReturningPlayer(data.path, 1, 100000));
    Scenario::Launch game(data.path, /*autoplay=*/true);
    ASSERT_TRUE(game.RunUntil([] { return LevelController::IsGameplayActive(); }, 30.0f)) << ::testing::PrintToString(game.progress);
    EXPECT_TRUE(TourOf<Kelvarin::CharacterUpgradeTutorial>()->IsFinished());
    EXPECT_FALSE(Kelvarin::TutorialCanvasController::Instance()->IsActive());
    auto* menu = Kelvarin::UIController::TryInstance()->GetPage<Kelvarin::UIMainMenu>();
    EXPECT_EQ(menu->GetCharacterTab().RectTransform()->GetTransform().Parent(), &menu->BottomPanel()->GetTransform());
}

// On a gamepad a tour shows no hand: the target's gamepad button pulses and the other menu buttons
// leave the gamepad's reach; switching to touch and back re-targets the guidance of the step.
TEST(TutorialScenario, OnAGamepadTheTargetPulsesAndTheOtherButtonsLeaveTheGamepadsReach) {
    using Kelvarin::UIGamepadButton;
    Scenario::DataFolder data;
    ASSERT_NO_FATAL_FAILURE(PrepareReturningPlayer(data.path, 1, 100000));
    Scenario::Launch game(data.path);
    Engine::InputSystem& input = Engine::InputSystem::Get(*game.runtime);
    const auto useGamepad = [&] {
        input.InjectGamepadButton(Engine::GamepadButton::North, true);  // a button the menu leaves alone
        game.runtime->Frame(1.0f / 60.0f);
        input.InjectGamepadButton(Engine::GamepadButton::North, false);
        game.runtime->Frame(1.0f / 60.0f);
    };
    const auto useTouch = [&] {  // a tap on the fade, which takes it
        input.InjectPointer(1, Engine::PointerPhase::Down, {4.0f, 4.0f});
        game.runtime->Frame(1.0f / 60.0f);
        input.InjectPointer(1, Engine::PointerPhase::Up, {4.0f, 4.0f});
        game.runtime->Frame(1.0f / 60.0f);
    };
    useGamepad();
    ASSERT_TRUE(game.RunUntil(Open<Kelvarin::UIMainMenu>, 6.0f));
    auto* menu = Kelvarin::UIController::TryInstance()->GetPage<Kelvarin::UIMainMenu>();
    const auto gamepadOf = [](Engine::Button* button) { return button->GetGameObject().GetComponent<UIGamepadButton>(); };
    UIGamepadButton* tab = gamepadOf(menu->GetCharacterTab().Button());
    const std::vector<UIGamepadButton*> others{gamepadOf(menu->GetWeaponTab().Button()), gamepadOf(menu->GetSettingsButton()),
                                               gamepadOf(menu->TapToPlayButton())};
    const auto inFocus = [&] {
        return std::count_if(others.begin(), others.end(), [](const UIGamepadButton* b) { return b->IsInFocus(); });
    };
    auto* canvas = Kelvarin::TutorialCanvasController::Instance();
    const auto* tour = TourOf<Kelvarin::CharacterUpgradeTutorial>();
    ASSERT_EQ(tour->StepNumber(), Kelvarin::BaseUpgradeTutorial::STEP_TUTORIAL_ACTIVATED);
    EXPECT_TRUE(tab->IsHighlighted());
    EXPECT_FALSE(canvas->PointerObject()->ActiveSelf());
    EXPECT_EQ(inFocus(), 0);

    useTouch();
    EXPECT_FALSE(tab->IsHighlighted());
    EXPECT_TRUE(canvas->PointerObject()->ActiveSelf());
    EXPECT_EQ(inFocus(), 3);
    EXPECT_EQ(menu->GetCharacterTab().RectTransform()->GetTransform().Parent(), &canvas->GetTransform()) << "still lifted";

    useGamepad();
    EXPECT_TRUE(tab->IsHighlighted());
    EXPECT_FALSE(canvas->PointerObject()->ActiveSelf());
    EXPECT_EQ(inFocus(), 0);

    // Step 2: the panel's buy button pulses; the page's close button is out of reach too.
    ASSERT_TRUE(tour->PointedButton()->Click());
    ASSERT_TRUE(game.RunUntil(Open<Kelvarin::UICharactersPanel>, 3.0f));
    auto* characters = Kelvarin::UIController::TryInstance()->GetPage<Kelvarin::UICharactersPanel>();
    UIGamepadButton* buy = gamepadOf(tour->PointedButton());
    UIGamepadButton* close = gamepadOf(characters->CloseButton());
    EXPECT_FALSE(tab->IsHighlighted());
    EXPECT_TRUE(buy->IsHighlighted());
    EXPECT_FALSE(close->IsInFocus());
    EXPECT_FALSE(canvas->PointerObject()->ActiveSelf());

    ASSERT_TRUE(tour->PointedButton()->Click());
    EXPECT_TRUE(tour->IsFinished());
    EXPECT_FALSE(buy->IsHighlighted());
    EXPECT_TRUE(close->IsInFocus());
    EXPECT_EQ(inFocus(), 3);
}

// The weapon tour comes after the character tour; a Minigun already above stage 1 when the weapon
// page opens finishes it at once (the upgrade it would lead to was bought another way).
TEST(TutorialScenario, TheWeaponTourEndsAtOnceWhenTheMinigunIsAlreadyUpgradedAsItsPageOpens) {
    using Kelvarin::Strandfire::WeaponsController;
    Scenario::DataFolder data;
    {
        Scenario::Launch first(data.path);
        ASSERT_TRUE(first.RunUntil(Open<Kelvarin::UIMainMenu>, 6.0f));
        Kelvarin::SaveController::GetSaveObject<Kelvarin::LevelSystem::LevelSave>("level")->LevelIndex = 2;
        Kelvarin::SaveController::GetSaveObject<Kelvarin::TutorialBaseSave>("TUTORIAL:CharacterUpgrade")->isFinished = true;
        Kelvarin::CurrenciesController::Set(Kelvarin::LevelSystem::CurrencyType::Coin, 100000);
        Kelvarin::SaveController::MarkAsSaveIsRequired();
    }
    Scenario::Launch game(data.path);
    ASSERT_TRUE(game.RunUntil(Open<Kelvarin::UIMainMenu>, 6.0f));
    const auto* tour = TourOf<Kelvarin::WeaponUpgradeTutorial>();
    ASSERT_EQ(tour->StepNumber(), Kelvarin::BaseUpgradeTutorial::STEP_TUTORIAL_ACTIVATED);
    ASSERT_FALSE(WeaponsController::IsTutorialWeaponUpgraded());
    ASSERT_TRUE(Kelvarin::Strandfire::UpgradePurchase::BuyNextWeaponUpgrade(Kelvarin::Strandfire::WeaponType::Minigun));
    ASSERT_TRUE(WeaponsController::IsTutorialWeaponUpgraded());
    EXPECT_FALSE(tour->IsFinished()) << "on the menu it listens to no purchase";

    ASSERT_TRUE(tour->PointedButton()->Click());
    ASSERT_TRUE(game.RunUntil(Open<Kelvarin::UIWeaponPage>, 3.0f));
    EXPECT_TRUE(tour->IsFinished());
    EXPECT_FALSE(Kelvarin::TutorialCanvasController::Instance()->IsActive());
    EXPECT_EQ(tour->PointedButton(), nullptr);
}
