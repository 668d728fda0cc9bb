/*
 * Checks the game data in two ways. The fixture tests load the shipped files through
 * ProgressionDatabases, start the real controllers on them and look at the starting state and at
 * how long enemies last against the gun. The last test needs no files: it builds a valid world in
 * code, breaks one rule of a track at a time and expects the checker to name the file and the JSON
 * path at fault. Loading must come before the controllers are initialised, because they pick up
 * the loaded databases at that point.
 */
#include "tests/game/character/ProgressionTestWorld.h"

#include "engine/content/ContentLibrary.h"
#include "game/character/ProgressionDatabases.h"

using namespace ProgressionTest;
using Kelvarin::ProgressionDatabases;
using Kelvarin::Strandfire::CharactersController;
using Kelvarin::Strandfire::WeaponsController;

namespace {

// Adds the loaded data files to the fresh save of the base fixture. Load reports through errors
// and checked instead of failing the test itself, so each test asserts on errors before it relies
// on the content.
class ProgressionContentTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        ProgressionDatabases::Load(content, errors, checked);
    }
    void TearDown() override {
        // Runs in the reverse order of SetUp: the databases loaded last are cleared first, then
        // the base fixture resets the controllers and the save.
        ProgressionDatabases::Clear();
        ProgressionFixture::TearDown();
    }
    // Seconds the gun needs for `hp`: the gun's damage is the total of all unlocked weapons, fired
    // at the selected weapon's rate.
    static float SecondsToKill(float hp) {
        // Uses the middle of the damage and bullet ranges, so the result is an expected time
        // without random rolls. With damage 10..12, 1..1 bullets and a fire rate of 1 the gun
        // deals 11 per second, and 1000 hp take about 91 seconds.
        const Kelvarin::DuoInt damage = WeaponsController::GetTotalDamage();
        const auto* stage = WeaponsController::GetCurrentWeaponUpgrade()->GetCurrentStage();
        const float bullets = 0.5f * static_cast<float>(stage->bulletsPerShot.firstValue + stage->bulletsPerShot.secondValue);
        const float perSecond = 0.5f * static_cast<float>(damage.firstValue + damage.secondValue) * bullets * stage->fireRate;
        return hp / perSecond;
    }
    // Grows by 3000 a level from 1000 at level 1, so level 5 has 1000 + 4 * 3000 = 13000.
    static float EnemyHp(int level) { return 1000.0f + static_cast<float>(level - 1) * 3000.0f; }  // pistol enemy

    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
    std::vector<std::string> errors;
    std::vector<std::string> checked;
};

TEST_F(ProgressionContentTest, ShippedContentLoadsCleanAndStartsWithTheMinigunOnly) {
    // The message after << is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(checked.size(), 3u);
    ASSERT_NE(ProgressionDatabases::Characters(), nullptr);
    EXPECT_EQ(ProgressionDatabases::Characters()->characters.size(), 10u);

    // The controllers take the loaded databases when none is set on them.
    upgrades.Initialise();
    weapons.Initialise();
    characters.Initialise();
    // Fatal on purpose: the loop below indexes Weapons() with the positions of OrderedTracks, so a
    // shorter list has to end the test here.
    ASSERT_GE(WeaponsController::Weapons().size(), 8u);
    for (size_t i = 0; i < Kelvarin::Strandfire::WeaponDatabase::OrderedTracks.size(); ++i) {
        EXPECT_EQ(WeaponsController::Weapons()[i]->upgradeType, Kelvarin::Strandfire::WeaponDatabase::OrderedTracks[i]);
    }
    for (const WeaponData* weapon : WeaponsController::Weapons()) {
        // Compares two booleans, so it catches both a locked Minigun and any other weapon that
        // starts unlocked.
        EXPECT_EQ(WeaponsController::IsWeaponUnlocked(weapon->type), weapon->type == WeaponType::Minigun) << weapon->name;
    }
    EXPECT_EQ(WeaponsController::GetCurrentWeapon()->type, WeaponType::Minigun);
    EXPECT_EQ(CharactersController::SelectedCharacter()->Type(), CharacterType::Character_01);
    // This number comes from the shipped character data and has to follow when a designer changes
    // the first character's health.
    EXPECT_EQ(CharactersController::MaxHp(), 85);
    EXPECT_GT(CharactersController::BasePower(), 0);
    EXPECT_GT(WeaponsController::BasePower(), 0);
}

// Balance limits for the shipped numbers. Only upgrades and weapons are started, since the kill
// time reads nothing from the characters.
TEST_F(ProgressionContentTest, FirstLevelFallsToTheStartingGunAndLaterLevelsNeedUpgrades) {
    ASSERT_TRUE(errors.empty()) << errors.front();
    upgrades.Initialise();
    weapons.Initialise();
    // 1000 hp in at most 5 seconds asks for at least 200 damage per second from the starting gun.
    EXPECT_LE(SecondsToKill(EnemyHp(1)), 5.0f) << "enemy level 1 with the starting minigun";
    // 13000 hp in at least 20 seconds caps the same gun at 650 damage per second. Together with
    // the check above, the starting gun has to lie between 200 and 650.
    EXPECT_GE(SecondsToKill(EnemyHp(5)), 20.0f) << "enemy level 5 is not for the starting gun";
    TrackOf(UpgradeType::Minigun)->TestMaxUpgrade();
    // SecondsToKill reads the total damage and the current stage again on each call, so it sees
    // the raised track. 13000 hp in 8 seconds asks for at least 1625 damage per second.
    EXPECT_LE(SecondsToKill(EnemyHp(5)), 8.0f) << "a fully upgraded minigun";
}

// Uses no fixture, because Check works on the three databases handed to it and needs neither a
// save nor running controllers.
TEST(ProgressionRulesTest, ContentRulesReportTheirFile) {
    struct Case {
        const char* name;
        // Gets the valid track list and replaces its first entry. That is why the expected paths
        // start with /upgrades/0; the number after the second "upgrades" is the stage within that
        // track.
        std::function<void(Kelvarin::Upgrades::UpgradesDatabase::TrackList&)> breakTracks;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"stage 0 is a key stage", [](auto& t) { t.front() = std::make_unique<BaseWeaponUpgrade>(UpgradeType::Minigun, "M", std::vector{Stage(1, 1, 0), Stage(1, 1, 1)}); },
         "Weapons/Upgrades.json: /upgrades/0/upgrades/0/keyUpgradeNumber"},
        {"a later stage is not a key stage", [](auto& t) { t.front() = std::make_unique<BaseWeaponUpgrade>(UpgradeType::Minigun, "M", std::vector{Stage(0, 0, -1), Stage(1, 1, -1)}); },
         "Weapons/Upgrades.json: /upgrades/0/upgrades/1/keyUpgradeNumber"},
        {"a track without stages to buy", [](auto& t) { t.front() = std::make_unique<BaseWeaponUpgrade>(UpgradeType::Minigun, "M", std::vector{Stage(0, 0, -1)}); },
         "Weapons/Upgrades.json: /upgrades/0/upgrades"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, since the tracks are moved into a database and cannot be used
        // for the next one.
        Kelvarin::Upgrades::UpgradesDatabase::TrackList tracks;
        Kelvarin::Strandfire::WeaponDatabase weaponDb;
        for (const UpgradeType type : Kelvarin::Strandfire::WeaponDatabase::OrderedTracks) {
            tracks.push_back(std::make_unique<BaseWeaponUpgrade>(type, "t", Track({{1, 1}})));
        }
        // One weapon for each of the eight ordered tracks. Leaving one out would add a finding of
        // its own and spoil the count of one below.
        weaponDb.weapons = {Weapon(WeaponType::Minigun, UpgradeType::Minigun), Weapon(WeaponType::MinigunPro, UpgradeType::MinigunPro),
                            Weapon(WeaponType::Shotgun, UpgradeType::Shotgun), Weapon(WeaponType::ShotgunPro, UpgradeType::ShotgunPro),
                            Weapon(WeaponType::LavaLauncher, UpgradeType::LavaLauncher),
                            Weapon(WeaponType::LavaLauncherPro, UpgradeType::LavaLauncherPro),
                            Weapon(WeaponType::TeslaGun, UpgradeType::Tesla), Weapon(WeaponType::TeslaPro, UpgradeType::TeslaPro)};
        Kelvarin::Strandfire::CharactersDatabase characterDb;
        // Created without upgrades and then given a single one with power 10 and key number 0. The
        // upgrades MakeCharacter builds by itself have key -1, so they would not supply the base
        // key upgrade.
        Character first = MakeCharacter(CharacterType::Character_01, 1, 0);
        first.Upgrades() = {CharUpgrade(10, 0)};
        characterDb.characters = {first};
        {
            // The unbroken world has to pass first; otherwise the finding counted later could come
            // from the setup and not from the broken rule.
            const Kelvarin::Upgrades::UpgradesDatabase good(std::move(tracks));
            EXPECT_TRUE(ProgressionDatabases::Check(good, weaponDb, characterDb).empty()) << "baseline";
            // A moved-from list is only guaranteed to be in some valid state, so it is emptied
            // explicitly before it is filled again.
            tracks.clear();
        }
        for (const UpgradeType type : Kelvarin::Strandfire::WeaponDatabase::OrderedTracks) {
            tracks.push_back(std::make_unique<BaseWeaponUpgrade>(type, "t", Track({{1, 1}})));
        }
        c.breakTracks(tracks);
        const Kelvarin::Upgrades::UpgradesDatabase broken(std::move(tracks));
        const auto found = ProgressionDatabases::Check(broken, weaponDb, characterDb);
        // Exactly one finding: a broken track must not set off further messages. The assertion
        // also protects the front() call that follows.
        ASSERT_EQ(found.size(), 1u) << c.name;
        EXPECT_NE(found.front().Message().find(c.expected), std::string::npos) << c.name << ": " << found.front().Message();
    }
    // A missing main-track weapon and a roster without Character_01 or a base key upgrade.
    Kelvarin::Upgrades::UpgradesDatabase empty;
    Kelvarin::Strandfire::WeaponDatabase noWeapons;
    Kelvarin::Strandfire::CharactersDatabase noCharacters;
    // Eight findings for the weapons, one per main track, and two for the roster.
    EXPECT_EQ(ProgressionDatabases::Check(empty, noWeapons, noCharacters).size(), 8u + 2u);
}

}  // namespace
