/*
 * Holds the shipped enemy and difficulty JSON to the readers and the rules, then shows that
 * damaged copies are reported at the right path. Most tests take a document from Shipped, pass it
 * through ErrorsOf, which reads it into its database type and then checks it, and search the text
 * from Joined for an expected fragment. Two tests load whole databases into static holders
 * instead, and clear them once they are done. The last one works on numbers rather than messages
 * and ties the starting gun to the hit points of level-1 enemies.
 */
#include "game/enemies/EnemyContent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonFile.h"
#include "engine/content/TemplateLibrary.h"
#include "game/character/ProgressionDatabases.h"
#include "game/character/WeaponUpgrade.h"
#include "game/enemies/MonsterLevelAttributes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Kelvarin::Strandfire::BalanceSettings;
using Kelvarin::Strandfire::EnemiesDatabase;
using Kelvarin::Strandfire::EnemyContent;
using Kelvarin::Strandfire::EnemyType;
using Kelvarin::Strandfire::MonsterLevelAttributes;
using Json = nlohmann::json;

namespace {

// Returns the document by value, so it outlives the local content library and each test can change
// its own copy. A load error is only an EXPECT, so the test goes on and fails with the file named.
Json Shipped(std::string_view file) {
    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
    auto document = content.LoadJson(file);
    EXPECT_TRUE(document.Errors().empty()) << file;
    return document.Value();
}

// Every error the readers and the rules find in a document.
template <typename T>
std::vector<std::string> ErrorsOf(const Json& document, std::string_view file, const Engine::TemplateLibrary* templates = nullptr) {
    std::vector<std::string> lines;
    auto read = Engine::JsonFile::Read<T>(document, file);
    // A document that can't be read gives only the reader's errors, because there is no value to
    // hand to the rules. A case that expects a message from a rule must therefore leave the
    // document readable.
    if (!read) {
        for (const Engine::ContentError& e : read.Errors()) lines.push_back(e.Message());
        return lines;
    }
    std::vector<Engine::ContentError> found;
    // The choice is made at compile time because only the enemies check takes a template library.
    // For other types `templates` has no effect.
    if constexpr (std::is_same_v<T, EnemiesDatabase>) {
        found = EnemyContent::Check(read.Value(), templates);
    } else {
        found = EnemyContent::Check(read.Value());
    }
    for (const Engine::ContentError& e : found) lines.push_back(e.Message());
    return lines;
}

// Puts a newline after each message, so no messages give an empty string; the tests compare with
// "" to show that a document passes, and a failure prints the messages themselves.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The row of `type` in the shipped enemies database.
Json& RowOf(Json& document, const char* type) {
    // Searches by type name, so a case doesn't depend on where the row stands in the shipped file.
    // That is why the fragments expected for these cases start at /stats and leave the row's index
    // out.
    for (Json& row : document["enemies"]) {
        if (row["enemyType"] == type) return row;
    }
    // Records the failure without leaving the test. The document is returned only because a
    // reference is needed, and the test has failed by then whatever the caller does to it.
    ADD_FAILURE() << type;
    return document;
}

TEST(EnemyContent, ShippedContentLoadsCleanWithEveryTypeAndPreset) {
    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
    std::vector<std::string> errors;
    std::vector<std::string> checked;
    EnemyContent::Load(content, errors, checked);
    EXPECT_TRUE(errors.empty()) << Joined(errors);
    // Compared as a whole vector, so the order of the two files counts as well as their names.
    EXPECT_EQ(checked, (std::vector<std::string>{"Enemies/EnemiesDatabase.json", "Settings/Difficulty.json"}));
    // These two must stop the test, since the lines below go through both pointers.
    ASSERT_NE(EnemyContent::Enemies(), nullptr);
    ASSERT_NE(EnemyContent::Balance(), nullptr);
    EXPECT_EQ(EnemyContent::Enemies()->enemies.size(), 10u);
    EXPECT_EQ(EnemyContent::Enemies()->GetEnemyData(EnemyType::BossSniper)->enemyTemplate.Name, "Boss_Sniper");
    EXPECT_EQ(EnemyContent::Balance()->difficultyPresets.size(), 5u);
    // The loaded databases are reached through static accessors, so they are dropped here to keep
    // them from the tests that run later in the same process.
    EnemyContent::Clear();
}

TEST(EnemyContent, BrokenEnemyRowsAreReportedWithFileAndPath) {
    // One way to damage the document. `breakIt` edits a copy in place, and `expected` is a
    // fragment that must turn up somewhere in the joined messages, not the whole text.
    struct Case {
        const char* name;
        std::function<void(Json&)> breakIt;
        const char* expected;
    };
    // Cases that use an index rely on the shipped order: row 0 is Pistol and row 2 is Demo, so
    // moving rows means changing these too. Some values sit right on a limit. The shooting band is
    // closed by setting its minimum to 12, equal to the shipped maximum, which shows that the
    // comparison is strict. The flee distance of 20 is set against a shipped attackDistance of 12,
    // so tuning that number changes the expected text.
    const std::vector<Case> cases{
        {"a type without a row", [](Json& d) { d["enemies"].erase(2); },
         "Enemies/EnemiesDatabase.json: /enemies: expected a row for the enemy type Demo, got none"},
        {"a type twice", [](Json& d) { d["enemies"][1]["enemyType"] = "Pistol"; },
         "/enemies/1/enemyType: expected an enemy type listed once, got Pistol"},
        {"an unknown type", [](Json& d) { d["enemies"][0]["enemyType"] = "Ninja"; },
         "/enemies/0/enemyType: expected one of Pistol, BatMelee"},
        {"no template", [](Json& d) { d["enemies"][0]["enemyTemplate"] = ""; },
         "/enemies/0/enemyTemplate: expected object template name, got empty string"},
        {"no hit points", [](Json& d) { d["enemies"][0]["stats"].erase("hp"); },
         "/enemies/0/stats/hp: expected number, got missing"},
        {"a misspelt field", [](Json& d) { d["enemies"][0]["stats"]["visonRange"] = 3; },
         "/enemies/0/stats/visonRange: expected no such key"},
        {"a reversed damage range", [](Json& d) { d["enemies"][0]["stats"]["damage"] = {{"firstValue", 9}, {"secondValue", 3}}; },
         "/enemies/0/stats/damage: expected a range with 0 <= firstValue <= secondValue"},
        {"no damage", [](Json& d) { d["enemies"][0]["stats"]["damage"] = {{"firstValue", 0}, {"secondValue", 0}}; },
         "/enemies/0/stats/damage: expected a damage range whose middle is above 0, got 0..0"},
        {"a shooter without bullets", [](Json& d) { RowOf(d, "Pistol")["stats"].erase("bulletTemplate"); },
         "/stats/bulletTemplate: expected the bullet's object template for Pistol, got empty"},
        {"a flee beyond the attack", [](Json& d) { RowOf(d, "Sniper")["stats"]["fleeDistance"] = 20; },
         "/stats/fleeDistance: expected a flee distance below attackDistance for Sniper, got 20 (attackDistance 12)"},
        {"a melee without reach", [](Json& d) { RowOf(d, "BatMelee")["stats"].erase("hitRadius"); },
         "/stats/hitRadius: expected a hit radius above 0 for BatMelee, got 0"},
        {"an empty volley", [](Json& d) { RowOf(d, "Shotguner")["stats"]["bulletsCount"] = {{"firstValue", 0}, {"secondValue", 2}}; },
         "/stats/bulletsCount: expected at least one bullet per volley for Shotguner, got 0"},
        {"a grenader without the elite grenade", [](Json& d) { RowOf(d, "Grenader")["stats"].erase("eliteGrenadeTemplate"); },
         "/stats/eliteGrenadeTemplate: expected the elite grenade's object template for Grenader"},
        {"a closed shooting band", [](Json& d) { RowOf(d, "BossBomber")["stats"]["attackDistanceMin"] = 12; },
         "/stats/attackDistanceMax: expected a shooting band with attackDistanceMin < attackDistanceMax for BossBomber, got 12..12"},
        {"a laser without segments", [](Json& d) { RowOf(d, "BossSniper")["stats"].erase("laserSegments"); },
         "/stats/laserSegments: expected at least one laser segment for BossSniper, got 0"},
        {"a grenade thrown straight up", [](Json& d) { RowOf(d, "Grenader")["stats"]["grenadeAngle"] = 90; },
         "/stats/grenadeAngle: expected number in 1..89"},
    };
    const Json shipped = Shipped(EnemyContent::EnemiesFile);
    // The untouched document has to pass first. Otherwise an error found below might come from the
    // shipped data and not from the damage done by the case.
    ASSERT_EQ(Joined(ErrorsOf<EnemiesDatabase>(shipped, EnemyContent::EnemiesFile)), "");
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so the damage doesn't add up from one case to the
        // next.
        Json broken = shipped;
        c.breakIt(broken);
        const std::string errors = Joined(ErrorsOf<EnemiesDatabase>(broken, EnemyContent::EnemiesFile));
        // Other messages may stand beside the expected one. Listing Pistol twice, for example,
        // also takes away the row of the type that was renamed.
        EXPECT_NE(errors.find(c.expected), std::string::npos) << c.name << ":\n" << errors;
    }
}

TEST(EnemyContent, BrokenPresetsAreReported) {
    struct Case {
        const char* name;
        std::function<void(Json&)> breakIt;
        const char* expected;
    };
    // Index 0 is the Easy preset and index 4 the Default one in the shipped order. Removing one
    // preset and removing the whole array are separate cases with different messages: the first
    // names the difficulty that lacks a preset, the second the missing key. The factor -1 falls
    // just outside the allowed 0..100.
    const std::vector<Case> cases{
        {"a missing preset", [](Json& d) { d["difficultyPresets"].erase(4); },
         "Settings/Difficulty.json: /difficultyPresets: expected a preset for Default, got none"},
        {"a preset twice", [](Json& d) { d["difficultyPresets"][1]["difficulty"] = "Easy"; },
         "/difficultyPresets/1/difficulty: expected a difficulty with one preset, got Easy"},
        {"an unknown difficulty", [](Json& d) { d["difficultyPresets"][0]["difficulty"] = "Brutal"; },
         "/difficultyPresets/0/difficulty: expected one of Easy, Normal, Medium, Hard, Default"},
        {"no presets", [](Json& d) { d.erase("difficultyPresets"); }, "/difficultyPresets: expected array of object, got missing"},
        {"a negative factor", [](Json& d) { d["difficultyPresets"][0]["restoredHpMult"] = -1; },
         "/difficultyPresets/0/restoredHpMult: expected number in 0..100"},
    };
    const Json shipped = Shipped(EnemyContent::DifficultyFile);
    // As with the enemies, the shipped presets must pass before a broken copy can prove anything.
    ASSERT_EQ(Joined(ErrorsOf<BalanceSettings>(shipped, EnemyContent::DifficultyFile)), "");
    for (const Case& c : cases) {
        Json broken = shipped;
        c.breakIt(broken);
        const std::string errors = Joined(ErrorsOf<BalanceSettings>(broken, EnemyContent::DifficultyFile));
        EXPECT_NE(errors.find(c.expected), std::string::npos) << c.name << ":\n" << errors;
    }
}

TEST(EnemyContent, TemplateNamesAreCheckedOnlyWhenALibraryIsGiven) {
    const Json shipped = Shipped(EnemyContent::EnemiesFile);
    // With a null library the names of templates are not looked up, so the database can be checked
    // on its own.
    EXPECT_EQ(Joined(ErrorsOf<EnemiesDatabase>(shipped, EnemyContent::EnemiesFile, nullptr)), "");
    Engine::ComponentRegistry registry;
    // This library has no templates in it, so names that passed a moment ago are now unknown.
    Engine::TemplateLibrary templates(registry);
    const std::string errors = Joined(ErrorsOf<EnemiesDatabase>(shipped, EnemyContent::EnemiesFile, &templates));
    EXPECT_NE(errors.find("/enemies/0/enemyTemplate: expected the name of an object template, got \"Enemy_Pistol\""),
              std::string::npos)
        << errors;
    // Names inside the stats are looked up too, not only each row's own enemyTemplate.
    EXPECT_NE(errors.find("/stats/bombTemplate: expected the name of an object template, got \"Boss_Bomb\""),
              std::string::npos)
        << errors;
}

// The starting gun against a level-1 enemy of every type: the numbers the first level is tuned on.
TEST(EnemyContent, TheStartingMinigunKillsALevelOneEnemyInAFewSeconds) {
    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
    std::vector<std::string> errors;
    std::vector<std::string> checked;
    Kelvarin::ProgressionDatabases::Load(content, errors, checked);
    ASSERT_TRUE(errors.empty()) << Joined(errors);
    const Kelvarin::Upgrades::BaseWeaponUpgradeStage* first = nullptr;
    // The upgrade list mixes kinds of tracks. The cast gives null for those that are not weapons,
    // and the type test then picks the minigun.
    for (const auto& track : Kelvarin::ProgressionDatabases::Upgrades()->Upgrades()) {
        const auto* weapon = dynamic_cast<const Kelvarin::Upgrades::BaseWeaponUpgrade*>(track.get());
        if (weapon != nullptr && weapon->Type() == Kelvarin::Upgrades::UpgradeType::Minigun) first = weapon->GetStage(1);
    }
    ASSERT_NE(first, nullptr);
    // Uses the middle of the damage range times the rate of fire. A range of 10..20 at 4 shots a
    // second, for instance, would make 15 x 4 = 60 damage a second, and hit points from 120 to 300
    // would then pass the limits below.
    const float bullet = 0.5f * static_cast<float>(first->damage.firstValue + first->damage.secondValue);
    const float perSecond = bullet * first->fireRate;
    // `first` points into the databases, so it must not be used after this line. The two numbers
    // taken from it are plain floats and stay valid.
    Kelvarin::ProgressionDatabases::Clear();
    // Walks the enum's own name table, so a type added there is tested without a change here.
    for (const auto& entry : Engine::EnumNames<EnemyType>::Entries) {
        const float seconds = MonsterLevelAttributes::Instance().GetHp(1, entry.Value) / perSecond;
        EXPECT_GE(seconds, 2.0f) << entry.Name;
        EXPECT_LE(seconds, 5.0f) << entry.Name;
    }
}

}  // namespace
