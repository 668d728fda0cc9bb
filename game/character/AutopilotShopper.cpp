/*
 * Decides how to spend coins on weapon and character upgrades and what to equip afterwards. It
 * multiplies damage, firing, character and health figures into one strength number and recomputes
 * that number for each possible purchase as if it were already made. SpendAndEquip buys the step
 * with the best gain per coin until none is left, then switches to the stronger weapon and
 * character. Nothing is stored here: levels, prices and coins are read from the controllers each
 * time.
 */
#include "game/character/AutopilotShopper.h"

#include "game/character/CharactersController.h"
#include "game/character/CharactersDatabase.h"
#include "game/character/UpgradePurchase.h"
#include "game/character/WeaponData.h"
#include "game/character/WeaponsController.h"
#include "game/persistence/CurrenciesController.h"

#include <algorithm>
#include <cmath>

namespace Kelvarin::Strandfire {

namespace {

// What-if: one weapon or one character a step further than it is.
struct Step {
    // These defaults mean no step at all, so an empty Step describes the present state.
    WeaponType weapon = WeaponType::Dummy;
    const Character* character = nullptr;
};

// Callers leave out levels below 1. A weapon at level 0 counts as 1 when it is the step, which is
// how buying a new weapon gets a score.
int WeaponLevel(const WeaponData& weapon, const Step& step) {
    const Upgrades::BaseWeaponUpgrade* track = WeaponsController::GetWeaponUpgrade(weapon.type);
    if (track == nullptr) return 0;
    return track->UpgradeLevel() + (step.weapon == weapon.type ? 1 : 0);
}

// Matches by address, so the step must point at the roster's own element and not at a copy.
int CharacterLevel(const Character& character, const Step& step) {
    return character.GetCurrentUpgradeIndex() + (step.character == &character ? 1 : 0);
}

// Sums over the weapons at level 1 or higher, not just the one in hand, so upgrading a weapon that
// is not held still raises the strength.
double TotalDamage(const Step& step) {
    double total = 0.0;
    for (const WeaponData* weapon : WeaponsController::Weapons()) {
        const Upgrades::BaseWeaponUpgrade* track = WeaponsController::GetWeaponUpgrade(weapon->type);
        const int level = WeaponLevel(*weapon, step);
        if (track == nullptr || level < 1) continue;
        if (const Upgrades::BaseWeaponUpgradeStage* stage = track->GetStage(level)) total += stage->damage.Lerp(0.5f);
    }
    return total;
}

// Leaves best untouched when no weapon scores above zero, so the caller has to preset it. Equal
// factors keep the earlier weapon.
double BestHand(const Step& step, WeaponType* best = nullptr) {
    double factor = 0.0;
    for (const WeaponData* weapon : WeaponsController::Weapons()) {
        const int level = WeaponLevel(*weapon, step);
        if (level < 1) continue;
        const double f = AutopilotShopper::HandFactor(weapon->type, level);
        if (f > factor) {
            factor = f;
            if (best != nullptr) *best = weapon->type;
        }
    }
    return factor;
}

// Falls back to a neutral 1 when there is no roster or no usable character, since a zero would
// wipe out the whole product in StrengthAfter.
double BestMultiplier(const Step& step, const Character** best = nullptr) {
    double mult = 0.0;
    const CharactersDatabase* roster = CharactersController::GetDatabase();
    if (roster == nullptr) return 1.0;
    for (const Character& character : roster->Characters()) {
        if (!character.IsUnlocked()) continue;
        const auto& upgrades = character.Upgrades();
        const int level = CharacterLevel(character, step);
        if (level < 0 || level >= static_cast<int>(upgrades.size())) continue;
        const double m = upgrades[static_cast<size_t>(level)].stats.bulletDamageMultiplier;
        if (m > mult) {
            mult = m;
            if (best != nullptr) *best = &character;
        }
    }
    return mult > 0.0 ? mult : 1.0;
}

double StrengthAfter(const Step& step) {
    // A character step is credited with a flat 15 health whichever character it is: from 100 that
    // makes 115, a gain of 15 % before its multiplier is looked at.
    const double health = CharactersController::MaxHp() + (step.character != nullptr ? 15.0 : 0.0);
    return TotalDamage(step) * BestHand(step) * BestMultiplier(step) * health;
}

}  // namespace

double AutopilotShopper::HandFactor(WeaponType type, int stageLevel) {
    const Upgrades::BaseWeaponUpgrade* track = WeaponsController::GetWeaponUpgrade(type);
    const Upgrades::BaseWeaponUpgradeStage* stage = track != nullptr ? track->GetStage(stageLevel) : nullptr;
    if (stage == nullptr) return 0.0;
    const double bullets = 0.5 * (stage->bulletsPerShot.firstValue + stage->bulletsPerShot.secondValue);
    // Each bullet beyond the first counts half. A fire rate of 2 with 4 to 6 bullets averages 5
    // and gives 2 * (1 + 0.5 * 4) = 6.
    return stage->fireRate * (1.0 + 0.5 * std::max(0.0, bullets - 1.0));
}

double AutopilotShopper::Strength() { return StrengthAfter({}); }

AutopilotShopper::Choice AutopilotShopper::BestPurchase() {
    const int coins = CurrenciesController::Get(LevelSystem::CurrencyType::Coin);
    const double now = Strength();
    Choice best;
    double bestGain = 0.0;
    const auto consider = [&](Choice choice, const Step& step) {
        // A negative price rules the step out, as does one above the coins in hand.
        if (choice.price < 0 || choice.price > coins) return;
        const double after = StrengthAfter(step);
        if (now <= 0.0 || after <= now) return;
        // Relative gain per coin: a step worth 10 % for 100 coins beats one worth 15 % for 300.
        const double gain = std::log(after / now) / std::max(1, choice.price);
        if (gain > bestGain) {
            bestGain = gain;
            best = choice;
        }
    };
    for (const WeaponData* weapon : WeaponsController::Weapons()) {
        // The character in a weapon choice is only a filler; SpendAndEquip reads the field that
        // belongs to the kind.
        consider({Kind::Weapon, weapon->type, CharacterType::Character_01, UpgradePurchase::NextWeaponPrice(weapon->type)},
                 {weapon->type, nullptr});
    }
    if (const CharactersDatabase* roster = CharactersController::GetDatabase()) {
        for (const Character& character : roster->Characters()) {
            consider({Kind::Character, WeaponType::Dummy, character.Type(), UpgradePurchase::NextCharacterPrice(character.Type())},
                     {WeaponType::Dummy, &character});
        }
    }
    return best;
}

// Returns Dummy when no change is called for.
WeaponType AutopilotShopper::StrongerWeapon() {
    WeaponType best = WeaponType::Dummy;
    const double factor = BestHand({}, &best);
    const WeaponData* current = WeaponsController::GetCurrentWeapon();
    if (best == WeaponType::Dummy || current == nullptr || current->type == best) return WeaponType::Dummy;
    const Upgrades::BaseWeaponUpgrade* track = WeaponsController::GetWeaponUpgrade(current->type);
    // Only a real gain changes hands: equal guns keep the one in hand.
    if (track != nullptr && track->UpgradeLevel() >= 1 && HandFactor(current->type, track->UpgradeLevel()) >= factor) {
        return WeaponType::Dummy;
    }
    return best;
}

bool AutopilotShopper::StrongerCharacter(CharacterType& out) {
    const Character* best = nullptr;
    const double mult = BestMultiplier({}, &best);
    const Character* current = CharactersController::SelectedCharacter();
    if (best == nullptr || best == current) return false;
    // BestMultiplier reports the first of equal characters, so without this test a tie could
    // replace the selected one. A locked selection does not get that protection.
    if (current != nullptr && current->IsUnlocked() && current->GetCurrentUpgrade().stats.bulletDamageMultiplier >= mult) {
        return false;
    }
    out = best->Type();
    return true;
}

int AutopilotShopper::SpendAndEquip() {
    int bought = 0;
    // Chooses anew after each purchase, because it changes the coins, the levels and with them the
    // gain of the other steps.
    for (Choice choice = BestPurchase(); choice.kind != Kind::None; choice = BestPurchase()) {
        const bool done = choice.kind == Kind::Weapon ? UpgradePurchase::BuyNextWeaponUpgrade(choice.weapon)
                                                      : UpgradePurchase::BuyNextCharacterUpgrade(choice.character);
        // A refused purchase would be chosen again on the next pass, so the loop has to end here.
        if (!done) break;
        ++bought;
    }
    if (const WeaponType weapon = StrongerWeapon(); weapon != WeaponType::Dummy) WeaponsController::SelectWeapon(weapon);
    if (CharacterType character{}; StrongerCharacter(character)) CharactersController::SelectCharacter(character);
    return bought;
}

}  // namespace Kelvarin::Strandfire
