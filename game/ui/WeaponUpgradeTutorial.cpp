/*
 * Supplies the weapon-specific answers that the shared upgrade tour in BaseUpgradeTutorial asks
 * for: which tab, page and panel to use, whether an upgrade can be bought and which event reports
 * one. InitialiseTour looks up the weapon and the page, and the other methods return null or false
 * when those were not found.
 */
#include "game/ui/WeaponUpgradeTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/character/WeaponData.h"
#include "game/character/WeaponUpgrade.h"
#include "game/character/WeaponsController.h"
#include "game/persistence/CurrenciesController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGamepadButton.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIWeaponPage.h"
#include "game/ui/WeaponPanelUI.h"

namespace Kelvarin {

WeaponUpgradeTutorial::WeaponUpgradeTutorial(UIMainMenu& menu, TutorialCanvasController& tutorialCanvas)
    : BaseUpgradeTutorial(TutorialID::WeaponUpgrade, menu, tutorialCanvas) {}

void WeaponUpgradeTutorial::InitialiseTour() {
    weaponData = Strandfire::WeaponsController::GetWeaponData(FIRST_WEAPON_TYPE);
    if (UIController* pages = UIController::TryInstance()) weaponPageUI = pages->GetPage<UIWeaponPage>();
}

// The affordable flag is written only when a next stage exists, so callers may read it only after
// a true result.
bool WeaponUpgradeTutorial::HasNextUpgrade(bool& affordable) const {
    // The track is read each time: the weapons controller owns it and may replace it.
    const Upgrades::BaseWeaponUpgrade* track =
        weaponData != nullptr ? Strandfire::WeaponsController::GetWeaponUpgrade(FIRST_WEAPON_TYPE) : nullptr;
    const Upgrades::BaseWeaponUpgradeStage* next = track != nullptr ? track->GetNextStage() : nullptr;
    if (next == nullptr) return false;
    affordable = CurrenciesController::HasAmount(next->currencyType, next->price);
    return true;
}

MainMenuTab& WeaponUpgradeTutorial::OwnTab() const { return mainMenuUI.GetWeaponTab(); }
MainMenuTab& WeaponUpgradeTutorial::OtherTab() const { return mainMenuUI.GetCharacterTab(); }
UIUpgradesPageCore* WeaponUpgradeTutorial::UpgradePage() const { return weaponPageUI.Get(); }

// The panel is looked up by weapon type on each call, so the result is null if the page was not
// found.
UIUpgradeAbstractPanel* WeaponUpgradeTutorial::TutorialPanel() const {
    const UIWeaponPage* page = weaponPageUI.Get();
    return page != nullptr ? page->GetPanel(FIRST_WEAPON_TYPE) : nullptr;
}

// The panel argument goes unused because the pulse belongs to the tab's button; a tab without one
// gives null.
UIGamepadButton* WeaponUpgradeTutorial::PanelStepPulse(UIUpgradeAbstractPanel&) const {
    // The weapon tab goes on pulsing while the page is open.
    Engine::Button* tab = mainMenuUI.GetWeaponTab().Button();
    return tab != nullptr ? tab->GetGameObject().GetComponent<UIGamepadButton>() : nullptr;
}

// The callback receives no weapon, so it cannot tell which one was upgraded.
Engine::Subscription WeaponUpgradeTutorial::SubscribeUpgrade(std::function<void()> bought) {
    return Strandfire::WeaponsController::OnWeaponUpgraded.Subscribe(std::move(bought));
}

bool WeaponUpgradeTutorial::IsAlreadyUpgraded() const { return Strandfire::WeaponsController::IsTutorialWeaponUpgraded(); }

}  // namespace Kelvarin
