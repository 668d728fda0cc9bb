// The level reward split into room and chest shares, and the room's hand-out to its enemies.
#include "engine/core/Log.h"
#include "game/level/ActiveRoom.h"
#include "game/level/LevelController.h"
#include "game/level/LevelData.h"
#include "tests/game/level/LevelFlowFixture.h"
#include "tests/game/level/LevelTestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace Kelvarin::LevelSystem::Testing {
namespace {

using Strandfire::EnemyType;
using Strandfire::WeaponType;

// The split as it was first written: a single-precision floor of the share.
std::vector<int> FloatSplit(int value, int parts) {
    std::vector<int> out;
    // Returns early because out.back() below needs at least one element. A zero or negative part
    // count therefore gives an empty list instead of a division by zero.
    if (parts <= 0) return out;
    // floor rounds toward minus infinity, unlike integer division, which truncates. For -10 over 3
    // the quotient -3.33 becomes -4, not -3.
    const auto share = static_cast<int>(std::floor(static_cast<float>(value) / static_cast<float>(parts)));
    out.assign(static_cast<size_t>(parts), share);
    // Whatever the equal shares leave over goes to the last part. 10 over 3 gives shares of 3, sum
    // 9, so the last becomes 4. For -10 over 3 the shares sum to -12, which is below -10, so the
    // last gets 2 back and ends at -2.
    if (share * parts < value) out.back() += value - share * parts;
    return out;
}

TEST(SplitIntEqually, GivesEqualSharesWithTheRemainderOnTheLast) {
    struct Case {
        int value;
        int parts;
        std::vector<int> expected;
    };
    // The rows cover an uneven split, more parts than coins (2 over 5 puts everything on the last
    // part), an exact split, a single part, no parts and a negative value. The negative row fixes
    // the rounding direction: a truncated share would give -3, -3, -4 instead of -4, -4, -2.
    const std::vector<Case> cases{
        {10, 3, {3, 3, 4}},       {2, 5, {0, 0, 0, 0, 2}},  {100, 4, {25, 25, 25, 25}}, {101, 4, {25, 25, 25, 26}},
        {2, 3, {0, 0, 2}},        {0, 3, {0, 0, 0}},        {7, 1, {7}},                {5, 0, {}},
        {5, -2, {}},              {-10, 3, {-4, -4, -2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelController::SplitIntEqually(c.value, c.parts), c.expected) << c.value << " over " << c.parts;
    }
}

// Uses FloatSplit as the reference as long as a float holds the value exactly. For larger values
// it checks the sum and the two ends of the list instead, since the reference is no longer exact
// there.
TEST(SplitIntEqually, MatchesTheFloatShareBelowTwoToTheTwentyFourAndAddsUpExactlyAbove) {
    for (int value = 0; value < 20'000; value += 37) {
        for (int parts = 1; parts <= 12; ++parts) {
            ASSERT_EQ(LevelController::SplitIntEqually(value, parts), FloatSplit(value, parts)) << value << " / " << parts;
        }
    }
    // The last two values before floats start to skip integers. 16777215 / 3 is exactly 5592405,
    // and 16777216 / 3 rounds to 5592405.5, whose floor is the same share, so both methods still
    // agree.
    for (const int value : {(1 << 24) - 1, 1 << 24}) {
        EXPECT_EQ(LevelController::SplitIntEqually(value, 3), FloatSplit(value, 3)) << value;
    }
    // Above 2^24 a float share drops low digits; the integer share keeps every coin.
    for (const int value : {(1 << 24) + 1, 123'456'789, 1'000'000'007, 2'147'483'647}) {
        for (const int parts : {3, 7, 10, 64}) {
            const std::vector<int> split = LevelController::SplitIntEqually(value, parts);
            ASSERT_EQ(split.size(), static_cast<size_t>(parts));
            // The 64-bit start value makes accumulate add in 64 bits. 2147483647 is the largest
            // 32-bit int, so a split that hands out too much shows up as a wrong sum rather than
            // as an int overflow.
            EXPECT_EQ(std::accumulate(split.begin(), split.end(), std::int64_t{0}), value) << value << " / " << parts;
            EXPECT_EQ(split.front(), value / parts);
            // The whole remainder sits on one part and is not spread. 2147483647 over 10 gives
            // shares of 214748364 and a last part of 214748371.
            EXPECT_EQ(split.back(), value / parts + value % parts);
        }
    }
}

// The chests text is pasted in unquoted, so it has to be a complete JSON array such as NoChest or
// Standard below.
std::string Room(const std::string& chests) {
    return R"({"spawnPoint": [0, 0, 0], "exitPoint": [0, 0, 20], "enemyEntities": [], "chestEntities": )" + chests + "}";
}

std::string LevelJson(const std::vector<std::string>& rooms, const std::string& drops) {
    std::string json = R"({"xpAmount": 0, "requiredUpg": 0, "enemiesLevel": 1, "dropData": )" + drops + R"(, "rooms": [)";
    // The comma goes in front of each room except the first, which keeps the array valid for one
    // room as well as for several.
    for (size_t i = 0; i < rooms.size(); ++i) json += (i ? "," : "") + rooms[i];
    return json + "]}";
}

const std::string NoChest = "[]";
const std::string Standard = R"([{"ChestType": "Standart", "Position": [3, 0, 5]}])";
const std::string Rewarded = R"([{"ChestType": "Rewarded", "Position": [3, 0, 5]}])";

std::string Coins(int amount) {
    return R"([{"dropType": "Currency", "currencyType": "Coin", "amount": )" + std::to_string(amount) + "}]";
}

// Coins of each list (0 for a list without a coin drop), -1 for an empty list.
std::vector<int> CoinsOf(const std::vector<std::vector<DropData>>& lists) {
    std::vector<int> out;
    for (const auto& list : lists) {
        // The start value tells two cases apart that would both sum to 0: a list with no drops at
        // all stays at -1, while a list holding other drops but no coins reports 0.
        int coins = list.empty() ? -1 : 0;
        for (const DropData& d : list) coins += d.IsCoin() ? d.amount : 0;
        out.push_back(coins);
    }
    return out;
}

// LevelController is used through static calls, so its rewards and hooks are shared by the tests
// in this program. Resetting before and after each test keeps one test's level or hook from
// showing up in the next.
class RoomRewards : public ::testing::Test {
protected:
    void SetUp() override { LevelController::Reset(); }
    void TearDown() override { LevelController::Reset(); }
};

TEST_F(RoomRewards, CoinsAreSharedBetweenRoomsAndStandardChestsWithTheRemainderInTheLastChest) {
    struct Case {
        int coins;
        std::vector<int> rooms;
        std::vector<int> chests;
    };
    // Three rooms and one standard chest make four shares. 100 coins give 25 each; 101 give 25
    // each with the odd coin in the chest, which gets 26. The chest list has one entry per room,
    // and rooms without a chest show -1.
    for (const Case& c : {Case{100, {25, 25, 25}, {-1, 25, -1}}, Case{101, {25, 25, 25}, {-1, 26, -1}}}) {
        const LevelData level = LevelTest::Level(LevelJson({Room(NoChest), Room(Standard), Room(NoChest)}, Coins(c.coins)));
        LevelController::DistributeRewardBetweenRooms(level);
        EXPECT_EQ(CoinsOf(LevelController::RoomRewards()), c.rooms) << c.coins;
        EXPECT_EQ(CoinsOf(LevelController::RoomChestRewards()), c.chests) << c.coins;
    }
    // Without a chest the remainder stays with the last room.
    const LevelData level = LevelTest::Level(LevelJson({Room(NoChest), Room(NoChest), Room(NoChest)}, Coins(101)));
    // Distributes again without a reset in between. The exact comparison holds only if each call
    // replaces the lists of the call before. With three shares, 101 gives 33, 33 and 33 + 2 = 35.
    LevelController::DistributeRewardBetweenRooms(level);
    EXPECT_EQ(CoinsOf(LevelController::RoomRewards()), (std::vector<int>{33, 33, 35}));
}

TEST_F(RoomRewards, ARewardedChestHoldsTheWholeAmountAndTakesNoStandardShare) {
    // Two rooms and the standard chest make three shares of 30. The rewarded chest is not counted
    // as a share and still holds the full 90, so it does not make the other shares smaller.
    const LevelData level = LevelTest::Level(LevelJson({Room(Standard), Room(Rewarded)}, Coins(90)));
    LevelController::DistributeRewardBetweenRooms(level);
    EXPECT_EQ(CoinsOf(LevelController::RoomRewards()), (std::vector<int>{30, 30}));
    EXPECT_EQ(CoinsOf(LevelController::RoomChestRewards()), (std::vector<int>{30, 90}));
}

TEST_F(RoomRewards, OnlyTheLastRoomGetsTheOtherRewardsAndCardsOfOwnedWeaponsAreLeftOut) {
    const std::string drops = R"([
        {"dropType": "WeaponCard", "cardType": "Minigun", "amount": 1},
        {"dropType": "Currency", "currencyType": "Coin", "amount": 20},
        {"dropType": "WeaponCard", "cardType": "Shotgun", "amount": 2},
        {"dropType": "Heal", "amount": 30}])";
    // The hook has to be set before the distribution, which leaves out cards of weapons it reports
    // as unlocked. Here that is the Minigun card, while the Shotgun card stays.
    LevelController::Hooks().IsWeaponUnlocked = [](WeaponType type) { return type == WeaponType::Minigun; };
    const LevelData level = LevelTest::Level(LevelJson({Room(NoChest), Room(NoChest)}, drops));
    LevelController::DistributeRewardBetweenRooms(level);

    const auto& rooms = LevelController::RoomRewards();
    ASSERT_EQ(rooms.size(), 2u);
    // The size is asserted before indexing. The first room holds its coin share and neither the
    // card nor the heal.
    ASSERT_EQ(rooms[0].size(), 1u);
    EXPECT_TRUE(rooms[0][0].IsCoin());
    // Four drops go in and three come out in the last room: the coin share first, although a card
    // leads the drop data, then the Shotgun card and the heal in their listed order.
    ASSERT_EQ(rooms[1].size(), 3u);
    EXPECT_TRUE(rooms[1][0].IsCoin());
    EXPECT_EQ(rooms[1][1].dropType, DropableItemType::WeaponCard);
    EXPECT_EQ(rooms[1][1].cardType, WeaponType::Shotgun);
    EXPECT_EQ(rooms[1][1].amount, 2);
    EXPECT_EQ(rooms[1][2].dropType, DropableItemType::Heal);
}

TEST_F(RoomRewards, ALevelWithoutCoinsGivesNoSharesAndLogsAStandardChest) {
    // Declared before the distribution so that the message logged during it is captured.
    Engine::LogCapture log;
    const LevelData level = LevelTest::Level(LevelJson({Room(Standard)}, "[]"));
    LevelController::DistributeRewardBetweenRooms(level);
    // -1 rather than 0 shows that both lists are empty: without a coin reward no zero-coin drop is
    // made for the room or its chest.
    EXPECT_EQ(CoinsOf(LevelController::RoomRewards()), (std::vector<int>{-1}));
    EXPECT_EQ(CoinsOf(LevelController::RoomChestRewards()), (std::vector<int>{-1}));
    EXPECT_TRUE(log.ContainsSubstring("without a coin reward"));
}

// --- the hand-out in a room

struct SpawnedEnemy {
    EnemyType type;
    bool elite;
    // Position along z in the room. The card test treats a larger z as deeper.
    float z;
};

std::vector<ProbeEnemy*> SpawnRoom(LevelFlowWorld& world, const std::vector<SpawnedEnemy>& enemies) {
    // Every slot becomes a probe, whatever its type (the fixture has no boss template).
    ActiveRoom::SetEnemyFactory([&world](const EnemyEntityData& slot, Engine::Transform& parent) {
        // The lambda holds world by reference, so it may run only while that world is alive. Each
        // SpawnRoom call sets a new factory for its own world.
        return world.content->Templates().Instantiate("Enemy_Pistol", slot.Position, slot.Rotation, &parent);
    });
    std::vector<ProbeEnemy*> probes;
    for (const SpawnedEnemy& e : enemies) {
        // The slot keeps the requested type and elite flag even though the object built for it is
        // a pistol probe. That is how a boss can take part in the hand-out here.
        const EnemyEntityData slot(e.type, {0.0f, 0.0f, e.z}, Engine::Math::Identity(), Engine::Vector3(1.0f), e.elite, {},
                                   EnemyUsage::Config);
        // Probes are collected in spawn order, and the expected coin lists and receiver indexes in
        // the tests below rely on that order.
        probes.push_back(dynamic_cast<ProbeEnemy*>(ActiveRoom::SpawnEnemy(slot, false, false, 1)));
    }
    return probes;
}

std::vector<int> CoinsCarried(const std::vector<ProbeEnemy*>& enemies) {
    std::vector<int> coins;
    for (const ProbeEnemy* e : enemies) {
        int sum = 0;
        // Sums coin drops, so an enemy with a zero-coin drop and one without drops both report 0.
        // The hand-out test checks the number of drops separately for that reason.
        for (const DropData& d : e->Drops) sum += d.IsCoin() ? d.amount : 0;
        coins.push_back(sum);
    }
    return coins;
}

TEST(RoomHandOut, CoinsAreSplitOverTheEnemiesAndReplaceTheirOwnDrops) {
    struct Case {
        int coins;
        std::vector<int> carried;
    };
    // 10 coins over three enemies give 3, 3 and 4. 2 coins give a share of 0, so the last enemy
    // carries both.
    for (const Case& c : {Case{10, {3, 3, 4}}, Case{2, {0, 0, 2}}}) {
        // A new world for each case keeps enemies of the previous case out of the split. The probe
        // pointers are used only inside the same iteration, while their world exists.
        LevelFlowWorld world;
        const auto enemies = SpawnRoom(world, {{EnemyType::Pistol, false, 1.0f}, {EnemyType::Pistol, false, 2.0f},
                                               {EnemyType::Pistol, false, 3.0f}});
        ActiveRoom::InitialiseDrop({DropData(DropableItemType::Currency, CurrencyType::Coin, WeaponType::Dummy, c.coins)}, {});
        EXPECT_EQ(CoinsCarried(enemies), c.carried) << c.coins;
        for (const ProbeEnemy* e : enemies) {
            ASSERT_EQ(e->Drops.size(), 1u);  // a zero-coin drop is still a drop
            EXPECT_TRUE(e->Drops[0].IsCoin());
        }
    }
}

TEST(RoomHandOut, ACardGoesToTheBossElseTheFirstEliteElseTheDeepestEnemy) {
    struct Case {
        const char* what;
        std::vector<SpawnedEnemy> enemies;
        // Index into enemies of the one that must get the card.
        size_t receiver;
    };
    // Each row sets the deciding rule against the weaker ones. The boss wins from z 1 against an
    // elite at 5 and a pistol at 9. Between two elites the earlier in the list wins, at z 2
    // against 7. Without either, the two enemies at z 8 tie and index 1 beats index 2.
    const std::vector<Case> cases{
        {"boss", {{EnemyType::Pistol, false, 9.0f}, {EnemyType::Rifle, true, 5.0f}, {EnemyType::BossBomber, false, 1.0f}}, 2},
        {"first elite", {{EnemyType::Pistol, false, 9.0f}, {EnemyType::Rifle, true, 2.0f}, {EnemyType::Rifle, true, 7.0f}}, 1},
        {"deepest, earlier on a tie", {{EnemyType::Pistol, false, 2.0f}, {EnemyType::Pistol, false, 8.0f},
                                       {EnemyType::Pistol, false, 8.0f}}, 1},
    };
    const DropData card(DropableItemType::WeaponCard, CurrencyType::Coin, WeaponType::Shotgun, 1);
    for (const Case& c : cases) {
        LevelFlowWorld world;
        const auto enemies = SpawnRoom(world, c.enemies);
        ActiveRoom::InitialiseDrop({card}, {});
        for (size_t i = 0; i < enemies.size(); ++i) {
            // Enemies that were not chosen may have no drops, so the empty check must come before
            // the access to the first one.
            const bool hasCard = !enemies[i]->Drops.empty() && enemies[i]->Drops[0].cardType == WeaponType::Shotgun;
            EXPECT_EQ(hasCard, i == c.receiver) << c.what << ", enemy " << i;
        }
    }
}

}  // namespace
}  // namespace Kelvarin::LevelSystem::Testing
