// How a campaign level ends: the death with its payout and the revive, the completion with its
// rewards and the next campaign position.
#include "engine/core/Runtime.h"
#include "game/analytics/GameTracker.h"
#include "game/level/ActiveRoom.h"
#include "game/level/LevelController.h"
#include "game/level/LevelData.h"
#include "game/persistence/CurrenciesController.h"
#include "tests/game/level/LevelFlowFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kelvarin::LevelSystem::Testing {
namespace {

using Strandfire::WeaponType;

// Keeps only the names of tracked events, in order of arrival; parameters and values are dropped.
// Names sent to an SDK other than Analytics get the prefix fb:, so one list shows both what was
// sent and where.
class EventNames final : public ITrackerSink {
public:
    void OnEvent(TrackerSdk sdk, const std::string& name, const std::vector<TrackerParameter>&,
                 std::optional<double>) override {
        names.push_back((sdk == TrackerSdk::Analytics ? "" : "fb:") + name);
    }
    std::vector<std::string> names;
};

// The level world with a coin wallet, the analytics and every end-of-level hook recorded; the
// level (world, level) is loaded and played.
class LevelEndWorld {
public:
    LevelEndWorld(int worldIndex, int levelIndex) {
        // The controllers are static and keep their state between tests, so whatever an earlier
        // test left is dropped before the new wallet and sink are set up.
        CurrenciesController::Reset();
        Currency coin;
        coin.model = "Test_Coin";
        wallet.currencies.push_back(std::move(coin));
        CurrenciesController::Initialise(wallet);
        GameTracker::Reset();
        GameTracker::AddSink(events);

        // The hooks are replaced before the level is loaded, so calls made during loading and
        // starting already reach these recorders.
        LevelHooks& hooks = LevelController::Hooks();
        hooks.ShowFailurePage = [this] { ++failurePages; };
        hooks.ShowCompletionPage = [this] { ++completionPages; };
        hooks.SetMovementControl = [this](bool on) { movement = on; };
        // Appends instead of replacing, so cards handed out twice would show up as extra entries.
        hooks.AddCards = [this](const std::vector<WeaponType>& given) { cards.insert(cards.end(), given.begin(), given.end()); };
        hooks.IsWeaponUnlocked = [this](WeaponType type) { return type == unlocked; };
        hooks.ShowCompletionExperience = [this](int xp) { experienceLabel = xp; };
        // Notes the experience it was asked with and answers with the flag, so a test can tell a
        // refused suggestion from one never requested.
        hooks.PrepareCharacterSuggestion = [this](int xp) {
            suggestionAskedWith = xp;
            return suggestionAvailable;
        };
        hooks.GameDayIndex = [this] { return dayIndex; };

        world.SetSave(worldIndex, levelIndex);
        LevelController::LoadLevel(worldIndex, levelIndex);
        LevelController::OnGameStarted(true);
        world.runtime.RunGameSeconds(1.1f);
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(world.WaitForNavMesh());
        EXPECT_TRUE(LevelController::IsGameplayActive());
        // Drops the events of loading and starting, so the tests compare only what the end of the
        // level sends.
        events->names.clear();
    }
    ~LevelEndWorld() {
        CurrenciesController::Reset();
        GameTracker::Reset();
    }
    // The hooks hold this object's address, so a copy would leave them writing to the original.
    LevelEndWorld(const LevelEndWorld&) = delete;
    LevelEndWorld& operator=(const LevelEndWorld&) = delete;

    static int Wallet() { return CurrenciesController::Get(CurrencyType::Coin); }
    // Static, so the campaign arithmetic test can read the save without building and playing a
    // level.
    static std::pair<int, int> Save() {
        return {LevelController::GetLevelSave()->WorldIndex, LevelController::GetLevelSave()->LevelIndex};
    }

    // Declared first, so the level world exists before the other members and before the
    // constructor body sets the hooks.
    LevelFlowWorld world;
    CurrenciesDatabase wallet;
    std::shared_ptr<EventNames> events = std::make_shared<EventNames>();
    int failurePages = 0;
    int completionPages = 0;
    // Empty until the hook is called, which keeps "never called" apart from "switched off".
    std::optional<bool> movement;
    std::vector<WeaponType> cards;
    // With Dummy as the only unlocked weapon, the Shotgun cards of the completion test count as
    // locked and are given.
    WeaponType unlocked = WeaponType::Dummy;
    std::optional<int> experienceLabel;
    std::optional<int> suggestionAskedWith;
    bool suggestionAvailable = true;
    // On day 3 no day event is expected, while day 0 adds level_end_d0.
    int dayIndex = 3;
};

// The first death pays 30 + 12 = 42 and clears the counter, so the second adds only the 5 picked
// up after the revive: 47, not 89.
TEST(LevelEnd, TwoDeathsWithOneReviveEachPayTheCoinsCollectedSinceTheLastPayout) {
    LevelEndWorld end(0, 0);
    int diedEvents = 0;
    LevelController::OnPlayerDiedEvent.Add([&] { ++diedEvents; });

    LevelController::OnCoinPicked(30);
    LevelController::OnCoinPicked(12);
    EXPECT_EQ(LevelEndWorld::Wallet(), 0);  // held back while the level runs
    LevelController::OnPlayerDied();
    EXPECT_EQ(LevelEndWorld::Wallet(), 42);
    EXPECT_EQ(LevelController::LastLevelMoneyCollected(), 0);
    EXPECT_FALSE(LevelController::IsGameplayActive());
    EXPECT_EQ(end.movement, false);
    EXPECT_EQ(end.failurePages, 1);
    EXPECT_EQ(diedEvents, 1);
    // Event names count from one, so world 0, level 0 appears as 1_1.
    EXPECT_EQ(end.events->names, (std::vector<std::string>{"player_death", "player_death_1_1"}));

    // A death after the level ended (the exit walk, the completion) changes nothing.
    LevelController::OnPlayerDied();
    EXPECT_EQ(end.failurePages, 1);
    EXPECT_EQ(diedEvents, 1);

    ProbeCharacter& character = end.world.Character();
    // Counted beforehand because the character may already have been reloaded while the level was
    // set up; only the one added by the revive matters.
    const size_t reloadsBefore = character.Reloads.size();
    LevelController::ReviveCharacter();
    EXPECT_TRUE(LevelController::IsGameplayActive());
    EXPECT_EQ(end.movement, true);
    // Stops the test if no reload was added, since the next line reads the last one.
    ASSERT_EQ(character.Reloads.size(), reloadsBefore + 1);
    EXPECT_TRUE(character.Reloads.back());  // full health
    EXPECT_EQ(character.DetectorResets, 1);
    EXPECT_EQ(character.Positions.back(), LevelController::CurrentLevelData()->Rooms()[0].spawnPoint);
    EXPECT_EQ(LevelController::CurrentRoomIndex(), 0);  // the same room, as it was

    LevelController::OnCoinPicked(5);
    LevelController::OnPlayerDied();
    EXPECT_EQ(LevelEndWorld::Wallet(), 47);
    EXPECT_EQ(end.failurePages, 2);
}

TEST(LevelEnd, CompletionPaysTheDesignerCoinsAndCardsNotTheCollectedCoinsAndMovesTheSaveOn) {
    LevelEndWorld end(1, 0);  // 90 coins, two Shotgun cards, 20 xp, with a character suggestion
    end.dayIndex = 0;
    int completedEvents = 0;
    LevelController::OnLevelCompletedEvent.Add([&] { ++completedEvents; });
    LevelController::OnCoinPicked(33);

    LevelController::OnLevelCompleted();
    EXPECT_FALSE(LevelController::IsGameplayActive());
    // Only the designer's 90 coins arrive. The 33 picked up in the level are not paid on
    // completion, otherwise this would be 123.
    EXPECT_EQ(LevelEndWorld::Wallet(), 90);
    EXPECT_EQ(end.cards, (std::vector<WeaponType>{WeaponType::Shotgun, WeaponType::Shotgun}));
    EXPECT_EQ(LevelController::LastCardsReward(), end.cards);
    EXPECT_EQ(end.experienceLabel, 20);
    EXPECT_EQ(end.suggestionAskedWith, 20);
    EXPECT_TRUE(LevelController::NeedCharacterSugession());
    EXPECT_EQ(LevelEndWorld::Save(), std::make_pair(2, 0));  // past the last world: plays world 0 again
    EXPECT_EQ(end.completionPages, 1);
    EXPECT_EQ(completedEvents, 1);
    // The events name the level just finished, world 1 and level 0 as 2_1, although the save has
    // already moved on to (2, 0) by the time of this check.
    EXPECT_EQ(end.events->names,
              (std::vector<std::string>{"level_end", "level_end_2_1", "level_end_d0", "fb:fb_mobile_rate"}));
}

// Same level as in the completion test, but Shotgun is now owned, so both of its cards drop out.
// The suggestion hook answers no, and that answer decides the result even though the level carries
// the flag. The day index stays at 3, so level_end_d0 is missing as well.
TEST(LevelEnd, CardsOfOwnedWeaponsAndSuggestionsWithoutANextCharacterAreLeftOut) {
    LevelEndWorld end(1, 0);
    end.unlocked = WeaponType::Shotgun;
    end.suggestionAvailable = false;
    LevelController::OnLevelCompleted();
    EXPECT_TRUE(end.cards.empty());
    EXPECT_FALSE(LevelController::NeedCharacterSugession());
    EXPECT_EQ(end.events->names, (std::vector<std::string>{"level_end", "level_end_2_1", "fb:fb_mobile_rate"}));
}

TEST(LevelEnd, ALevelWithoutTheSuggestionFlagNeverAsksForOne) {
    LevelEndWorld plain(0, 0);
    LevelController::OnLevelCompleted();
    // The hook would have said yes, so the empty value proves that it was not called at all, not
    // merely that its answer was ignored.
    EXPECT_FALSE(plain.suggestionAskedWith.has_value());
    EXPECT_FALSE(LevelController::NeedCharacterSugession());
}

// Only the save is set here; the test neither loads nor plays a level.
TEST(LevelEnd, CampaignPositionArithmetic) {
    LevelFlowWorld world;  // world 0 holds two levels, world 1 one
    struct Case {
        std::pair<int, int> from;
        std::pair<int, int> to;
    };
    const Case cases[] = {
        {{0, 0}, {0, 1}},
        {{0, 1}, {1, 0}},  // the last level of a world leads to the next world
        {{1, 0}, {2, 0}},  // past the last world
        {{2, 0}, {2, 1}},  // which plays world 0's levels again
    };
    for (const Case& c : cases) {
        world.SetSave(c.from.first, c.from.second);
        LevelController::IncreaseLevelInSave();
        EXPECT_EQ(LevelEndWorld::Save(), c.to) << c.from.first << "," << c.from.second;
    }

    // Each expected value equals the level index times one more than the world index: 4 * 2 = 8, 0
    // * 3 = 0 and 1 * 1 = 1. The first row uses level 4 of a world that holds a single level, so
    // the result comes from the saved numbers without needing such a level to exist.
    const struct {
        int world, level, expected;
    } passLevels[] = {{1, 4, 8}, {2, 0, 0}, {0, 1, 1}};
    for (const auto& p : passLevels) {
        world.SetSave(p.world, p.level);
        EXPECT_EQ(LevelController::CurrentPassLevel(), p.expected) << p.world << "," << p.level;
    }
}

}  // namespace
}  // namespace Kelvarin::LevelSystem::Testing
