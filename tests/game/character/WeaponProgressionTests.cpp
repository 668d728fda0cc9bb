/*
 * Tests the weapon side of progression: track levels, unlocking by cards, total damage, key power,
 * list order, selection and purchases. Most tests build a small world, start it and then drive it
 * through the static controller functions, checking levels, events, save records and log lines. A
 * weapon's level lives in its upgrade track and its cards in a record of its own, so many tests
 * change one and read the other. The last two tests add a coin wallet and go through
 * UpgradePurchase, which ties price, ownership and level together.
 */
#include "tests/game/character/ProgressionTestWorld.h"

#include "game/character/WeaponDatabase.h"
#include "game/character/UpgradePurchase.h"
#include "game/persistence/CurrenciesController.h"

using namespace ProgressionTest;
using Kelvarin::SaveController;
using Kelvarin::Strandfire::WeaponDatabase;
using Kelvarin::Strandfire::WeaponsController;
using Kelvarin::Strandfire::UpgradePurchase;
using Kelvarin::Upgrades::UpgradeSavableObject;

namespace {

// Supplies the common pair of weapons. The two damage lists can be replaced, but the unlock prices
// stay at 0 and 5 cards.
class WeaponProgressionTest : public ProgressionFixture {
protected:
    // Minigun (stage 1 free: the starting weapon) and a Shotgun unlocked by 5 cards.
    void StartTwoWeapons(std::vector<std::pair<int, int>> minigun = {{10, 12}, {20, 24}},
                         std::vector<std::pair<int, int>> shotgun = {{5, 6}, {8, 9}}) {
        // With a price of 0 the Minigun is already at level 1 when StartWeapons returns, so one
        // more UpgradeStage takes it to its last stage.
        AddTrack(UpgradeType::Minigun, Track(std::move(minigun), 0));
        AddTrack(UpgradeType::Shotgun, Track(std::move(shotgun), 5));
        weaponDb.weapons = {Weapon(WeaponType::Minigun, UpgradeType::Minigun),
                            Weapon(WeaponType::Shotgun, UpgradeType::Shotgun)};
        StartWeapons();
    }
};

// Works on the track directly. UpgradeStage raises the level without asking for cards or coins;
// paying is left to the callers.
TEST_F(WeaponProgressionTest, StageRulesOfATrack) {
    StartTwoWeapons();
    BaseWeaponUpgrade* track = TrackOf(UpgradeType::Shotgun);
    ASSERT_NE(track, nullptr);
    int raised = 0;
    track->OnUpgraded.Add([&] { ++raised; });

    EXPECT_EQ(track->UpgradeLevel(), 0);  // locked
    // The cost is looked up by target level: level 1 is the unlock stage, priced at 5 cards.
    EXPECT_EQ(track->GetUpgradeCost(1), 5);
    // The track has stages 0 to 2, so level 3 does not exist and -1 stands for "nothing to buy".
    EXPECT_EQ(track->GetUpgradeCost(3), -1);  // past the last stage
    track->UpgradeStage();
    track->UpgradeStage();
    EXPECT_EQ(track->UpgradeLevel(), 2);
    EXPECT_TRUE(track->IsMaxedOut());
    EXPECT_EQ(track->GetNextStage(), nullptr);
    EXPECT_EQ(raised, 2);

    track->UpgradeStage();  // at the last stage: nothing, no event
    EXPECT_EQ(track->UpgradeLevel(), 2);
    EXPECT_EQ(raised, 2);

    // A stored level past the stages is corrected to the last one, logged.
    track->SetUpgradeLevel(9);
    // The capture has to exist before GetCurrentStage, because that read finds the bad level,
    // corrects it and writes the log line.
    Engine::LogCapture log;
    const BaseWeaponUpgradeStage* stage = track->GetCurrentStage();
    ASSERT_NE(stage, nullptr);
    // 8 is the lower damage of the last Shotgun stage, {8, 9}, so the stored 9 was brought down to
    // level 2.
    EXPECT_EQ(stage->damage.firstValue, 8);
    EXPECT_EQ(track->UpgradeLevel(), 2);
    EXPECT_TRUE(log.Contains("[Perks]: Perk level is out of range!"));

    track->ResetUpgrade();
    EXPECT_EQ(track->UpgradeLevel(), 0);
    // Just one event more than before, although the level was set, corrected and reset in between.
    EXPECT_EQ(raised, 3);
}

// Pins down the record names and what each record holds. Stored progress is found under these
// names, so changing one would cut existing saves off from their data.
TEST_F(WeaponProgressionTest, TrackLevelsCardsAndSelectionLiveInTheirSaveRecords) {
    StartTwoWeapons();
    TrackOf(UpgradeType::Minigun)->UpgradeStage();
    WeaponsController::AddCard(WeaponType::Shotgun, 3);
    WeaponsController::SelectWeapon(WeaponType::Shotgun);

    // 2 because the free unlock at start-up already gave level 1.
    EXPECT_EQ(SaveController::GetSaveObject<UpgradeSavableObject>("upgrades:Minigun")->upgradeLevel, 2);
    EXPECT_EQ(SaveController::GetSaveObject<Kelvarin::Strandfire::WeaponSave>("Weapon_Shotgun")->CardsAmount, 3);
    // The record stores a position in the weapon list and not a type, so a saved selection keeps
    // its meaning only while the list order stays the same.
    EXPECT_EQ(SaveController::GetSaveObject<Kelvarin::Strandfire::GlobalWeaponsSave>("weapon_save")->selectedWeaponIndex,
              WeaponsController::WeaponIndex(WeaponType::Shotgun));
}

TEST_F(WeaponProgressionTest, CardsUnlockAWeaponOnlyWhenTheyReachTheStageOnePrice) {
    StartTwoWeapons();
    // The free Minigun unlocked at start-up; the Shotgun needs 5 cards.
    EXPECT_TRUE(WeaponsController::IsWeaponUnlocked(WeaponType::Minigun));
    EXPECT_FALSE(WeaponsController::IsWeaponUnlocked(WeaponType::Shotgun));
    std::vector<std::string> unlocked;
    // Added after start-up, so the free unlock of the Minigun is not in the list.
    WeaponsController::OnWeaponUnlocked.Add([&](WeaponData& w) { unlocked.push_back(w.name); });
    int cardEvents = 0;
    WeaponsController::OnWeaponCardsAmountChanged.Add([&] { ++cardEvents; });

    // Four cards in one call raise the event once, and the empty call adds none; hence the count
    // of 1.
    WeaponsController::AddCards({WeaponType::Shotgun, WeaponType::Shotgun, WeaponType::Shotgun, WeaponType::Shotgun});
    WeaponsController::AddCards({});
    EXPECT_EQ(cardEvents, 1);
    // Compares the cards with the price of stage 1: 4 of 5 leave the weapon locked.
    WeaponsController::CheckWeaponUpdateState();
    EXPECT_FALSE(WeaponsController::IsWeaponUnlocked(WeaponType::Shotgun)) << "one card short";

    // 4 + 1 = 5 meets the price exactly, which is enough.
    WeaponsController::AddCard(WeaponType::Shotgun, 1);
    WeaponsController::CheckWeaponUpdateState();
    EXPECT_TRUE(WeaponsController::IsWeaponUnlocked(WeaponType::Shotgun));
    EXPECT_EQ(unlocked, std::vector<std::string>{"Shotgun"});
    EXPECT_EQ(WeaponsController::GetWeaponData(WeaponType::Shotgun)->CardsAmount(), 5) << "cards are not consumed";

    WeaponsController::CheckWeaponUpdateState();  // already unlocked: no second unlock
    EXPECT_EQ(TrackOf(UpgradeType::Shotgun)->UpgradeLevel(), 1);
    EXPECT_EQ(unlocked.size(), 1u);
}

// Each unlocked weapon counts towards the total, whichever one is selected.
TEST_F(WeaponProgressionTest, TotalDamageAddsTheCurrentStagesOfAllUnlockedWeapons) {
    StartTwoWeapons();
    std::vector<Kelvarin::DuoInt> reported;
    WeaponsController::changeDamageCallback.Add([&](Kelvarin::DuoInt d) { reported.push_back(d); });

    EXPECT_EQ(WeaponsController::GetTotalDamage(), (Kelvarin::DuoInt{10, 12})) << "the locked shotgun adds nothing";
    // The Shotgun goes to level 1 and adds {5, 6}: 10 + 5 = 15 and 12 + 6 = 18.
    TrackOf(UpgradeType::Shotgun)->UpgradeStage();
    // Selecting one weapon or the other must leave the sum unchanged.
    for (const WeaponType selected : {WeaponType::Minigun, WeaponType::Shotgun}) {
        WeaponsController::SelectWeapon(selected);
        EXPECT_EQ(WeaponsController::GetTotalDamage(), (Kelvarin::DuoInt{15, 18}));
    }
    // The Minigun moves from {10, 12} to {20, 24}. Its new stage replaces the old one in the sum,
    // it does not add to it: 20 + 5 = 25 and 24 + 6 = 30.
    TrackOf(UpgradeType::Minigun)->UpgradeStage();
    EXPECT_EQ(WeaponsController::GetTotalDamage(), (Kelvarin::DuoInt{25, 30}));
    ASSERT_EQ(reported.size(), 4u);
    EXPECT_EQ(reported.back(), (Kelvarin::DuoInt{25, 30}));
}

TEST_F(WeaponProgressionTest, TotalDamageSkipsATrackWhoseLevelIsPastItsKeyStages) {
    // The shotgun's second stage is not a key stage: at level 2 there is no second key stage.
    AddTrack(UpgradeType::Minigun, Track({{10, 12}}, 0));
    // A price of 0 unlocks this Shotgun at start-up as well, so the single UpgradeStage below
    // brings it to level 2.
    auto shotgun = Track({{5, 6}}, 0);
    // The large damage makes a mistake visible: if this stage were counted, the total would be
    // {60, 72}.
    shotgun.push_back(Stage(50, 60, -1));
    AddTrack(UpgradeType::Shotgun, std::move(shotgun));
    weaponDb.weapons = {Weapon(WeaponType::Minigun, UpgradeType::Minigun), Weapon(WeaponType::Shotgun, UpgradeType::Shotgun)};
    StartWeapons();
    TrackOf(UpgradeType::Shotgun)->UpgradeStage();
    // The rest of the test means nothing at another level, so it stops here if the free unlock did
    // not happen.
    ASSERT_EQ(TrackOf(UpgradeType::Shotgun)->UpgradeLevel(), 2);

    Engine::LogCapture log;
    // The Shotgun is left out altogether. The total does not fall back to its first key stage,
    // which would give {15, 18}.
    EXPECT_EQ(WeaponsController::GetTotalDamage(), (Kelvarin::DuoInt{10, 12}));
    EXPECT_TRUE(log.ContainsSubstring("Shotgun is at stage 2 but has 1 key stages"));

    // A stored level far past the list (a stale save) is skipped the same way, never read.
    TrackOf(UpgradeType::Minigun)->SetUpgradeLevel(40);
    // Both tracks are skipped now, so nothing is left to add.
    EXPECT_EQ(WeaponsController::GetTotalDamage(), (Kelvarin::DuoInt{0, 0}));
}

// The lookup goes over the key stages of all tracks together, not over one weapon's own.
TEST_F(WeaponProgressionTest, CeilingKeyPowerTakesTheHighestKeyStageAtOrBelowTheNumber) {
    // Keys 0..3 with powers 10..40, spread over two tracks in a shuffled order.
    auto minigun = std::vector<BaseWeaponUpgradeStage>{Stage(0, 0, -1), Stage(1, 1, 2, 30), Stage(1, 1, 0, 10)};
    // The keys are out of order within each track too, so the result cannot rest on the order in
    // which stages are listed.
    auto shotgun = std::vector<BaseWeaponUpgradeStage>{Stage(0, 0, -1), Stage(1, 1, 3, 40), Stage(1, 1, 1, 20)};
    AddTrack(UpgradeType::Minigun, std::move(minigun));
    AddTrack(UpgradeType::Shotgun, std::move(shotgun));
    weaponDb.weapons = {Weapon(WeaponType::Minigun, UpgradeType::Minigun), Weapon(WeaponType::Shotgun, UpgradeType::Shotgun)};
    StartWeapons();

    // Numbers outside the keys go to the nearest end: -5 lies below the lowest key and gives the
    // power of key 0, 100 gives that of key 3. Keys 1 and 2 sit in different tracks, so both have
    // to be searched.
    const std::vector<std::pair<int, int>> cases{{2, 30}, {-5, 10}, {0, 10}, {3, 40}, {100, 40}, {1, 20}};
    for (const auto& [k, power] : cases) EXPECT_EQ(WeaponsController::GetCeilingKeyPower(k), power) << "k = " << k;
    // The base power is that of key 0.
    EXPECT_EQ(WeaponsController::BasePower(), 10);
}

// Needs no controllers: Init rearranges the weapons vector of the database itself. Positions
// matter because the saved selection is an index into this list.
TEST(WeaponDatabaseTest, OrderingPutsTheEightMainTracksAtFixedPositions) {
    // Designer order: Tesla first, two extra weapons among them.
    WeaponDatabase db;
    db.weapons = {Weapon(WeaponType::TeslaGun, UpgradeType::Tesla),
                  Weapon(WeaponType::GunEnergy, UpgradeType::GunEnergy),
                  Weapon(WeaponType::ShotgunPro, UpgradeType::ShotgunPro),
                  Weapon(WeaponType::LavaLauncher, UpgradeType::LavaLauncher),
                  Weapon(WeaponType::Minigun, UpgradeType::Minigun),
                  Weapon(WeaponType::TeslaPro, UpgradeType::TeslaPro),
                  Weapon(WeaponType::MinigunPro, UpgradeType::MinigunPro),
                  Weapon(WeaponType::Shotgun, UpgradeType::Shotgun),
                  Weapon(WeaponType::LavaS, UpgradeType::LavaS),
                  Weapon(WeaponType::LavaLauncherPro, UpgradeType::LavaLauncherPro)};
    // The eight main weapons take positions 0 to 7 in the order of OrderedTracks, whatever their
    // place in the designer's list. The extra weapons are fitted in around them.
    db.Init();
    const std::vector<WeaponType> expected{WeaponType::Minigun,      WeaponType::MinigunPro,      WeaponType::Shotgun,
                                           WeaponType::ShotgunPro,   WeaponType::LavaLauncher,    WeaponType::LavaLauncherPro,
                                           WeaponType::TeslaGun,     WeaponType::TeslaPro,        WeaponType::LavaS,
                                           WeaponType::GunEnergy};
    std::vector<WeaponType> got;
    for (const WeaponData& w : db.weapons) got.push_back(w.type);
    // LavaS keeps its designer position 8; GunEnergy's position 1 is taken, it moves to the free 9.
    EXPECT_EQ(got, expected);
    EXPECT_EQ(db.GetWeaponByIndex(12)->type, WeaponType::Shotgun);  // 12 mod 10 = 2
    // Negative indices wrap from the end: -1 + 10 = 9. The % operator alone would give -1 here.
    EXPECT_EQ(db.GetWeaponByIndex(-1)->type, WeaponType::GunEnergy);

    Engine::LogCapture log;
    // A failed lookup returns nullptr and logs the type by name, so callers have to check the
    // result.
    EXPECT_EQ(db.GetWeapon(WeaponType::Dummy), nullptr);
    EXPECT_TRUE(log.Contains("Weapon data of type: Dummy is not found"));
    // The test adds no rarity entries, so any rarity is missing.
    EXPECT_EQ(db.GetRarityData(Kelvarin::Strandfire::Rarity::Epic), nullptr);
    EXPECT_TRUE(log.Contains("Rarity data of type: Epic is not found"));
}

// The link functions stand in for the character in play. Before they are set, selecting a weapon
// must work without them.
TEST_F(WeaponProgressionTest, SelectionHandsTheGunOnlyToACharacterInPlay) {
    StartTwoWeapons();
    // No character yet (start-up): selecting changes the index and nothing else.
    WeaponsController::SelectWeapon(WeaponType::Shotgun);
    EXPECT_EQ(WeaponsController::GetCurrentWeapon()->type, WeaponType::Shotgun);

    std::vector<std::pair<WeaponType, bool>> guns;
    int grunts = 0;
    // Records the weapon and the refresh flag of each call, so that the order of the calls can be
    // compared as well.
    WeaponsController::Links().SetGun = [&](const WeaponData& w, bool refresh) { guns.emplace_back(w.type, refresh); };
    WeaponsController::Links().PlayGrunt = [&] { ++grunts; };
    WeaponsController::SelectWeapon(WeaponType::LavaS);  // not in the roster: position 0
    EXPECT_EQ(WeaponsController::SelectedWeaponIndex(), 0);
    // Reports an upgrade of the Shotgun while the Minigun is selected. The gun handed over is
    // still the selected one, this time with refresh set to true.
    WeaponsController::WeaponUpgraded(*WeaponsController::GetWeaponData(WeaponType::Shotgun));
    const std::vector<std::pair<WeaponType, bool>> expected{{WeaponType::Minigun, false}, {WeaponType::Minigun, true}};
    EXPECT_EQ(guns, expected);
    // One grunt for the selection and the upgrade together.
    EXPECT_EQ(grunts, 1);
}

// The first track of a type wins; the second is kept in the active list but cannot be looked up.
TEST_F(WeaponProgressionTest, ASecondTrackOfATypeIsNotRegistered) {
    AddTrack(UpgradeType::Minigun, Track({{10, 12}}, 0));
    AddTrack(UpgradeType::Minigun, Track({{99, 99}}, 0));
    weaponDb.weapons = {Weapon(WeaponType::Minigun, UpgradeType::Minigun)};
    StartWeapons();
    EXPECT_EQ(Kelvarin::Upgrades::UpgradesController::RegisteredUpgrades().size(), 1u);
    EXPECT_EQ(Kelvarin::Upgrades::UpgradesController::ActiveUpgrades().size(), 2u);
    // {10, 12} belongs to the first track. The second would have given {99, 99}, and both together
    // {109, 111}.
    EXPECT_EQ(WeaponsController::GetTotalDamage(), (Kelvarin::DuoInt{10, 12}));
    Engine::LogCapture log;
    EXPECT_EQ(Kelvarin::Upgrades::UpgradesController::GetUpgradeByType(UpgradeType::Tesla), nullptr);
    EXPECT_TRUE(log.Contains("[Perks]: Upgrade with type Tesla isn't registered!"));
    EXPECT_TRUE(WeaponsController::IsTutorialWeaponUpgraded() == false);
}

}  // namespace

namespace {

// A coin wallet over the progression world's save.
class Wallet {
public:
    // Resets the static currency controller, gives it a database with one default entry and sets
    // the coins. The save must be running already, so a test creates the wallet in its body, after
    // SetUp.
    explicit Wallet(int coins) {
        Kelvarin::CurrenciesController::Reset();
        database.currencies.emplace_back();
        Kelvarin::CurrenciesController::Initialise(database);
        Kelvarin::CurrenciesController::Set(Kelvarin::LevelSystem::CurrencyType::Coin, coins);
    }
    // Runs before the database member is destroyed, so the controller is reset while its database
    // still exists.
    ~Wallet() { Kelvarin::CurrenciesController::Reset(); }
    // A copy would reset the shared controller a second time when it goes out of scope.
    Wallet(const Wallet&) = delete;
    Wallet& operator=(const Wallet&) = delete;
    [[nodiscard]] static int Coins() { return Kelvarin::CurrenciesController::Get(Kelvarin::LevelSystem::CurrencyType::Coin); }
    Kelvarin::CurrenciesDatabase database;
};

TEST_F(WeaponProgressionTest, BuyingTheNextStagePaysItOnlyWhenTheWalletCoversItAndTheWeaponIsOwned) {
    StartTwoWeapons();
    Wallet wallet(150);
    int upgradedEvents = 0;
    const Engine::Subscription onUpgraded = WeaponsController::OnWeaponUpgraded.Subscribe([&] { ++upgradedEvents; });

    // The Minigun stands at level 1 after its free unlock, and Track prices each later stage at
    // 100.
    EXPECT_EQ(UpgradePurchase::NextWeaponPrice(WeaponType::Minigun), 100);
    EXPECT_EQ(UpgradePurchase::NextWeaponPrice(WeaponType::Shotgun), -1);  // locked: cards unlock it
    // The 150 coins would cover the unlock price of 5, but that price is in cards, so a locked
    // weapon is refused however many coins there are.
    EXPECT_FALSE(UpgradePurchase::BuyNextWeaponUpgrade(WeaponType::Shotgun));
    ASSERT_TRUE(UpgradePurchase::BuyNextWeaponUpgrade(WeaponType::Minigun));
    // 150 - 100 = 50. The refused Shotgun purchase before it took nothing.
    EXPECT_EQ(Wallet::Coins(), 50);
    EXPECT_EQ(TrackOf(UpgradeType::Minigun)->UpgradeLevel(), 2);
    EXPECT_EQ(upgradedEvents, 1);
    // Maxed out now; and even with coins a missing next stage buys nothing.
    EXPECT_EQ(UpgradePurchase::NextWeaponPrice(WeaponType::Minigun), -1);
    // Rules out a lack of coins as the reason for the refusal below; the balance must then stay at
    // 1000.
    Kelvarin::CurrenciesController::Set(Kelvarin::LevelSystem::CurrencyType::Coin, 1000);
    EXPECT_FALSE(UpgradePurchase::BuyNextWeaponUpgrade(WeaponType::Minigun));
    EXPECT_EQ(Wallet::Coins(), 1000);
}

// Checks both sides of the price limit: 99 coins are refused and 100 are accepted.
TEST_F(WeaponProgressionTest, ACharacterStepIsBoughtWithExactlyItsPriceAndNotWithLess) {
    characterDb.characters = {MakeCharacter(CharacterType::Character_01, 1, 3)};
    StartCharacters();
    using Kelvarin::Strandfire::CharactersController;
    int handed = 0;
    // Set after the characters have started, so only what the purchases hand over is counted.
    CharactersController::Links().SetStats = [&](const Kelvarin::Strandfire::CharacterStats&) { ++handed; };
    Wallet wallet(99);
    EXPECT_EQ(UpgradePurchase::NextCharacterPrice(CharacterType::Character_01), 100);
    EXPECT_FALSE(UpgradePurchase::BuyNextCharacterUpgrade(CharacterType::Character_01));
    // A refused purchase leaves the step where it was.
    EXPECT_EQ(CharactersController::SelectedCharacter()->GetCurrentUpgradeIndex(), 0);
    Kelvarin::CurrenciesController::Set(Kelvarin::LevelSystem::CurrencyType::Coin, 100);
    ASSERT_TRUE(UpgradePurchase::BuyNextCharacterUpgrade(CharacterType::Character_01));
    EXPECT_EQ(Wallet::Coins(), 0);
    EXPECT_EQ(CharactersController::SelectedCharacter()->GetCurrentUpgradeIndex(), 1);
    // One call for two attempts: the refused one passed no stats on.
    EXPECT_EQ(handed, 1);  // the character in play has the new stats
}

}  // namespace
