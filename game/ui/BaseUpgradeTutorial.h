#pragma once
// The shared course of the two upgrade tours on the main menu (CharacterUpgradeTutorial,
// WeaponUpgradeTutorial). Started at a menu show, a tour waits on the main menu until the
// campaign is far enough and the wallet holds the price of the upgrade it points at; then it
// lifts its tab over the tutorial canvas's fade and points at it (step 1). Once the tab is
// clicked it waits for the page, lifts the item's panel (with a placeholder in the strip) and
// points at its buy button (step 2). The first upgrade bought finishes it for good (save record
// "TUTORIAL:<id>"). On a gamepad there is no hand: the target's gamepad button pulses and the
// other menu buttons leave the gamepad's reach until the step is over.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/input/InputEvents.h"
#include "engine/math/Math.h"
#include "game/core/ITutorial.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace Engine {
class Button;
class RectTransform;
class Runtime;
}  // namespace Engine

namespace Kelvarin {

class MainMenuTab;
class TutorialBaseSave;
class TutorialCanvasController;
class UIGamepadButton;
class UIMainMenu;
class UIPage;
class UIUpgradeAbstractPanel;
class UIUpgradesPageCore;

class BaseUpgradeTutorial : public ITutorial {
public:
    static constexpr int STEP_TUTORIAL_ACTIVATED = 1;
    static constexpr int STEP_PAGE_OPENED = 2;

    BaseUpgradeTutorial(TutorialID id, UIMainMenu& menu, TutorialCanvasController& canvas);
    ~BaseUpgradeTutorial() override;
    BaseUpgradeTutorial(const BaseUpgradeTutorial&) = delete;
    BaseUpgradeTutorial& operator=(const BaseUpgradeTutorial&) = delete;

    // --- ITutorial
    [[nodiscard]] TutorialID GetTutorialID() const override { return tutorialId; }
    [[nodiscard]] bool IsActive() const override { return isActive; }
    [[nodiscard]] bool IsFinished() const override;
    [[nodiscard]] bool IsInitialised() const override { return isInitialised; }
    [[nodiscard]] int Progress() const override;
    // Takes the save record and the tour's own references (once).
    void Initialise() override;
    // Listens to the pages opening and to the input type (once).
    void StartTutorial() override;
    void FinishTutorial() override;
    void Unload() override {}

    [[nodiscard]] int StepNumber() const { return stepNumber; }
    // Between lifting the tab and the purchase: the player is being led.
    [[nodiscard]] bool IsGuiding() const {
        return !IsFinished() && (stepNumber == STEP_TUTORIAL_ACTIVATED || stepNumber == STEP_PAGE_OPENED);
    }
    // The button the tour points at now (the tab in step 1, the buy button in step 2); null
    // before, between and after the steps.
    [[nodiscard]] Engine::Button* PointedButton() const;

protected:
    // --- what differs between the tours
    // The campaign's level index the tour needs at least.
    [[nodiscard]] virtual int RequiredLevelIndex() const = 0;
    // The next upgrade exists; `affordable` says whether the wallet holds its price.
    [[nodiscard]] virtual bool HasNextUpgrade(bool& affordable) const = 0;
    // Called on each menu show while the upgrade is out of reach (the character tour greys its tab).
    virtual void OnUpgradeUnaffordable() {}
    [[nodiscard]] virtual MainMenuTab& OwnTab() const = 0;
    [[nodiscard]] virtual MainMenuTab& OtherTab() const = 0;
    [[nodiscard]] virtual UIUpgradesPageCore* UpgradePage() const = 0;
    [[nodiscard]] virtual UIUpgradeAbstractPanel* TutorialPanel() const = 0;
    // The hand's offset above the tab.
    [[nodiscard]] virtual Engine::Vector3 TabPointerOffset() const { return Engine::Vector3(0.0f); }
    // Whether a click on the tab stops its pulse (the weapon tour lets it pulse on).
    [[nodiscard]] virtual bool StopsPulseOnTabClick() const { return true; }
    // The gamepad button that pulses in step 2.
    [[nodiscard]] virtual UIGamepadButton* PanelStepPulse(UIUpgradeAbstractPanel& panel) const = 0;
    // Calls `bought` on every upgrade of the tour's kind.
    [[nodiscard]] virtual Engine::Subscription SubscribeUpgrade(std::function<void()> bought) = 0;
    // The upgrade was bought before the page opened (the tour ends at once).
    [[nodiscard]] virtual bool IsAlreadyUpgraded() const { return false; }
    // Once, from Initialise: the tour's own references.
    virtual void InitialiseTour() {}

    UIMainMenu& mainMenuUI;

private:
    void OnMainMenuPageOpened(std::type_index pageType);
    void OnTabOpened();
    void OnUpgradePageOpened();
    void OnUpgraded();
    void OnInputTypeChanged(Engine::InputType inputType);
    // Lifts and points at the tab (step 1) / the panel (step 2) for the current input.
    void GuideToTab(bool gamepad);
    void GuideToPanel(UIUpgradeAbstractPanel& panel, bool gamepad);
    void Pulse(UIGamepadButton* button);
    void StopPulse();
    // The other menu buttons in or out of the gamepad's reach (and the page's close button).
    void FocusOthers(bool focus, bool withCloseButton);
    [[nodiscard]] bool IsGamepad() const;
    [[nodiscard]] Engine::Runtime& Runtime() const;
    [[nodiscard]] static UIGamepadButton* GamepadButtonOf(Engine::Button* button);

    TutorialID tutorialId;
    Engine::Ref<TutorialCanvasController> canvas;
    TutorialBaseSave* saveData = nullptr;  // owned by the save system
    std::unique_ptr<TutorialBaseSave> standInSave;
    bool isActive = false;
    bool isInitialised = false;
    int stepNumber = 0;
    Engine::Ref<UIGamepadButton> activatedGamepadButton;
    Engine::Subscription pageOpenedSubscription;
    Engine::Subscription tabClickSubscription;
    Engine::Subscription upgradeSubscription;
    Engine::Subscription inputSubscription;
};

}  // namespace Kelvarin
