/*
 * Checks how LevelData is built from JSON and what it works out from it: chest counts, coin and
 * card rewards, defaults, error texts and the passing on of level hooks. Tests of accepted input
 * read a literal through LevelTest::Level, while tests of rejected input call JsonFile::ParseAs
 * directly so that they can look at the errors. For the hooks, a probe behaviour is registered by
 * name, created by the reader and writes into a vector owned by the test, so the order of calls
 * can be compared.
 */
#include "game/level/LevelData.h"

#include "engine/content/JsonFile.h"
#include "tests/game/level/LevelTestData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kelvarin::LevelSystem;
using Kelvarin::Strandfire::WeaponType;

namespace {

// Rooms: a Standart chest; a Rewarded one; an unused Standart slot; no chest array; an empty one;
// an unused Rewarded slot; a Standart chest.
constexpr const char* ChestLevel = R"({
  "xpAmount": 10, "requiredUpg": 0, "enemiesLevel": 1,
  "rooms": [
    {"spawnPoint": [0,0,2], "exitPoint": [0,0,30], "chestEntities": [{"ChestType": "Standart", "Position": [1,0,10]}]},
    {"spawnPoint": [0,0,2], "exitPoint": [0,0,30], "chestEntities": [{"ChestType": "Rewarded", "Position": [1,0,10]}]},
    {"spawnPoint": [0,0,2], "exitPoint": [0,0,30], "chestEntities": [{"IsInited": false, "ChestType": 0, "Position": [1,0,10]}]},
    {"spawnPoint": [0,0,2], "exitPoint": [0,0,30]},
    {"spawnPoint": [0,0,2], "exitPoint": [0,0,30], "chestEntities": []},
    {"spawnPoint": [0,0,2], "exitPoint": [0,0,30], "chestEntities": [{"IsInited": false, "ChestType": 1, "Position": [1,0,10]}]},
    {"spawnPoint": [0,0,2], "exitPoint": [0,0,30], "chestEntities": [{"IsInited": true, "ChestType": "Standart", "Position": [1,0,10]}]}
  ]})";

// The text is pasted unquoted as the value of dropData, so it must be a complete JSON array. The
// rest is a minimal level with one room, and the outer brace is closed here.
std::string LevelWithDrops(const std::string& drops) {
    return R"({"xpAmount": 1, "requiredUpg": 0, "enemiesLevel": 1, "rooms": [{"spawnPoint": [0,0,2], "exitPoint": [0,0,30]}],
               "dropData": )" +
           drops + "}";
}

// Records every hook it hears, tagged with its own name.
struct ProbeBehaviour final : LevelSpecialBehaviour {
    std::string tag;
    // Borrowed from the test, so the vector must outlive the behaviour that writes to it.
    std::vector<std::string>* heard;
    ProbeBehaviour(std::string probeTag, std::vector<std::string>* log) : tag(std::move(probeTag)), heard(log) {}
    void Hear(const char* hook) { heard->push_back(tag + ":" + hook); }
    void OnLevelInitialised() override { Hear("Initialised"); }
    void OnLevelLoaded() override { Hear("Loaded"); }
    void OnLevelUnloaded() override { Hear("Unloaded"); }
    void OnLevelStarted() override { Hear("Started"); }
    void OnLevelFailed() override { Hear("Failed"); }
    void OnLevelCompleted() override { Hear("Completed"); }
    void OnRoomEntered() override { Hear("RoomEntered"); }
    void OnRoomLeaved() override { Hear("RoomLeaved"); }
};

}  // namespace

// Rooms 0 and 6 give the 2 Standart chests, and room 1 adds the Rewarded one for 3. The slots with
// IsInited false count in neither case, while room 0 leaves IsInited out and still counts, so a
// missing flag means the slot is in use.
TEST(LevelData, ChestCountSkipsUnusedSlotsAndRewardedOnesUnlessAsked) {
    const LevelData level = LevelTest::Level(ChestLevel);
    EXPECT_EQ(level.GetChestsAmount(false), 2);
    EXPECT_EQ(level.GetChestsAmount(true), 3);
    EXPECT_FALSE(level.Rooms()[3].chestEntities.has_value()) << "an absent chest array stays absent";
    // Chests() gives an empty list for the absent array, so callers can loop over it without
    // testing the optional first.
    EXPECT_TRUE(level.Rooms()[3].Chests().empty());
}

// Without a coin entry the reward is 0, and the amounts of cards and heals are not mistaken for
// coins. In the last row the search stops at 150, and the 999 after it is neither preferred nor
// added.
TEST(LevelData, CoinRewardIsTheFirstCoinEntry) {
    struct Case {
        const char* drops;
        int coins;
    };
    const Case cases[] = {
        {R"([])", 0},
        {R"([{"dropType": "WeaponCard", "cardType": "Shotgun", "amount": 3}, {"dropType": "Heal", "amount": 1}])", 0},
        {R"([{"dropType": "WeaponCard", "cardType": 3, "amount": 3}, {"dropType": "Currency", "currencyType": "Coin", "amount": 150},
             {"dropType": 0, "amount": 999}])", 150},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelTest::Level(LevelWithDrops(c.drops)).GetCoinsReward(), c.coins) << c.drops;
}

// An amount turns into that many repeated entries, in the order of the drops: TeslaGun with 3
// gives three entries and Shotgun with 1 gives one. Minigun is left out because the predicate
// reports it as unlocked, and the currency entry yields no card.
TEST(LevelData, CardRewardListsEachCardOfLockedWeaponsOnly) {
    const LevelData level = LevelTest::Level(LevelWithDrops(R"([
        {"dropType": "WeaponCard", "cardType": "TeslaGun", "amount": 3},
        {"dropType": "Currency", "amount": 50},
        {"dropType": "WeaponCard", "cardType": "Minigun", "amount": 2},
        {"dropType": "WeaponCard", "cardType": "Shotgun", "amount": 1}])"));
    const auto unlocked = [](WeaponType weapon) { return weapon == WeaponType::Minigun; };
    EXPECT_EQ(level.GetCardsReward(unlocked),
              (std::vector<WeaponType>{WeaponType::TeslaGun, WeaponType::TeslaGun, WeaponType::TeslaGun, WeaponType::Shotgun}));
    // With every weapon unlocked the list is simply empty; no other card takes the place of those
    // left out.
    const auto everything = [](WeaponType) { return true; };
    EXPECT_TRUE(level.GetCardsReward(everything).empty());
}

TEST(LevelData, DesignerDefaultsAndEnumsByNameOrValue) {
    const LevelData level = LevelTest::Level(R"({"type": 1, "xpAmount": 5, "requiredUpg": 2, "enemiesLevel": 3,
        "rooms": [{"spawnPoint": [0,0,2], "exitPoint": [0,0,30],
                   "enemyEntities": [{"EnemyType": "BossSniper", "Position": [0,0,20], "Rotation": [0, 90, 0]},
                                     {"EnemyType": 12, "Position": [1,0,20], "Rotation": [0, 0.7071068, 0, 0.7071068],
                                      "Scale": [2,2,2], "IsElite": true, "Usage": "AnchorPoint",
                                      "PathPoints": [[0,0,1], [0,0,3]]}],
                   "itemEntities": [{"Hash": 7, "Position": [3,0,4]}]}]})");
    EXPECT_EQ(level.Type(), LevelType::Boss);
    // The JSON has no heal percentage, suggestion flag or dropData, so this and the next two
    // checks see the defaults instead of read errors.
    EXPECT_FLOAT_EQ(level.HealSpawnPercent(), 0.5f);
    EXPECT_FALSE(level.HasCharacterSuggestion());
    EXPECT_TRUE(level.GetDropData().empty());
    const RoomData& room = level.Rooms()[0];
    const EnemyEntityData& boss = room.enemyEntities[0];
    EXPECT_EQ(boss.EnemyType, Kelvarin::Strandfire::EnemyType::BossSniper);
    // This enemy leaves out Scale and Usage, which therefore become 1 on each axis and Config. The
    // second enemy sets both, which shows that given values replace the defaults.
    EXPECT_EQ(boss.Scale, Engine::Vector3(1.0f));
    EXPECT_EQ(boss.Usage, EnemyUsage::Config);
    const EnemyEntityData& elite = room.enemyEntities[1];
    EXPECT_EQ(elite.EnemyType, Kelvarin::Strandfire::EnemyType::Shotguner);
    EXPECT_TRUE(elite.IsElite);
    EXPECT_EQ(elite.Usage, EnemyUsage::AnchorPoint);
    EXPECT_EQ(elite.PathPoints.size(), 2u);
    // Euler degrees and the same rotation as a quaternion agree: 90 degrees about y turns +z to +x.
    for (const EnemyEntityData* e : {&boss, &elite}) {
        // Three numbers are read as Euler degrees and four as a quaternion. Half of 90 degrees is
        // 45, whose sine and cosine are both about 0.7071068, hence the two equal parts in the
        // JSON. The tolerance absorbs float rounding.
        const Engine::Vector3 forward = e->Rotation * Engine::Math::Forward;
        EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
        EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
    }
    EXPECT_EQ(room.itemEntities[0].Hash, 7);
    EXPECT_EQ(room.itemEntities[0].Rotation, Engine::Math::Identity());
}

// One read collects all these errors instead of stopping at the first, and each carries the path
// to its value with array indices, such as /rooms/0/enemyEntities/0/Rotation.
TEST(LevelData, ReadErrorsNameFilePathAndWhatWasExpected) {
    const auto level = Engine::JsonFile::ParseAs<LevelData>(R"({"type": "Huge", "xpAmount": 1, "requiredUpg": 0, "enemiesLevel": 1,
        "rooms": [{"spawnPoint": [0,0,2],
                   "enemyEntities": [{"EnemyType": "Dragon", "Position": [0,0,1], "Rotation": [1, 2]}],
                   "chestEntities": [{"ChestType": "Golden", "Position": [0,0,1]}],
                   "colour": "red"}]})",
                                                               "Levels/World_09.json");
    ASSERT_FALSE(level.Ok());
    std::vector<std::string> messages;
    for (const Engine::ContentError& e : level.Errors()) messages.push_back(e.Message());
    // Looks for the text anywhere in any message, so the order of the errors does not matter and a
    // check may stop partway through a long list of allowed names.
    const auto has = [&](const std::string& part) {
        for (const std::string& m : messages) {
            if (m.find(part) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(has("Levels/World_09.json: /type: expected one of Default, Boss")) << Engine::FormatErrors(level.Errors());
    // The room has no exitPoint at all; a missing required field is reported under the path where
    // it should have been.
    EXPECT_TRUE(has("/rooms/0/exitPoint: expected vector"));
    EXPECT_TRUE(has("/rooms/0/enemyEntities/0/EnemyType: expected one of Pistol, BatMelee"));
    // Two numbers fit neither the Euler form nor the quaternion form.
    EXPECT_TRUE(has("/rooms/0/enemyEntities/0/Rotation: expected rotation"));
    EXPECT_TRUE(has("/rooms/0/chestEntities/0/ChestType: expected one of Standart, Rewarded"));
    // An unknown key is an error too, so a misspelled field name is not silently ignored.
    EXPECT_TRUE(has("/rooms/0/colour"));
}

TEST(LevelData, HooksReachEverySpecialBehaviourInArrayOrder) {
    std::vector<std::string> heard;
    // Must come before the level is read, because reading creates the behaviours by their kind
    // name. The factory takes its own fields from the reader, here the tag.
    LevelSpecialBehaviour::RegisterKind("ProbeBehaviour", [&heard](const Engine::JsonReader& fields) {
        return std::make_unique<ProbeBehaviour>(fields.Required<std::string>("tag"), &heard);
    });
    // An entry is either an object with a type and its fields or, for a kind that needs none, just
    // the name.
    LevelData level = LevelTest::Level(R"({"xpAmount": 1, "requiredUpg": 0, "enemiesLevel": 1,
        "rooms": [{"spawnPoint": [0,0,2], "exitPoint": [0,0,30]}],
        "specialBehaviours": [{"type": "ProbeBehaviour", "tag": "a"}, "AutoGenerateEnemySpecialBehaviour",
                              {"type": "ProbeBehaviour", "tag": "b"}]})");
    ASSERT_EQ(level.SpecialBehaviours().size(), 3u);
    EXPECT_EQ(level.SpecialBehaviourKinds()[1], "AutoGenerateEnemySpecialBehaviour");
    // Each hook is called once, failure and completion included, since the level passes them on
    // without asking whether the sequence makes sense.
    level.OnLevelInitialised();
    level.OnLevelLoaded();
    level.OnRoomEntered();
    level.OnLevelStarted();
    level.OnRoomLeaved();
    level.OnLevelFailed();
    level.OnLevelCompleted();
    level.OnLevelUnloaded();
    // Eight hooks reaching two probes make 16 entries, with a before b each time. The behaviour
    // between them writes nothing to this log.
    EXPECT_EQ(heard, (std::vector<std::string>{"a:Initialised", "b:Initialised", "a:Loaded", "b:Loaded", "a:RoomEntered",
                                               "b:RoomEntered", "a:Started", "b:Started", "a:RoomLeaved", "b:RoomLeaved",
                                               "a:Failed", "b:Failed", "a:Completed", "b:Completed", "a:Unloaded",
                                               "b:Unloaded"}));

    // Two faults in one array: a kind that is not registered, and a field the probe's factory
    // never asks for. Both must be reported, each under its own index.
    const auto unknown = Engine::JsonFile::ParseAs<LevelData>(R"({"xpAmount": 1, "requiredUpg": 0, "enemiesLevel": 1,
        "rooms": [], "specialBehaviours": ["Mystery", {"type": "ProbeBehaviour", "tag": "c", "extra": 1}]})", "l.json");
    ASSERT_FALSE(unknown.Ok());
    const std::string text = Engine::FormatErrors(unknown.Errors());
    EXPECT_NE(text.find("/specialBehaviours/0: expected one of "), std::string::npos) << text;
    EXPECT_NE(text.find("\"Mystery\""), std::string::npos) << text;
    EXPECT_NE(text.find("/specialBehaviours/1/extra"), std::string::npos) << text;
}
