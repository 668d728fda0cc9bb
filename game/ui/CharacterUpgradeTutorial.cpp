/*
 * Supplies the character side of the shared upgrade tour; the order of the steps is driven by
 * BaseUpgradeTutorial through these overrides. InitialiseTour looks up the first character and the
 * characters page, and the other hooks answer from those two or from the main menu's tabs. When
 * either lookup gave nothing, the hooks that depend on it return null or false.
 */
#include "game/ui/CharacterUpgradeTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/character/CharactersController.h"
#include "game/persistence/CurrenciesController.h"
#include "game/ui/CharacterPanelUI.h"
#include "game/ui/UICharactersPanel.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGamepadButton.h"
#include "game/ui/UIMainMenu.h"

namespace Kelvarin {

CharacterUpgradeTutorial::CharacterUpgradeTutorial(UIMainMenu& menu, TutorialCanvasController& tutorialCanvas)
    : BaseUpgradeTutorial(TutorialID::CharacterUpgrade, menu, tutorialCanvas) {}

void CharacterUpgradeTutorial::InitialiseTour() {
    firstCharacter = Strandfire::CharactersController::GetCharacter(FIRST_CHARACTER_TYPE);
    if (UIController* pages = UIController::TryInstance()) characterPanelUI = pages->GetPage<UICharactersPanel>();
}

// Writes affordable only when it returns true, so a caller must not read it after false, which
// means there is no character or no further upgrade.
bool CharacterUpgradeTutorial::HasNextUpgrade(bool& affordable) const {
    const Strandfire::CharacterUpgrade* next = firstCharacter != nullptr ? firstCharacter->GetNextUpgrade() : nullptr;
    if (next == nullptr) return false;
    affordable = CurrenciesController::HasAmount(next->currencyType, next->price);
    return true;
}

void CharacterUpgradeTutorial::OnUpgradeUnaffordable() { mainMenuUI.GetCharacterTab().Disable(); }

MainMenuTab& CharacterUpgradeTutorial::OwnTab() const { return mainMenuUI.GetCharacterTab(); }
MainMenuTab& CharacterUpgradeTutorial::OtherTab() const { return mainMenuUI.GetWeaponTab(); }
UIUpgradesPageCore* CharacterUpgradeTutorial::UpgradePage() const { return characterPanelUI.Get(); }

UIUpgradeAbstractPanel* CharacterUpgradeTutorial::TutorialPanel() const {
    const UICharactersPanel* page = characterPanelUI.Get();
    return page != nullptr ? page->GetPanel(FIRST_CHARACTER_TYPE) : nullptr;
}

// Looks for the gamepad button on the buy button's own object, where CharacterPanelUI::Initialise
// adds it, not the one on the panel's root.
UIGamepadButton* CharacterUpgradeTutorial::PanelStepPulse(UIUpgradeAbstractPanel& panel) const {
    Engine::Button* buy = panel.BuyButton();
    return buy != nullptr ? buy->GetGameObject().GetComponent<UIGamepadButton>() : nullptr;
}

// Drops the event's arguments, so the character's type is not checked. The callback stays
// connected through the returned subscription, which the caller has to keep.
Engine::Subscription CharacterUpgradeTutorial::SubscribeUpgrade(std::function<void()> bought) {
    return Strandfire::CharactersController::OnCharacterUpgradedEvent.Subscribe(
        [bought = std::move(bought)](Strandfire::CharacterType, Strandfire::Character&) { bought(); });
}

}  // namespace Kelvarin
