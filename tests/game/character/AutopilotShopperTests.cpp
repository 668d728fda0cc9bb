#include "tests/game/character/ProgressionTestWorld.h"

#include "game/character/AutopilotShopper.h"
#include "game/persistence/CurrenciesController.h"

using namespace ProgressionTest;
using Kelvarin::Strandfire::AutopilotShopper;
using Kelvarin::Strandfire::CharactersController;
using Kelvarin::Strandfire::WeaponsController;
using Kind = AutopilotShopper::Kind;

namespace {

int Coins() { return Kelvarin::CurrenciesController::Get(Kelvarin::LevelSystem::CurrencyType::Coin); }

// A Minigun in hand (one shot a second) and a Shotgun of five pellets that cards unlock; two
// characters, the second one joining at experience level 2 with harder-hitting bullets.
class AutopilotShopperTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        CharactersController::SetExperienceLevelSource([this] { return experience; });
        Kelvarin::CurrenciesController::Reset();
        wallet.currencies.emplace_back();
        Kelvarin::CurrenciesController::Initialise(wallet);
    }
    void TearDown() override {
        Kelvarin::CurrenciesController::Reset();
        CharactersController::SetExperienceLevelSource({});
        ProgressionFixture::TearDown();
    }

    // Stage 1 of both deals 10; stage 2 costs `price` and deals the given damage.
    void Start(int minigunNext, int shotgunNext, int minigunPrice = 100, int shotgunPrice = 100, bool ownShotgun = true) {
        std::vector<BaseWeaponUpgradeStage> minigun = Track({{10, 10}, {minigunNext, minigunNext}}, 0);
        std::vector<BaseWeaponUpgradeStage> shotgun = Track({{10, 10}, {shotgunNext, shotgunNext}}, 5);
        minigun[2].price = minigunPrice;
        shotgun[2].price = shotgunPrice;
        for (auto& stage : shotgun) stage.bulletsPerShot = {5, 5};
        AddTrack(UpgradeType::Minigun, std::move(minigun));
        AddTrack(UpgradeType::Shotgun, std::move(shotgun));
        weaponDb.weapons = {Weapon(WeaponType::Minigun, UpgradeType::Minigun), Weapon(WeaponType::Shotgun, UpgradeType::Shotgun)};
        StartWeapons();
        if (ownShotgun) {
            WeaponsController::AddCard(WeaponType::Shotgun, 5);
            WeaponsController::CheckWeaponUpdateState();
        }
        Kelvarin::Strandfire::Character first = MakeCharacter(CharacterType::Character_01, 1, 3);
        Kelvarin::Strandfire::Character second = MakeCharacter(CharacterType::Character_02, 2, 3);
        const float firstMultipliers[] = {1.0f, 1.1f, 1.2f};
        const float secondMultipliers[] = {1.5f, 1.6f, 1.7f};
        for (size_t i = 0; i < 3; ++i) {
            first.Upgrades()[i].stats.bulletDamageMultiplier = firstMultipliers[i];
            second.Upgrades()[i].stats.bulletDamageMultiplier = secondMultipliers[i];
            first.Upgrades()[i].price = 1000;  // out of reach unless a case lowers it
            second.Upgrades()[i].price = 1000;
        }
        characterDb.characters = {std::move(first), std::move(second)};
        StartCharacters();
    }
    // A fresh world for the next case of a table.
    void Restart() {
        TearDown();
        SetUp();
    }
    static void SetCoins(int coins) { Kelvarin::CurrenciesController::Set(Kelvarin::LevelSystem::CurrencyType::Coin, coins); }

    int experience = 1;
    Kelvarin::CurrenciesDatabase wallet;
};

// Both stage-2 steps raise the gun's damage (the sum over owned weapons, 20 now); the pilot takes
// the one that adds most per coin, whichever weapon is in hand, and never a weapon it does not own.
TEST_F(AutopilotShopperTest, BuysTheOwnedWeaponStepWithTheMostDamagePerCoin) {
    struct Case {
        const char* name;
        int minigunNext, shotgunNext, minigunPrice, shotgunPrice;
        bool ownShotgun;
        int coins;
        Kind kind;
        WeaponType weapon;
    };
    const Case cases[] = {
        {"the weapon not in hand adds more for the same price", 12, 30, 100, 100, true, 500, Kind::Weapon, WeaponType::Shotgun},
        {"a dearer step that doubles loses to a cheap +50 %", 20, 30, 100, 400, true, 500, Kind::Weapon, WeaponType::Minigun},
        {"the better step is out of reach: the affordable one", 12, 30, 100, 400, true, 300, Kind::Weapon, WeaponType::Minigun},
        {"a locked weapon is not bought", 12, 30, 100, 100, false, 500, Kind::Weapon, WeaponType::Minigun},
        {"nothing affordable", 12, 30, 100, 100, true, 99, Kind::None, WeaponType::Dummy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.minigunNext, c.shotgunNext, c.minigunPrice, c.shotgunPrice, c.ownShotgun);
        WeaponsController::SelectWeapon(WeaponType::Minigun);
        SetCoins(c.coins);
        const AutopilotShopper::Choice choice = AutopilotShopper::BestPurchase();
        EXPECT_EQ(choice.kind, c.kind);
        if (c.kind == Kind::Weapon) {
            EXPECT_EQ(choice.weapon, c.weapon);
        }
        Restart();
    }
}

// A character step adds 15 health to the squad and, for the character whose bullets are best, its
// multiplier: it competes with the weapons on the same measure and may be another character's.
TEST_F(AutopilotShopperTest, ACharacterStepOfAnyUnlockedCharacterCompetesOnTheSameMeasure) {
    Start(11, 11, 400, 400);  // weapon steps: +5 % damage for 400
    experience = 2;
    characterDb.characters[1].Upgrades()[1].price = 100;  // Character_02: 1.5 -> 1.6 and +15 health
    SetCoins(450);
    ASSERT_EQ(CharactersController::SelectedCharacter()->Type(), CharacterType::Character_01);

    AutopilotShopper::Choice choice = AutopilotShopper::BestPurchase();
    EXPECT_EQ(choice.kind, Kind::Character);
    EXPECT_EQ(choice.character, CharacterType::Character_02);
    EXPECT_EQ(choice.price, 100);

    // Locked again (experience 1): its step is not offered; the weapons' are.
    experience = 1;
    choice = AutopilotShopper::BestPurchase();
    EXPECT_EQ(choice.kind, Kind::Weapon);
}

// Equipping: the stronger owned gun (five pellets beat one shot at the same rate) and the
// character with the harder bullets, but only once unlocked, and nothing when already in hand.
TEST_F(AutopilotShopperTest, EquipsTheStrongerWeaponAndCharacterOnceUnlocked) {
    Start(12, 12, 100, 100, false);
    WeaponsController::SelectWeapon(WeaponType::Minigun);
    CharacterType character{};
    EXPECT_EQ(AutopilotShopper::StrongerWeapon(), WeaponType::Dummy);  // the Shotgun is still locked
    EXPECT_FALSE(AutopilotShopper::StrongerCharacter(character));      // Character_02 too

    WeaponsController::AddCard(WeaponType::Shotgun, 5);
    WeaponsController::CheckWeaponUpdateState();
    experience = 2;
    EXPECT_EQ(AutopilotShopper::StrongerWeapon(), WeaponType::Shotgun);
    ASSERT_TRUE(AutopilotShopper::StrongerCharacter(character));
    EXPECT_EQ(character, CharacterType::Character_02);

    // Spending with nothing affordable still equips; afterwards both are in hand.
    SetCoins(0);
    EXPECT_EQ(AutopilotShopper::SpendAndEquip(), 0);
    EXPECT_EQ(WeaponsController::GetCurrentWeapon()->type, WeaponType::Shotgun);
    EXPECT_EQ(CharactersController::SelectedCharacter()->Type(), CharacterType::Character_02);
    EXPECT_EQ(AutopilotShopper::StrongerWeapon(), WeaponType::Dummy);
    EXPECT_FALSE(AutopilotShopper::StrongerCharacter(character));
}

// The wallet is spent down step by step on the best buy each time, and the coins paid are exactly
// the prices of the steps taken.
TEST_F(AutopilotShopperTest, SpendingBuysUntilNothingAffordableHelps) {
    Start(30, 12, 150, 100);
    SetCoins(260);
    const double before = AutopilotShopper::Strength();
    EXPECT_EQ(AutopilotShopper::SpendAndEquip(), 2);  // Minigun (150) then Shotgun (100)
    EXPECT_EQ(Coins(), 10);
    EXPECT_EQ(TrackOf(UpgradeType::Minigun)->UpgradeLevel(), 2);
    EXPECT_EQ(TrackOf(UpgradeType::Shotgun)->UpgradeLevel(), 2);
    EXPECT_GT(AutopilotShopper::Strength(), before);
    EXPECT_EQ(AutopilotShopper::BestPurchase().kind, Kind::None);  // both maxed, characters too dear
}

}  // namespace
