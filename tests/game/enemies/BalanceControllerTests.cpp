/*
 * Tests how the balance controller turns the gap between required and current power into a number
 * of upgrade steps and a difficulty. The pure rules are checked first with plain numbers. The
 * other tests start a roster and balance settings, choose a level through PlayLevel or a level
 * source, and read the static results back. UpdateDifficulty applies a level change, while weapon
 * and character changes are expected to trigger the update on their own.
 */
#include "tests/game/enemies/EnemyTestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace EnemyTest;

namespace {

// A step is 6 points of power, and the gap is divided by 6 and rounded. The cases sit on both
// sides of each limit: 2 is Easy and 3 Normal, 6 is Normal and 7 Medium, 12 is Medium and 13 Hard.
// Negative gaps count as Easy.
TEST(BalanceRules, PowerGapsRoundHalvesToEvenAndPickTheDifficulty) {
    struct Case {
        int requirement;
        int power;
        int steps;
        Difficulty difficulty;
    };
    const Case cases[] = {
        {40, 22, 3, Difficulty::Normal},   // 18 / 6 = 3
        {37, 22, 2, Difficulty::Easy},     // 2.5 -> 2
        {43, 22, 4, Difficulty::Normal},   // 3.5 -> 4
        {31, 22, 2, Difficulty::Easy},     // 1.5 -> 2
        {22, 37, -2, Difficulty::Easy},    // -2.5 -> -2: stronger than asked
        {22, 22, 0, Difficulty::Easy},
        {40, 0, 7, Difficulty::Medium},    // 6.67 -> 7
        {72, 0, 12, Difficulty::Medium},
        {75, 0, 12, Difficulty::Medium},   // 12.5 -> 12
        {81, 0, 14, Difficulty::Hard},     // 13.5 -> 14
        {78, 0, 13, Difficulty::Hard},
        {38, 0, 6, Difficulty::Normal},    // 6.33 -> 6
    };
    for (const Case& c : cases) {
        const int steps = BalanceController::ComputeUpgradesDifference(c.requirement, c.power);
        EXPECT_EQ(steps, c.steps) << c.requirement << " vs " << c.power;
        EXPECT_EQ(BalanceController::ClassifyDifficulty(steps), c.difficulty) << c.requirement << " vs " << c.power;
    }
}

// Gives these tests their own suite name on top of the shared enemy world.
class BalanceControllerTest : public EnemyWorld {};

TEST_F(BalanceControllerTest, RequirementComesFromTheKeyPowersAtTheLevelsRequiredUpgrade) {
    StartRoster();
    StartBalance(AllPresets());
    // Current power stays at 22 through the whole loop, so the steps follow from the requirement
    // alone: (60 - 22) / 6 = 6.33 gives 6, and (70 - 22) / 6 gives 8.
    EXPECT_EQ(BalanceController::CurrentGeneralPower(), 22);
    struct Case {
        int requiredUpg;
        int requirement;
        int steps;
        Difficulty difficulty;
    };
    // The requirement adds a weapon key power and a character key power. Once the keys run out the
    // last ones serve, so upgrade 9 asks for the same 70 as upgrade 3.
    const Case cases[] = {
        {0, 22, 0, Difficulty::Easy},      // 10 + 12
        {1, 40, 3, Difficulty::Normal},    // 25 + 15
        {2, 60, 6, Difficulty::Normal},    // 40 + 20
        {3, 70, 8, Difficulty::Medium},    // the shotgun's key 3 (50) + the last character key (20)
        {9, 70, 8, Difficulty::Medium},
    };
    for (const Case& c : cases) {
        PlayLevel(c.requiredUpg);
        // PlayLevel sets the level, and this call then computes the numbers read below.
        BalanceController::UpdateDifficulty();
        EXPECT_EQ(BalanceController::PowerRequirement(), c.requirement) << "requiredUpg " << c.requiredUpg;
        EXPECT_EQ(BalanceController::UpgradesDifference(), c.steps) << "requiredUpg " << c.requiredUpg;
        EXPECT_EQ(BalanceController::CurrentDifficulty(), c.difficulty) << "requiredUpg " << c.requiredUpg;
    }
}

TEST_F(BalanceControllerTest, UpgradesAndSwitchesRecomputeAtOnce) {
    StartRoster();
    StartBalance(AllPresets());
    PlayLevel(1);
    BalanceController::UpdateDifficulty();
    ASSERT_EQ(BalanceController::CurrentDifficulty(), Difficulty::Normal);

    TrackOf(UpgradeType::Minigun)->UpgradeStage();  // power 25: 40 - 37 = 3 -> 0.5 -> 0
    // The stage was raised directly on the track, so the weapons controller is told here. No
    // UpdateDifficulty call follows, which shows that the notice alone leads to new numbers: 25 +
    // 12 = 37.
    WeaponsController::WeaponUpgraded(*WeaponsController::GetCurrentWeapon());
    EXPECT_EQ(BalanceController::CurrentGeneralPower(), 37);
    EXPECT_EQ(BalanceController::UpgradesDifference(), 0);
    EXPECT_EQ(BalanceController::CurrentDifficulty(), Difficulty::Easy);

    // The character's 12 is all that remains, so the gap to 40 grows to 28.
    WeaponsController::SelectWeapon(WeaponType::Shotgun);  // stage 0 of the locked shotgun: power 0
    EXPECT_EQ(BalanceController::CurrentGeneralPower(), 12);
    EXPECT_EQ(BalanceController::UpgradesDifference(), 5);  // 28 / 6 = 4.67
    EXPECT_EQ(BalanceController::CurrentDifficulty(), Difficulty::Normal);

    // With the weapon still at 0, total power is 14, and 26 / 6 = 4.33 rounds to 4.
    CharactersController::SelectedCharacter()->UpgradeCharacter();  // upgrade 1: power 14 -> 26 / 6
    EXPECT_EQ(BalanceController::UpgradesDifference(), 4);
}

TEST_F(BalanceControllerTest, WithoutALevelOrWithTheRulesOffTheDifficultyIsDefaultAndTheNumbersStay) {
    StartRoster();
    BalanceSettings off = AllPresets();
    off.disableDifficulty = true;
    StartBalance(AllPresets());
    PlayLevel(2);
    BalanceController::UpdateDifficulty();
    ASSERT_EQ(BalanceController::PowerRequirement(), 60);

    // A level source that returns null stands for having no level. The difficulty falls back to
    // Default, but the requirement of 60 and the 6 steps from the last level remain.
    BalanceController::SetLevelSource([] { return nullptr; });
    BalanceController::UpdateDifficulty();
    EXPECT_EQ(BalanceController::CurrentDifficulty(), Difficulty::Default);
    EXPECT_EQ(BalanceController::PowerRequirement(), 60);
    EXPECT_EQ(BalanceController::UpgradesDifference(), 6);

    balance.SetSettings(off);
    // This level would require 22, so a requirement that is still 60 shows that the disabled rules
    // skip the calculation.
    PlayLevel(0);
    BalanceController::UpdateDifficulty();
    EXPECT_EQ(BalanceController::CurrentDifficulty(), Difficulty::Default);
    EXPECT_EQ(BalanceController::PowerRequirement(), 60);
    EXPECT_FLOAT_EQ(BalanceController::GetActiveDifficultySettings().restoredHpMult, 1.5f) << "the Default preset";
}

TEST_F(BalanceControllerTest, AMissingPresetIsReportedAndPresetZeroServes) {
    StartRoster();
    BalanceSettings settings = AllPresets();
    // Default is the last preset in the list. No level has been played, so Default is also the
    // difficulty being looked up.
    settings.difficultyPresets.pop_back();  // no Default
    StartBalance(settings);
    Engine::LogCapture log;
    const DifficultySettings preset = BalanceController::GetActiveDifficultySettings();
    EXPECT_TRUE(log.Contains("[Balance Controller] Difficulty preset not found for: Default"));
    // The first preset answers in place of the missing one, and its factor of 1.3 differs from the
    // 1.5 of Default.
    EXPECT_EQ(preset.difficulty, Difficulty::Easy);
    EXPECT_FLOAT_EQ(preset.restoredHpMult, 1.3f);

    // No presets at all: neutral factors, still logged.
    balance.SetSettings(BalanceSettings{});
    // Clearing the log first makes the count below cover just the lookup with empty settings.
    log.Clear();
    EXPECT_FLOAT_EQ(BalanceController::GetActiveDifficultySettings().restoredHpMult, 1.0f);
    EXPECT_EQ(log.Count("[Balance Controller] Difficulty preset not found for: Default"), 1);
}

TEST_F(BalanceControllerTest, TheDeveloperLabelReadsOutLevelPowerGapAndDifficulty) {
    StartRoster();
    Engine::GameObject& canvas = Engine::GameObject::Create("Canvas");
    // The canvas link is set before StartBalance, so the label can be parented to the canvas when
    // it is created.
    BalanceController::Links().GetMainCanvas = [&canvas] { return &canvas.GetTransform(); };
    BalanceSettings settings = AllPresets();
    settings.showDevText = true;
    StartBalance(settings);
    Engine::Text* label = BalanceController::DevText();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetGameObject().Name(), "[BALANCE DEV TEXT]");
    EXPECT_EQ(label->GetTransform().Parent(), &canvas.GetTransform());
    const auto* rect = label->GetGameObject().GetComponent<Engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->AnchorMin(), Engine::Vector2(0.0f, 1.0f));
    EXPECT_EQ(rect->AnchorMax(), Engine::Vector2(0.0f, 1.0f));
    EXPECT_EQ(rect->Pivot(), Engine::Vector2(0.0f, 1.0f));
    EXPECT_EQ(rect->SizeDelta(), Engine::Vector2(300.0f, 145.0f));
    EXPECT_EQ(rect->AnchoredPosition(), Engine::Vector2(35.0f, -325.0f));
    EXPECT_FLOAT_EQ(label->fontSize, 28.0f);

    // Both indices count from 0 and the label shows them from 1, so 1 and 2 read as 2-3.
    Kelvarin::LevelSystem::ActiveRoom::SetLevelData(1, 2);
    PlayLevel(1);
    BalanceController::UpdateDifficulty();
    // The power line shows current over required power, and the upg line shows the steps: (40 -
    // 22) / 6 = 3.
    EXPECT_EQ(label->text, "lvl: 2-3\npwr: 22/40\nupg: 3\ndif: normal");

    // No level: nothing is rewritten.
    BalanceController::SetLevelSource([] { return nullptr; });
    BalanceController::UpdateDifficulty();
    EXPECT_EQ(label->text, "lvl: 2-3\npwr: 22/40\nupg: 3\ndif: normal");
}

}  // namespace
