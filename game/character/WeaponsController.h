#pragma once
// WeaponsController: the weapon roster in play, class-wide. Card counts, the selected weapon, the
// unlock by cards, the key stages for the difficulty rules and the total damage of the gun (the
// current damages of all unlocked weapons added up).
//
// Initialise after UpgradesController (the tracks must be registered). The character in play is
// reached only through Links: SetGun is called only when Links().SetGun is set, which the game
// wires once the character is spawned; at spawn the level's SetUpCharacter hook gives it
// GetCurrentWeapon() itself. Main thread only.
#include "game/core/Link.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/character/WeaponDatabase.h"
#include "game/character/WeaponUpgrade.h"
#include "game/core/DuoInt.h"
#include "game/core/IGameSubsystemController.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Kelvarin::Strandfire {

// Calls into modules above this one, filled by the start-up wiring.
struct WeaponsLinks {
    // The character in play takes this gun; `refresh` recalculates damage and graphics.
    Link<void(const WeaponData& weapon, bool refresh)> SetGun{"WeaponsController", "SetGun"};
    Link<void()> PlayGrunt{"WeaponsController", "PlayGrunt"};
    Link<void()> PlayUpgradeSound{"WeaponsController", "PlayUpgradeSound"};
    // The dropped-card template becomes the drop item of the weapon-card kind.
    Link<void(const std::string& cardTemplate)> RegisterCardDrop{"WeaponsController", "RegisterCardDrop"};
    // The weapon page is handed the controller.
    Link<void()> InitialiseWeaponPage{"WeaponsController", "InitialiseWeaponPage"};
};

class WeaponsController final : public Engine::Component, public IGameSubsystemController {
public:

    [[nodiscard]] ControllerSlot Slot() const override { return ControllerSlot::Weapons; }
    void Initialise() override;

    // The roster (not owned; ordered here). Without one, the database loaded at start-up.
    void SetDatabase(WeaponDatabase* weaponDatabase) { database = weaponDatabase; }
    // Object template of a dropped weapon card.
    void SetCardTemplate(std::string templateName) { cardTemplate = std::move(templateName); }

    [[nodiscard]] static WeaponsLinks& Links() { return links; }
    [[nodiscard]] static WeaponsController* Instance() { return instance; }

    // The gun's damage: for every registered track at stage L >= 1, the damage of the (L-1)-th key
    // stage of that track; a track without that many key stages is skipped (logged). Raises
    // changeDamageCallback.
    static DuoInt GetTotalDamage();
    // The selected weapon; null for an empty roster.
    [[nodiscard]] static WeaponData* GetCurrentWeapon();
    [[nodiscard]] static Upgrades::BaseWeaponUpgrade* GetCurrentWeaponUpgrade();
    [[nodiscard]] static Upgrades::BaseWeaponUpgrade* GetWeaponUpgrade(WeaponType type);
    [[nodiscard]] static WeaponData* GetWeaponData(WeaponType type);
    [[nodiscard]] static const RarityData* GetRarityData(Rarity rarity);
    [[nodiscard]] static bool IsWeaponUnlocked(WeaponType type);
    [[nodiscard]] static int SelectedWeaponIndex() { return save != nullptr ? save->selectedWeaponIndex : 0; }
    [[nodiscard]] static const std::vector<WeaponData*>& Weapons() { return weapons; }
    [[nodiscard]] static int WeaponIndex(WeaponType type);

    static void AddCard(WeaponType type, int amount);
    static void AddCards(const std::vector<WeaponType>& cards);
    // Unlocks (to stage 1) every locked weapon whose cards reach the stage-1 price. Cards stay.
    static void CheckWeaponUpdateState();

    static void SelectWeapon(WeaponType type);
    static void OnWeaponSelected(int index);
    // After a stage was bought with coins.
    static void WeaponUpgraded(WeaponData& weapon);

    [[nodiscard]] static int GetCeilingKeyPower(int currentKeyUpgrade);
    [[nodiscard]] static int BasePower() { return basePower; }
    [[nodiscard]] static const std::vector<const Upgrades::BaseWeaponUpgradeStage*>& KeyUpgradeStages() {
        return keyUpgradeStages;
    }
    // The Minigun track is above stage 1.
    [[nodiscard]] static bool IsTutorialWeaponUpgraded();

    static inline Engine::Event<DuoInt> changeDamageCallback;
    static inline Engine::Event<> OnNewWeaponSelected;
    static inline Engine::Event<> OnWeaponUpgraded;
    static inline Engine::Event<> OnWeaponCardsAmountChanged;
    static inline Engine::Event<WeaponData&> OnWeaponUnlocked;

    // Forgets the class-wide roster state (Initialise starts with it); links and event handlers stay.
    static void Reset();
    // Also drops the links and every event handler (a new game scene, tests).
    static void ResetAll();

private:
    WeaponDatabase* database = nullptr;
    std::string cardTemplate = "WeaponCard";

    static inline WeaponsController* instance = nullptr;
    static inline WeaponDatabase* activeDatabase = nullptr;
    static inline GlobalWeaponsSave ownSave;
    static inline GlobalWeaponsSave* save = nullptr;
    static inline std::vector<WeaponData*> weapons;
    static inline std::unordered_map<WeaponType, int> weaponsLink;
    static inline std::vector<const Upgrades::BaseWeaponUpgradeStage*> keyUpgradeStages;
    static inline std::unordered_map<Upgrades::UpgradeType, std::vector<const Upgrades::BaseWeaponUpgradeStage*>>
        upgradeTypeMapBaseWeaponUpgradeStages;
    static inline int basePower = 0;
    static inline WeaponsLinks links;
};

}  // namespace Kelvarin::Strandfire
