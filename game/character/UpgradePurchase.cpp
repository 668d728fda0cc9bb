/*
 * Sells the next stage of a weapon or character. The price functions double as the test of whether
 * there is anything to buy, and the buy functions call them first, then check the wallet, pay and
 * raise the level. The controllers are told last, when the new level is in place.
 */
#include "game/character/UpgradePurchase.h"

#include "game/analytics/GameTracker.h"
#include "game/character/CharactersController.h"
#include "game/character/WeaponsController.h"
#include "game/persistence/CurrenciesController.h"

namespace Kelvarin::Strandfire {

int UpgradePurchase::NextWeaponPrice(WeaponType type) {
    const Upgrades::BaseWeaponUpgrade* upgrade = WeaponsController::GetWeaponUpgrade(type);
    // -1 means nothing is for sale, which differs from 0, a valid price.
    if (upgrade == nullptr || !WeaponsController::IsWeaponUnlocked(type) || upgrade->IsMaxedOut()) return -1;
    const Upgrades::BaseWeaponUpgradeStage* next = upgrade->GetNextStage();
    return next != nullptr ? next->price : -1;
}

bool UpgradePurchase::BuyNextWeaponUpgrade(WeaponType type) {
    WeaponData* weapon = WeaponsController::GetWeaponData(type);
    Upgrades::BaseWeaponUpgrade* upgrade = WeaponsController::GetWeaponUpgrade(type);
    if (weapon == nullptr || upgrade == nullptr || NextWeaponPrice(type) < 0) return false;
    // Safe to dereference because a price of 0 or more proves the next stage exists. It must be
    // taken before UpgradeStage, after which GetNextStage would give the stage behind it.
    const Upgrades::BaseWeaponUpgradeStage& next = *upgrade->GetNextStage();
    if (!CurrenciesController::HasAmount(next.currencyType, next.price)) return false;
    GameTracker::TrackerEvent("weapon_upgrade_" + upgrade->Title());
    CurrenciesController::Substract(next.currencyType, next.price);
    upgrade->UpgradeStage();
    WeaponsController::WeaponUpgraded(*weapon);
    return true;
}

int UpgradePurchase::NextCharacterPrice(CharacterType type) {
    const Character* character = CharactersController::GetCharacter(type);
    if (character == nullptr || !CharactersController::IsCharacterUnlocked(type) || character->IsMaxUpgrade()) return -1;
    const CharacterUpgrade* next = character->GetNextUpgrade();
    return next != nullptr ? next->price : -1;
}

bool UpgradePurchase::BuyNextCharacterUpgrade(CharacterType type, bool animateInPlay) {
    Character* character = CharactersController::GetCharacter(type);
    if (character == nullptr || NextCharacterPrice(type) < 0) return false;
    // Comes before the wallet check, so the selection stays changed even when the purchase is
    // refused. The hand-over at the end works on the selected character, so it has to be this one.
    CharactersController::SelectCharacter(type);  // nothing when it already is
    const CharacterUpgrade& next = *character->GetNextUpgrade();
    if (!CurrenciesController::HasAmount(next.currencyType, next.price)) return false;
    CurrenciesController::Substract(next.currencyType, next.price);
    character->UpgradeCharacter();
    GameTracker::TrackerEvent("upgrade_character_" + character->Name());
    CharactersController::HandSelectedToCharacterInPlay(animateInPlay);
    return true;
}

}  // namespace Kelvarin::Strandfire
