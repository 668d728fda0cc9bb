/*
 * Checks the rules of the character roster on small hand-made rosters: shared maximum health,
 * upgrade steps and stages, key upgrade power, order, unlocking and selection. A typical case
 * fills characterDb, sets the experience level and the saved selection where they matter, and only
 * then calls StartCharacters, which works from them. After that it drives the static
 * CharactersController and reads the outcome from return values, events, the log or the save
 * object. What would reach a character in play is caught by recording links, so no character has
 * to be spawned.
 */
#include "tests/game/character/ProgressionTestWorld.h"

using namespace ProgressionTest;
using Kelvarin::SaveController;
using Kelvarin::Strandfire::CharacterGlobalSave;
using Kelvarin::Strandfire::CharactersController;
using Kelvarin::Strandfire::CharacterStats;

namespace {

// The level and the recorded hand-overs are fixture fields because the callbacks given to the
// controller capture the fixture and use these fields long after the call that installed them.
class CharacterProgressionTest : public ProgressionFixture {
protected:
    // The controller gets a callback and not a number, so it asks for the level when it needs it.
    // That lets a loop change the level between checks without calling StartCharacters again.
    void SetExperienceLevel(int level) {
        experience = level;
        CharactersController::SetExperienceLevelSource([this] { return experience; });
    }
    // Call it before StartCharacters, which picks the starting character from this value. It
    // writes the save directly and goes round SelectCharacter, so it causes no event and no
    // hand-over.
    void SaveSelection(CharacterType type) {
        SaveController::GetSaveObject<CharacterGlobalSave>(CharacterGlobalSave::UniqueName)->SelectedCharacterType = type;
    }
    // Counts what the character in play was handed.
    Kelvarin::Strandfire::CharacterInPlayLinks RecordingLinks() {
        // The two recorders append, so the length of a list tells how many hand-overs took place
        // and an empty list proves there was none.
        Kelvarin::Strandfire::CharacterInPlayLinks links;
        links.SetStats = [this](const CharacterStats& s) { handedHealth.push_back(s.health); };
        links.SetGraphics = [this](const CharacterStageData& stage, bool particle, bool animation) {
            handedModels.push_back(stage.modelTemplate);
            // Once true it stays true, so a false at the end of a case speaks for every hand-over
            // before it.
            effectsOn = effectsOn || particle || animation;
        };
        links.PlayUpgradeSound = [] {};
        return links;
    }

    int experience = 1;
    std::vector<int> handedHealth;
    std::vector<std::string> handedModels;
    bool effectsOn = false;
};

// Each upgrade level of anyone in the roster adds 15 health to a base of 85. With levels 0, 2 and
// 3 the total is 5, and 85 + 5 * 15 = 160 whichever character is selected.
TEST_F(CharacterProgressionTest, MaxHealthGrowsWithTheUpgradeLevelsOfEveryCharacter) {
    characterDb.characters = {MakeCharacter(CharacterType::Character_01, 1), MakeCharacter(CharacterType::Character_02, 1),
                              MakeCharacter(CharacterType::Character_03, 1)};
    StartCharacters();
    EXPECT_EQ(CharactersController::MaxHp(), 85);

    Engine::LogCapture log;
    CharactersController::GetCharacter(CharacterType::Character_02)->SetUpgradeLevel(2);
    CharactersController::GetCharacter(CharacterType::Character_03)->SetUpgradeLevel(3);
    for (const CharacterType selected : {CharacterType::Character_01, CharacterType::Character_02, CharacterType::Character_03}) {
        CharactersController::SelectCharacter(selected);
        EXPECT_EQ(CharactersController::MaxHp(), 160);
    }
    // The three escaped bytes are a full-width colon in UTF-8. The 5 stands in its own literal
    // because a hex escape takes in every hex digit that follows it, and \x9A5 would no longer fit
    // into one byte.
    EXPECT_TRUE(log.Contains("GetCurrentLevelTotal\xEF\xBC\x9A" "5"));
}

// A level without a stage change of its own keeps the stage of the nearest change below it. Level
// 3 looks back to upgrade 2 and shows Model_1, while levels 0 and 1 have no change to look back to
// and stay on Model_0.
TEST_F(CharacterProgressionTest, StageFollowsTheLatestStageChangeAtOrBelowTheLevel) {
    Character c = MakeCharacter(CharacterType::Character_01, 1, 6, 3);
    c.Upgrades()[2].changeStage = true;
    c.Upgrades()[2].stageIndex = 1;
    c.Upgrades()[4].changeStage = true;
    c.Upgrades()[4].stageIndex = 2;
    const std::vector<std::string> expected{"Model_0", "Model_0", "Model_1", "Model_1", "Model_2", "Model_2"};
    for (int level = 0; level < 6; ++level) {
        c.SetUpgradeLevel(level);
        EXPECT_EQ(c.GetCurrentStage().modelTemplate, expected[static_cast<size_t>(level)]) << "level " << level;
    }
}

// With two upgrades the valid indices are 0 and 1, so the first call moves to 1 and the second
// finds no index 2. The refused step must leave the index, the save and the event list as they
// were.
TEST_F(CharacterProgressionTest, UpgradeStepsWithinTheListAndReportsIt) {
    characterDb.characters = {MakeCharacter(CharacterType::Character_01, 1, 2)};
    StartCharacters();
    std::vector<CharacterType> upgraded;
    CharactersController::OnCharacterUpgradedEvent.Add([&](CharacterType t, Character&) { upgraded.push_back(t); });
    Character& c = *CharactersController::SelectedCharacter();

    Engine::LogCapture log;
    c.UpgradeCharacter();
    EXPECT_EQ(c.GetCurrentUpgradeIndex(), 1);
    EXPECT_TRUE(c.IsMaxUpgrade());
    EXPECT_EQ(c.GetNextUpgrade(), nullptr);
    c.UpgradeCharacter();  // at the last upgrade: unchanged, no event
    EXPECT_EQ(c.GetCurrentUpgradeIndex(), 1);
    EXPECT_EQ(upgraded, std::vector<CharacterType>{CharacterType::Character_01});
    // One line per attempt: the range check is logged whether it lets the step through or not,
    // hence one True and one False.
    EXPECT_EQ(log.Count("upgrades.IsInRange(save.UpgradeLevel + 1):True"), 1);
    EXPECT_EQ(log.Count("upgrades.IsInRange(save.UpgradeLevel + 1):False"), 1);
    EXPECT_EQ(SaveController::GetSaveObject<Kelvarin::Strandfire::CharacterSave>("CharacterCharacter_01")->UpgradeLevel, 1);
}

// Character_01 holds key 2, Character_02 key 0 and Character_03 key 1, so even sorted by required
// level the keys come as 2, 0, 1. A lookup that stopped at the first match or trusted the order
// would go wrong.
TEST_F(CharacterProgressionTest, CeilingUpgradePowerIgnoresRosterOrder) {
    // Key upgrades 0, 1, 2 (powers 10, 20, 30) spread over characters listed in any order.
    Character a = MakeCharacter(CharacterType::Character_01, 1, 0);
    // The entry with key -1 is no key upgrade. Its power of 5 is the lowest of all, so it would
    // show up as the base power if it were counted.
    a.Upgrades() = {CharUpgrade(30, 2), CharUpgrade(5, -1)};
    Character b = MakeCharacter(CharacterType::Character_02, 2, 0);
    b.Upgrades() = {CharUpgrade(10, 0)};
    Character c = MakeCharacter(CharacterType::Character_03, 3, 0);
    c.Upgrades() = {CharUpgrade(20, 1)};
    const std::vector<std::vector<Character>> rosters{{a, b, c}, {c, a, b}, {b, c, a}};
    for (const auto& roster : rosters) {
        characterDb.characters = roster;
        StartCharacters();
        // Key 1 is found exactly. A number past the highest key (5) is held at key 2 and gives 30,
        // and one below the lowest (-1) is held at key 0 and gives 10.
        EXPECT_EQ(CharactersController::GetCeilingUpgradePower(1), 20);
        EXPECT_EQ(CharactersController::GetCeilingUpgradePower(5), 30);
        EXPECT_EQ(CharactersController::GetCeilingUpgradePower(-1), 10);
        EXPECT_EQ(CharactersController::BasePower(), 10);
    }
}

// StartCharacters sorts the roster in place by required level. Characters 02 and 04 both need
// level 3 and must not change places, so the sort has to be stable.
TEST_F(CharacterProgressionTest, RosterIsOrderedByRequiredLevelAndSuggestionsFollowTheExperienceLevel) {
    characterDb.characters = {MakeCharacter(CharacterType::Character_03, 5), MakeCharacter(CharacterType::Character_01, 1),
                              MakeCharacter(CharacterType::Character_02, 3), MakeCharacter(CharacterType::Character_04, 3)};
    StartCharacters();
    std::vector<CharacterType> order;
    for (const Character& c : characterDb.characters) order.push_back(c.Type());
    EXPECT_EQ(order, (std::vector<CharacterType>{CharacterType::Character_01, CharacterType::Character_02,
                                                 CharacterType::Character_04, CharacterType::Character_03}))
        << "equal levels keep their designer order";
    EXPECT_EQ(CharactersController::GetCharacterIndex(CharacterType::Character_03), 3);
    EXPECT_EQ(CharactersController::GetCharacterIndex(CharacterType::Character_10), -1);

    struct Case {
        int level;
        const Character* last;
        const Character* next;
    };
    // The suggestions are compared by address, so these pointers are looked up only after
    // StartCharacters has put the roster in order.
    auto* const first = CharactersController::GetCharacter(CharacterType::Character_01);
    auto* const level3 = CharactersController::GetCharacter(CharacterType::Character_04);
    auto* const level5 = CharactersController::GetCharacter(CharacterType::Character_03);
    // At level 4 the last unlocked is Character_04, the later of the two that need 3, and the next
    // is the one that needs 5. From level 5 on nothing is left to unlock and both answers are
    // null. At level 0, below every requirement, both fall back to the first character.
    for (const Case& c : {Case{4, level3, level5}, Case{5, nullptr, nullptr}, Case{9, nullptr, nullptr}, Case{0, first, first}}) {
        SetExperienceLevel(c.level);
        EXPECT_EQ(CharactersController::LastUnlockedCharacter(), c.last) << "level " << c.level;
        EXPECT_EQ(CharactersController::NextCharacterToUnlock(), c.next) << "level " << c.level;
    }
}

// The required level itself is enough: a character that needs 4 is locked at 3 and unlocked at 4.
// A type missing from the roster counts as locked.
TEST_F(CharacterProgressionTest, CharactersUnlockWithTheExperienceLevel) {
    characterDb.characters = {MakeCharacter(CharacterType::Character_01, 1), MakeCharacter(CharacterType::Character_02, 4)};
    StartCharacters();
    for (const auto& [level, unlocked] : std::vector<std::pair<int, bool>>{{1, false}, {3, false}, {4, true}, {12, true}}) {
        SetExperienceLevel(level);
        EXPECT_EQ(CharactersController::IsCharacterUnlocked(CharacterType::Character_02), unlocked) << "level " << level;
    }
    EXPECT_FALSE(CharactersController::IsCharacterUnlocked(CharacterType::Character_09)) << "not in the roster";
}

// A saved type that is locked or missing falls back to the first character. The fallback is not
// written to the save, so the player's earlier pick can still apply at a later start.
TEST_F(CharacterProgressionTest, StartUpSelectsBySavedTypeOnlyWhenUnlockedAndHandsNothingToTheCharacter) {
    struct Case {
        int level;
        CharacterType saved;
        CharacterType selected;
    };
    for (const Case& c : {Case{2, CharacterType::Character_02, CharacterType::Character_01},   // locked
                          Case{4, CharacterType::Character_02, CharacterType::Character_02},   // unlocked
                          Case{9, CharacterType::Character_07, CharacterType::Character_01}}) {  // missing
        characterDb.characters = {MakeCharacter(CharacterType::Character_01, 1), MakeCharacter(CharacterType::Character_02, 4)};
        SetExperienceLevel(c.level);
        SaveSelection(c.saved);
        // The links and the event handler go in before StartCharacters; otherwise the checks for
        // no hand-over and no event would pass without proving anything.
        CharactersController::Links() = RecordingLinks();
        int selectedEvents = 0;
        CharactersController::OnCharacterSelectedEvent.Add([&](CharacterType, Character&) { ++selectedEvents; });
        StartCharacters();
        EXPECT_EQ(CharactersController::SelectedCharacter()->Type(), c.selected);
        EXPECT_TRUE(CharactersController::SelectedCharacter()->IsSelected());
        EXPECT_TRUE(handedHealth.empty()) << "the character is not spawned yet";
        EXPECT_EQ(selectedEvents, 0);
        // The stored type is left as it was until the player picks again.
        EXPECT_EQ(SaveController::GetSaveObject<CharacterGlobalSave>("characters")->SelectedCharacterType, c.saved);
        // The handler refers to this round's selectedEvents, which ends with the loop body, so it
        // must not stay subscribed for the next round.
        CharactersController::OnCharacterSelectedEvent.Clear();
    }
}

// The selected character is still at level 0. The 115 is 85 + 2 * 15 and comes from the upgrades
// of Character_02, which is not the one in play.
TEST_F(CharacterProgressionTest, SpawningAppliesTheSelectionWithMaxHealth) {
    characterDb.characters = {MakeCharacter(CharacterType::Character_01, 1), MakeCharacter(CharacterType::Character_02, 1)};
    StartCharacters();
    CharactersController::GetCharacter(CharacterType::Character_02)->SetUpgradeLevel(2);
    CharactersController::ApplySelectedCharacter(RecordingLinks());
    EXPECT_EQ(handedHealth, std::vector<int>{115});
    EXPECT_EQ(handedModels, std::vector<std::string>{"Model_0"});
    EXPECT_FALSE(effectsOn);
    // The upgrade's own health now reads the value in play (the difficulty rules read it).
    EXPECT_EQ(CharactersController::SelectedCharacter()->GetCurrentUpgrade().stats.health, 115);
    CharactersController::ApplySelectedCharacter({});  // empty links: nothing to call, no crash
}

// Picking the current character or one outside the roster must do nothing. Only a real change
// raises the event, hands over the stats and writes the save.
TEST_F(CharacterProgressionTest, SelectCharacterChangesSavesAndHandsOnlyOnAChange) {
    characterDb.characters = {MakeCharacter(CharacterType::Character_01, 1), MakeCharacter(CharacterType::Character_02, 1)};
    StartCharacters();
    CharactersController::Links() = RecordingLinks();
    std::vector<CharacterType> events;
    CharactersController::OnCharacterSelectedEvent.Add([&](CharacterType t, Character&) { events.push_back(t); });

    CharactersController::SelectCharacter(CharacterType::Character_01);  // already selected
    CharactersController::SelectCharacter(CharacterType::Character_10);  // not in the roster
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(handedHealth.empty());

    CharactersController::SelectCharacter(CharacterType::Character_02);
    EXPECT_EQ(events, std::vector<CharacterType>{CharacterType::Character_02});
    EXPECT_EQ(handedHealth, std::vector<int>{85});
    // The save is read by its literal name here while SaveSelection uses the constant, so changing
    // the constant alone makes this check fail.
    EXPECT_EQ(SaveController::GetSaveObject<CharacterGlobalSave>("characters")->SelectedCharacterType,
              CharacterType::Character_02);
}

}  // namespace
