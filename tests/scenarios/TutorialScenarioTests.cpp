// The first-level tutorial in the shipped game, from a fresh data folder: it starts play once,
// labels and lines the first enemy, keeps the exit shut until that enemy is dead, is stored as
// finished once the player walks out, and starts afresh when its level fails and is replayed.
#include "tests/scenarios/GameScenario.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/character/CharacterBehaviour.h"
#include "game/enemies/BaseEnemyBehavior.h"
#include "game/level/ActiveRoom.h"
#include "game/level/ExitPointBehaviour.h"
#include "game/level/LevelController.h"
#include "game/level/LevelData.h"
#include "game/level/LineNavigationArrowCase.h"
#include "game/level/NavigationArrowController.h"
#include "game/level/TutorialLabelBehaviour.h"
#include "game/level/TutorialLevelSpecialBehaviour.h"
#include "game/ui/TutorialController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGame.h"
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
