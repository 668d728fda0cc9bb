/*
 * Keeps the weapon roster, its card counts and the selection in class-wide state, which Initialise
 * rebuilds from the active database, the save records and the registered upgrade tracks. Cards and
 * selection are written through the save objects, and a weapon counts as unlocked once its track
 * is above stage 0. Power and total damage come from the key stages collected per track, so the
 * upgrade tracks must be registered before Initialise runs. Changes reach the character, sounds
 * and pages through links and events, and an unset link is skipped.
 */
#include "game/character/WeaponsController.h"

#include "engine/core/Log.h"
#include "game/character/ProgressionDatabases.h"
#include "game/character/UpgradesController.h"
#include "game/persistence/SaveController.h"

#include <algorithm>

namespace Kelvarin::Strandfire {

using Upgrades::BaseWeaponUpgrade;
using Upgrades::BaseWeaponUpgradeStage;
using Upgrades::UpgradesController;

void WeaponsController::Initialise() {
    Reset();
    instance = this;
    if (database == nullptr) database = ProgressionDatabases::Weapons();
    if (database == nullptr) {
        Engine::Log::Error("[Weapons]: No weapon database is loaded");
        save = &ownSave;
        return;
    }
    activeDatabase = database;
    // Must run before the loop below: it reorders the roster, and both the stored selection and
    // weaponsLink mean positions after that ordering.
    database->Init();
    const bool saves = SaveController::IsSaveLoaded();
    save = saves ? SaveController::GetSaveObject<GlobalWeaponsSave>(GlobalWeaponsSave::UniqueName) : nullptr;
    // Without a loaded save the selection lives in ownSave, so the code below can write to it but
    // nothing is persisted through SaveController.
    if (save == nullptr) save = &ownSave;
    if (links.RegisterCardDrop) links.RegisterCardDrop(cardTemplate);

    for (size_t i = 0; i < database->weapons.size(); ++i) {
        WeaponData& weapon = database->weapons[i];
        weapon.SetSave(saves ? SaveController::GetSaveObject<WeaponSave>(weapon.SaveName()) : nullptr);
        // Points into database->weapons, so adding or removing roster entries after this would
        // leave the pointer dangling.
        weapons.push_back(&weapon);
        // emplace keeps the first index when a type is listed twice, which matches GetWeapon and
        // the card methods: they also stop at the first match.
        weaponsLink.emplace(weapon.type, static_cast<int>(i));
        BaseWeaponUpgrade* track = UpgradesController::GetUpgrade<BaseWeaponUpgrade>(weapon.upgradeType);
        if (track == nullptr) continue;
        auto& trackKeys = upgradeTypeMapBaseWeaponUpgradeStages[weapon.upgradeType];
        if (!trackKeys.empty()) continue;  // a second weapon on the same track adds no key stages
        for (const BaseWeaponUpgradeStage& stage : track->Stages()) {
            if (stage.keyUpgradeNumber == -1) continue;
            keyUpgradeStages.push_back(&stage);
            trackKeys.push_back(&stage);
            if (stage.keyUpgradeNumber == 0) basePower = stage.power;
        }
    }
    // Ascending key number, which GetCeilingKeyPower relies on. The sort is stable so that stages
    // with equal numbers stay in roster order.
    std::stable_sort(keyUpgradeStages.begin(), keyUpgradeStages.end(),
                     [](const BaseWeaponUpgradeStage* a, const BaseWeaponUpgradeStage* b) {
                         return a->keyUpgradeNumber < b->keyUpgradeNumber;
                     });
    if (links.InitialiseWeaponPage) links.InitialiseWeaponPage();
    // Comes last because it needs the cards and tracks attached above; a save that already holds
    // enough cards for a locked weapon unlocks it here.
    CheckWeaponUpdateState();
}

DuoInt WeaponsController::GetTotalDamage() {
    DuoInt total;
    for (Upgrades::BaseUpgrade* track : UpgradesController::RegisteredUpgrades()) {
        const int level = track->UpgradeLevel();
        // Stage 0 is a locked weapon and adds nothing. The check also keeps level - 1 from turning
        // into a huge index in the cast below.
        if (level < 1) continue;
        const auto it = upgradeTypeMapBaseWeaponUpgradeStages.find(track->Type());
        const size_t keyCount = it != upgradeTypeMapBaseWeaponUpgradeStages.end() ? it->second.size() : 0;
        // A stored level past the key stages (changed data, a bad save) must not read past the list.
        if (static_cast<size_t>(level - 1) >= keyCount) {
            Engine::Log::ErrorF("[Weapons]: {0} is at stage {1} but has {2} key stages, its damage is skipped",
                                track->Title(), level, keyCount);
            continue;
        }
        // Stage 1 uses key stage 0. With Minigun at stage 2 and its second key stage at 40 to 50,
        // plus Shotgun at stage 1 with 10 to 20, the total is 50 to 70.
        const BaseWeaponUpgradeStage* stage = it->second[static_cast<size_t>(level - 1)];
        total.firstValue += stage->damage.firstValue;
        total.secondValue += stage->damage.secondValue;
    }
    changeDamageCallback.Raise(total);
    return total;
}

WeaponData* WeaponsController::GetCurrentWeapon() {
    return activeDatabase != nullptr ? activeDatabase->GetWeaponByIndex(SelectedWeaponIndex()) : nullptr;
}

BaseWeaponUpgrade* WeaponsController::GetCurrentWeaponUpgrade() {
    const WeaponData* weapon = GetCurrentWeapon();
    return weapon != nullptr ? UpgradesController::GetUpgrade<BaseWeaponUpgrade>(weapon->upgradeType) : nullptr;
}

// Goes from type to roster entry to that entry's upgradeType, since weapon and track types are
// separate enums. Null when either lookup fails.
BaseWeaponUpgrade* WeaponsController::GetWeaponUpgrade(WeaponType type) {
    const WeaponData* weapon = GetWeaponData(type);
    return weapon != nullptr ? UpgradesController::GetUpgrade<BaseWeaponUpgrade>(weapon->upgradeType) : nullptr;
}

WeaponData* WeaponsController::GetWeaponData(WeaponType type) {
    if (activeDatabase == nullptr) {
        Engine::Log::Error("Weapon data of type: " + std::string(Upgrades::UpgradeEnumName(type)) + " is not found");
        return nullptr;
    }
    return activeDatabase->GetWeapon(type);
}

const RarityData* WeaponsController::GetRarityData(Rarity rarity) {
    if (activeDatabase == nullptr) return nullptr;
    return activeDatabase->GetRarityData(rarity);
}

bool WeaponsController::IsWeaponUnlocked(WeaponType type) {
    const BaseWeaponUpgrade* track = GetWeaponUpgrade(type);
    return track != nullptr && track->UpgradeLevel() > 0;
}

int WeaponsController::WeaponIndex(WeaponType type) {
    const auto it = weaponsLink.find(type);
    return it != weaponsLink.end() ? it->second : -1;
}

// Raises the event even when no roster weapon has this type. The unlock itself is left to
// CheckWeaponUpdateState.
void WeaponsController::AddCard(WeaponType type, int amount) {
    for (WeaponData* weapon : weapons) {
        if (weapon->type != type) continue;
        weapon->SetCardsAmount(weapon->CardsAmount() + amount);
        break;
    }
    OnWeaponCardsAmountChanged.Raise();
}

// Each entry is one card, so Minigun, Minigun, Tesla adds two and one. Listeners are told once for
// the whole batch, and not at all for an empty one.
void WeaponsController::AddCards(const std::vector<WeaponType>& cards) {
    if (cards.empty()) return;
    for (const WeaponType type : cards) {
        for (WeaponData* weapon : weapons) {
            if (weapon->type != type) continue;
            weapon->SetCardsAmount(weapon->CardsAmount() + 1);
            break;
        }
    }
    OnWeaponCardsAmountChanged.Raise();
}

void WeaponsController::CheckWeaponUpdateState() {
    for (WeaponData* weapon : weapons) {
        BaseWeaponUpgrade* track = UpgradesController::GetUpgrade<BaseWeaponUpgrade>(weapon->upgradeType);
        if (track == nullptr || track->UpgradeLevel() != 0) continue;
        const BaseWeaponUpgradeStage* next = track->GetNextStage();
        // The stage price is read as a number of cards here: at price 5, four cards leave the
        // weapon locked and five unlock it.
        if (next == nullptr || weapon->CardsAmount() < next->price) continue;
        // The stage is raised before the event so that handlers already see the weapon as
        // unlocked.
        track->UpgradeStage();
        OnWeaponUnlocked.Raise(*weapon);
    }
}

void WeaponsController::SelectWeapon(WeaponType type) {
    const int index = WeaponIndex(type);
    // A type missing from the roster falls back to the first weapon.
    OnWeaponSelected(index >= 0 ? index : 0);
}

void WeaponsController::OnWeaponSelected(int index) {
    if (save == nullptr) save = &ownSave;
    // Stored first, because GetCurrentWeapon below reads the selection back from this record.
    save->selectedWeaponIndex = index;
    save->MarkChanged();
    if (const WeaponData* weapon = GetCurrentWeapon(); weapon != nullptr && links.SetGun) links.SetGun(*weapon, false);
    if (links.PlayGrunt) links.PlayGrunt();
    OnNewWeaponSelected.Raise();
}

void WeaponsController::WeaponUpgraded(WeaponData& /*weapon*/) {
    if (links.PlayUpgradeSound) links.PlayUpgradeSound();
    // The selected weapon again, refreshed: the total damage changed with any track.
    if (const WeaponData* current = GetCurrentWeapon(); current != nullptr && links.SetGun) links.SetGun(*current, true);
    OnWeaponUpgraded.Raise();
}

int WeaponsController::GetCeilingKeyPower(int currentKeyUpgrade) {
    if (keyUpgradeStages.empty()) {
        Engine::Log::Error("[Weapons]: No key stages are loaded");
        return 0;
    }
    // Walks down from the highest key number to the first one not above the request. With keys 0,
    // 1 and 3, a request for 2 gives the power of key 1; among equal keys the last in roster order
    // wins. A request below all keys gets the lowest stage's power.
    for (auto it = keyUpgradeStages.rbegin(); it != keyUpgradeStages.rend(); ++it) {
        if ((*it)->keyUpgradeNumber <= currentKeyUpgrade) return (*it)->power;
    }
    return keyUpgradeStages.front()->power;
}

bool WeaponsController::IsTutorialWeaponUpgraded() {
    const Upgrades::BaseUpgrade* track = UpgradesController::GetUpgradeByType(Upgrades::UpgradeType::Minigun);
    return track != nullptr && track->UpgradeLevel() > 1;
}

void WeaponsController::Reset() {
    instance = nullptr;
    activeDatabase = nullptr;
    // A fresh fallback record, so a selection made without a save does not carry over into the
    // next run.
    ownSave = GlobalWeaponsSave{};
    save = nullptr;
    weapons.clear();
    weaponsLink.clear();
    keyUpgradeStages.clear();
    upgradeTypeMapBaseWeaponUpgradeStages.clear();
    basePower = 0;
}

void WeaponsController::ResetAll() {
    Reset();
    links = WeaponsLinks{};
    changeDamageCallback.Clear();
    OnNewWeaponSelected.Clear();
    OnWeaponUpgraded.Clear();
    OnWeaponCardsAmountChanged.Clear();
    OnWeaponUnlocked.Clear();
}

}  // namespace Kelvarin::Strandfire
