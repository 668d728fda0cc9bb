/*
 * Checks level content loading from two sides: the ShippedLevels fixture reads the real data
 * folder and holds it to design numbers, while the LevelContentRules tests write small folders,
 * most of them broken on purpose, and compare the reported errors. Both take the same two steps:
 * LoadLevelContent turns JSON into settings plus load errors, then CheckLevelContent runs the
 * rules over those settings, with a template library or with nullptr. Settings, or the database
 * inside them, can be null after a failed load, so the tests assert on the load before they
 * dereference either.
 */
#include "game/level/LevelContent.h"

#include "engine/content/ContentLibrary.h"
#include "engine/math/Math.h"
#include "game/enemies/EnemyType.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

using namespace Kelvarin::LevelSystem;

namespace {

// Joins an error list into one text, so that a failed assertion shows what was wrong and a test
// can search the result for substrings.
std::string Messages(const std::vector<Engine::ContentError>& errors) { return Engine::FormatErrors(errors); }

// The shipped data/ folder, loaded without templates (their own checks live with the start-up test).
struct ShippedLevels : ::testing::Test {
    // Must stay declared before load: members are initialised in declaration order and load reads
    // from content. gtest builds a new fixture object for each test, so the folder is loaded
    // afresh every time.
    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
    LevelContentLoad load = LoadLevelContent(content);
    // Dereferences settings and the database unchecked, so the tests call it only after asserting
    // that load.errors is empty.
    [[nodiscard]] const LevelsDatabase& Database() const { return *load.settings->GetLevelsDatabase(); }
};

// A content folder written by the test, removed afterwards.
struct TempContent {
    std::filesystem::path root;
    TempContent() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer rather
        // than a literal. It also creates the folder under a unique name, which keeps tests that
        // run side by side apart.
        std::string pattern = (std::filesystem::temp_directory_path() / "strandfire-levels-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
    }
    ~TempContent() {
        // With an error_code, remove_all reports a file system error instead of throwing it; an
        // exception that left this destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Write(const std::string& relative, const std::string& text) const {
        // An ofstream doesn't create missing directories, so the parent folders have to exist
        // before the file is opened.
        std::filesystem::create_directories((root / relative).parent_path());
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // text is on disk before a library reads it. Writing the same path again replaces the
        // file.
        std::ofstream(root / relative) << text;
    }
};

// Shared by the rule tests, which must write their database under exactly the path named here.
// Standart is the only chest type with a kind, so a slot of another type has nothing to match.
constexpr const char* SmallSettings = R"({"levelsDatabase": "Levels/LevelsDatabase.json", "backWallCollider": "BackWall",
  "exitPointTemplate": "ExitGate", "chestData": [{"template": "Chest", "type": "Standart"}],
  "levelTypes": [{"levelType": "Default", "previewObject": "Icon"}, {"levelType": "Boss", "previewObject": "Icon"}]})";

}  // namespace

TEST_F(ShippedLevels, LoadsTwoTenLevelCampaignWorldsWithBossLevelsAndAnEndlessWorld) {
    ASSERT_TRUE(load.errors.empty()) << Messages(load.errors);
    ASSERT_NE(load.settings, nullptr);
    // The second call costs nothing on success: gtest evaluates the streamed message only when the
    // expectation fails.
    EXPECT_TRUE(CheckLevelContent(*load.settings, nullptr).empty()) << Messages(CheckLevelContent(*load.settings, nullptr));
    const LevelsDatabase& database = Database();
    ASSERT_EQ(database.GetWorldsAmount(), 2);
    EXPECT_EQ(database.Worlds()[0]->worldType, WorldType::World_01);
    EXPECT_EQ(database.Worlds()[1]->worldType, WorldType::World_02);
    ASSERT_EQ(database.WuJinWorlds().size(), 1u);
    EXPECT_EQ(database.WuJinWorlds()[0]->worldType, WorldType::World_WuJin);
    // With two campaign worlds this asks for world index 1, although the endless list holds a
    // single world; the lookup must still find a level.
    ASSERT_NE(database.GetWuJinLevel(database.GetWorldsAmount() - 1, 0), nullptr) << "what the endless button opens";
    for (const auto& world : database.Worlds()) {
        ASSERT_EQ(world->levels.size(), 10u) << world->Name();
        for (size_t i = 0; i < world->levels.size(); ++i) {
            const LevelData& level = world->levels[i];
            // Indices count from zero, so 4 and 9 are the fifth and tenth levels; the messages add
            // 1 to match.
            const bool boss = i == 4 || i == 9;
            EXPECT_EQ(level.Type(), boss ? LevelType::Boss : LevelType::Default) << world->Name() << " level " << i + 1;
            EXPECT_GE(level.Rooms().size(), 2u);
            EXPECT_LE(level.Rooms().size(), 4u);
            EXPECT_GT(level.GetCoinsReward(), 0);
            // The back pointer must lead to the very object in the database, not to an equal copy,
            // hence the comparison of addresses.
            EXPECT_EQ(level.World(), world.get());
            if (boss) {
                // Only the last room is searched: a boss placed earlier in the level doesn't
                // count, and one boss among other enemies is enough.
                bool bossInLastRoom = false;
                for (const EnemyEntityData& e : level.Rooms().back().enemyEntities) {
                    bossInLastRoom = bossInLastRoom || Kelvarin::Strandfire::IsBossType(e.EnemyType);
                }
                EXPECT_TRUE(bossInLastRoom) << world->Name() << " level " << i + 1;
            }
        }
    }
}

TEST_F(ShippedLevels, CampaignRoomsArePortraitCorridorsAlongZ) {
    ASSERT_TRUE(load.errors.empty()) << Messages(load.errors);
    int chestRooms = 0;
    for (const auto& world : Database().Worlds()) {
        for (const LevelData& level : world->levels) {
            for (const RoomData& room : level.Rooms()) {
                // Signed on purpose of direction: an exit behind the spawn point gives a negative
                // length and fails the lower bound. Spawn z 2 and exit z 30 give 28, which passes.
                const float length = room.exitPoint.z - room.spawnPoint.z;
                EXPECT_GE(length, 20.0f);
                EXPECT_LE(length, 45.0f);
                // Counts rooms that have chests, not the chests themselves.
                chestRooms += room.Chests().empty() ? 0 : 1;
                for (const EnemyEntityData& e : room.enemyEntities) {
                    EXPECT_LE(std::abs(e.Position.x), 7.0f);
                    // Strictly more than 5 units ahead: with the spawn point at z 2, an enemy at z
                    // 7 fails and one at z 7.5 passes.
                    EXPECT_GT(e.Position.z, room.spawnPoint.z + 5.0f) << "no enemy on top of the player's start";
                    EXPECT_LT(e.Position.z, room.exitPoint.z);
                }
            }
        }
    }
    EXPECT_GT(chestRooms, 5);
}

// A wave of 50 is spread over the anchors at random: with many anchors over the whole floor it
// stands around the player, with a few in one strip it comes as a heap.
TEST_F(ShippedLevels, TheEndlessArenaSpreadsItsAnchorsOverTheWholeFloorAndSamplesEveryRegularKind) {
    ASSERT_TRUE(load.errors.empty()) << Messages(load.errors);
    const LevelData* level = Database().GetWuJinLevel(Database().GetWorldsAmount() - 1, 0);
    ASSERT_NE(level, nullptr);
    const RoomData& room = level->Rooms()[0];
    // The bounds start inverted, low above high, so if no item has hash 1 the assertion after the
    // loop stops the test before the anchors are scaled by a meaningless extent.
    Engine::Vector3 low(1e9f), high(-1e9f);  // the floor slab (hash 1)
    for (const ItemEntityData& item : room.itemEntities) {
        if (item.Hash != 1) continue;
        // Position is taken as the centre and Scale as the full size: a slab at x 0 with scale 30
        // reaches from -15 to 15.
        low = item.Position - item.Scale * 0.5f;
        high = item.Position + item.Scale * 0.5f;
    }
    ASSERT_LT(low.x, high.x) << "the arena has a floor";
    constexpr int Columns = 3, Rows = 4;
    int zones[Columns][Rows] = {};
    int anchors = 0, patrols = 0;
    std::set<Kelvarin::Strandfire::EnemyType> kinds;
    int elites = 0;
    for (const EnemyEntityData& e : room.enemyEntities) {
        // Copy slots only say which kinds can come, so their positions are not checked and they
        // are left out of the anchor counts.
        if (e.Usage == EnemyUsage::Copy) {
            EXPECT_FALSE(Kelvarin::Strandfire::IsBossType(e.EnemyType));
            kinds.insert(e.EnemyType);
            elites += e.IsElite ? 1 : 0;
            continue;
        }
        ASSERT_EQ(e.Usage, EnemyUsage::AnchorPoint) << "the endless room places no designer enemies";
        ++anchors;
        // A walk needs two points; an anchor with one path point or none counts as standing.
        patrols += e.PathPoints.size() >= 2 ? 1 : 0;
        EXPECT_GE(Engine::Math::Distance(e.Position, room.spawnPoint), 8.0f) << "the player's start is clear of anchors";
        EXPECT_GE(Engine::Math::Distance(e.Position, room.exitPoint), 2.0f);
        // Scales the position to the floor, 0 at the low edge and 1 at the high edge, so the zones
        // fit a floor of any size.
        const float u = (e.Position.x - low.x) / (high.x - low.x), v = (e.Position.z - low.z) / (high.z - low.z);
        // Has to be an ASSERT, as the next line uses both values as array indices: a u of 1 would
        // select column 3 of an array whose last column is 2.
        ASSERT_TRUE(u > 0.0f && u < 1.0f && v > 0.0f && v < 1.0f) << "anchor on the floor";
        // The cast cuts off the fraction: u 0.5 gives 1.5 and so column 1, v 0.9 gives 3.6 and so
        // row 3.
        ++zones[static_cast<int>(u * Columns)][static_cast<int>(v * Rows)];
    }
    EXPECT_GE(anchors, 30);
    EXPECT_GE(patrols, 5) << "some anchors give their enemies a walk";
    // Together with the line above, this keeps at least five walking and five standing anchors;
    // with 30 anchors, 5 to 25 may walk.
    EXPECT_LE(patrols, anchors - 5);
    for (int c = 0; c < Columns; ++c) {
        for (int r = 0; r < Rows; ++r) {
            // The zone with the spawn point holds its two corners only.
            EXPECT_GE(zones[c][r], c == 1 && r == 0 ? 0 : 2) << "zone " << c << ", " << r;
        }
    }
    // The set drops duplicates, so several Copy slots of one kind, elite or not, count once.
    EXPECT_EQ(kinds.size(), 8u) << "every regular kind can come";
    EXPECT_GE(elites, 1);
    EXPECT_GE(high.x - low.x, 20.0f) << "an arena, not a corridor";
}

TEST_F(ShippedLevels, EnemySlotsRiseThroughTheCampaign) {
    ASSERT_TRUE(load.errors.empty()) << Messages(load.errors);
    // Averages slots per room, because levels differ in their number of rooms: 12 slots in 3 rooms
    // give 4.0, and a longer level isn't rated harder for its length alone.
    const auto enemies = [](const LevelData& level) {
        size_t n = 0;
        for (const RoomData& room : level.Rooms()) n += room.enemyEntities.size();
        return static_cast<double>(n) / static_cast<double>(level.Rooms().size());
    };
    const auto& w1 = Database().Worlds()[0]->levels;
    const auto& w2 = Database().Worlds()[1]->levels;
    // Index 8 is the ninth level, the last one before the closing boss level, so two ordinary
    // levels are compared.
    EXPECT_LT(enemies(w1[0]), enemies(w1[8]));
    EXPECT_LT(enemies(w1[1]), enemies(w2[1]));
    EXPECT_LT(w1[0].EnemiesLevel(), w2[0].EnemiesLevel());
}

TEST(LevelContentRules, BrokenWorldReportsEveryRuleWithFileAndPath) {
    TempContent dir;
    dir.Write("Settings/GameSettings.json", SmallSettings);
    // Names no wuJinWorlds at all, which accounts for the last message in the expected list.
    dir.Write("Levels/LevelsDatabase.json", R"({"worlds": ["Levels/World_01.json", "Levels/World_02.json"]})");
    // Level 0 is a Boss level without a boss slot. Its room 0 holds the bad chest, item and enemy
    // slots; room 1 has no enemies and an exit only 1 unit from its spawn point. Level 1 has no
    // rooms and two coin entries. The Pistol slot gives no Usage and draws no message, so a slot
    // without one counts as Config.
    dir.Write("Levels/World_01.json", R"({"worldType": "World_01", "pedestalTemplate": "Pedestal",
      "items": [{"template": "Box", "hash": 5, "type": "Obstacle"}, {"template": "Box", "hash": 5, "type": "Obstacle"}],
      "levels": [
        {"type": "Boss", "xpAmount": 1, "requiredUpg": 0, "enemiesLevel": 1, "rooms": [
          {"spawnPoint": [0,0,2], "exitPoint": [0,0,30],
           "enemyEntities": [{"EnemyType": "Pistol", "Position": [0,0,20]}, {"EnemyType": "Rifle", "Position": [0,0,22], "Usage": "Copy"}],
           "itemEntities": [{"Hash": 5, "Position": [0,0,10]}, {"Hash": 77, "Position": [0,0,12]}],
           "chestEntities": [{"ChestType": "Standart", "Position": [1,0,9]}, {"ChestType": "Rewarded", "Position": [2,0,9]}]},
          {"spawnPoint": [0,0,2], "exitPoint": [0,0,3]}]},
        {"xpAmount": 1, "requiredUpg": 0, "enemiesLevel": 1, "rooms": [],
         "dropData": [{"dropType": "Currency", "amount": 5}, {"dropType": "Currency", "amount": 6}]}]})");
    // Gives the world type as the number 1 where the first file uses the name, so the duplicate
    // must be found across both spellings.
    dir.Write("Levels/World_02.json", R"({"worldType": 1, "pedestalTemplate": "Pedestal", "levels": []})");
    Engine::ContentLibrary content(dir.root);
    const LevelContentLoad load = LoadLevelContent(content);
    ASSERT_NE(load.settings, nullptr);
    std::vector<Engine::ContentError> errors = load.errors;
    // Joins the errors of both steps, so the test doesn't depend on which step reports a rule. The
    // returned vector lives until the loop ends, which makes moving its elements out possible.
    for (Engine::ContentError& e : CheckLevelContent(*load.settings, nullptr)) errors.push_back(std::move(e));
    const std::string text = Messages(errors);
    const char* expected[] = {
        "Levels/World_01.json: /items/1/hash: expected an item hash not used before in world World_01, got 5",
        "Levels/World_01.json: /levels/0/rooms/0/itemEntities/1/Hash: expected the hash of an item of world World_01, got 77",
        "Levels/World_01.json: /levels/0/rooms/0/chestEntities: expected at most one chest slot per room, got 2 slots",
        "/levels/0/rooms/0/chestEntities/1/ChestType: expected a chest type with a chest kind in Settings/GameSettings.json",
        "/levels/0/rooms/0/enemyEntities/1/Usage: expected Config (campaign rooms place designer enemies only), got Copy",
        "/levels/0/rooms/1/exitPoint: expected an exit point at least 2 units from the spawn point",
        "/levels/0/rooms/1/enemyEntities: expected at least one Config enemy slot",
        "/levels/0/type: expected a boss level with a BossBomber or BossSniper slot",
        "/levels/1/rooms: expected at least one room, got none",
        "/levels/1/dropData: expected at most one coin entry",
        "Levels/World_02.json: /worldType: expected a world type no other world has, got World_01",
        "Levels/World_02.json: /levels: expected at least one level, got none",
        "Levels/LevelsDatabase.json: /wuJinWorlds: expected at least one endless world",
    };
    for (const char* part : expected) EXPECT_NE(text.find(part), std::string::npos) << part << "\n--- in:\n" << text;
    // The search above proves that no message is absent; the count proves that there is no extra
    // one, such as a follow-up error from the same mistake.
    EXPECT_EQ(errors.size(), std::size(expected)) << text;
}

TEST(LevelContentRules, EndlessRoomsNeedAnchorsAndSamplesAndTemplatesMustExist) {
    TempContent dir;
    dir.Write("Settings/GameSettings.json", SmallSettings);
    dir.Write("Levels/LevelsDatabase.json",
              R"({"worlds": ["Levels/World_01.json"], "wuJinWorlds": ["Levels/World_WuJin.json"]})");
    // A minimal campaign world that breaks no rule: one room, 28 units long, with one Config slot.
    // The count of 1 at the end of the test relies on it.
    dir.Write("Levels/World_01.json", R"({"worldType": 1, "pedestalTemplate": "Pedestal", "levels": [
        {"xpAmount": 1, "requiredUpg": 0, "enemiesLevel": 1, "rooms": [{"spawnPoint": [0,0,2], "exitPoint": [0,0,30],
         "enemyEntities": [{"EnemyType": "Pistol", "Position": [0,0,20]}]}]}]})");
    // One AnchorPoint slot and no Copy slot: half of what an endless room needs.
    dir.Write("Levels/World_WuJin.json", R"({"worldType": "World_WuJin", "pedestalTemplate": "Pedestal", "levels": [
        {"xpAmount": 0, "requiredUpg": 0, "enemiesLevel": 1, "rooms": [{"spawnPoint": [0,0,2], "exitPoint": [0,0,40],
         "enemyEntities": [{"EnemyType": "Pistol", "Position": [0,0,20], "Usage": "AnchorPoint"}]}]}]})");
    Engine::ContentLibrary content(dir.root);
    // Registers every template the content names except Icon, so that the preview objects are the
    // ones left without a match. Add returns its errors, and none may occur here.
    ASSERT_TRUE(content.Templates()
                    .Add(nlohmann::json::parse(R"({"templates": [{"name": "BackWall"}, {"name": "ExitGate"},
                                                                 {"name": "Chest"}, {"name": "Pedestal"}]})"),
                         "Templates/t.json")
                    .empty());
    const LevelContentLoad load = LoadLevelContent(content);
    // Loading reports neither the incomplete endless room nor the absent Icon template; both are
    // left to CheckLevelContent.
    ASSERT_TRUE(load.errors.empty()) << Messages(load.errors);
    const std::string text = Messages(CheckLevelContent(*load.settings, &content.Templates()));
    EXPECT_NE(text.find("Levels/World_WuJin.json: /levels/0/rooms/0/enemyEntities: expected an endless room with at least "
                        "one AnchorPoint slot and one Copy slot, got 1 AnchorPoint, 0 Copy"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Settings/GameSettings.json: /levelTypes/0/previewObject: expected the name of an object template "
                        "under Templates/, got \"Icon\""),
              std::string::npos)
        << text;
    EXPECT_EQ(CheckLevelContent(*load.settings, nullptr).size(), 1u) << "without templates only the room rule remains";
}

TEST(LevelContentRules, MissingFilesAreErrorsNotCrashes) {
    TempContent dir;
    dir.Write("Settings/GameSettings.json", SmallSettings);
    Engine::ContentLibrary content(dir.root);
    const LevelContentLoad load = LoadLevelContent(content);
    ASSERT_EQ(load.errors.size(), 1u);
    EXPECT_EQ(load.errors[0].File, "Levels/LevelsDatabase.json");
    ASSERT_NE(load.settings, nullptr);
    // Settings survive without their database, and the check on the next line must accept that
    // null rather than crash or report the file again.
    EXPECT_EQ(load.settings->GetLevelsDatabase(), nullptr);
    EXPECT_TRUE(CheckLevelContent(*load.settings, nullptr).empty());

    // An empty folder fails one step earlier. The database path is named inside the settings file,
    // so only the settings file is reported.
    TempContent none;
    const LevelContentLoad nothing = LoadLevelContent(Engine::ContentLibrary(none.root));
    EXPECT_EQ(nothing.settings, nullptr);
    ASSERT_EQ(nothing.errors.size(), 1u);
    EXPECT_EQ(nothing.errors[0].File, "Settings/GameSettings.json");
}
