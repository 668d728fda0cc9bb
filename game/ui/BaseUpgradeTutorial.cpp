/*
 * Drives one upgrade tour as a small state machine: stepNumber says what is being pointed at, and
 * the event subscriptions decide what can move it on. StartTutorial waits for the main menu,
 * OnMainMenuPageOpened guides to the tab, OnTabOpened waits for the page, and OnUpgradePageOpened
 * guides to the panel until OnUpgraded records the finish. Both waits for a page share
 * pageOpenedSubscription, so there is one such wait at a time. Initialise must have run before the
 * finish, since FinishTutorial marks nothing without a save record.
 */
#include "game/ui/BaseUpgradeTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "game/level/ActiveRoom.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/TutorialBaseSave.h"
#include "game/ui/MainMenuTab.h"
#include "game/ui/TutorialCanvasController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGamepadButton.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIUpgradeAbstractPanel.h"
#include "game/ui/UIUpgradesAbstractPage.h"

#include <string>

namespace Kelvarin {

BaseUpgradeTutorial::BaseUpgradeTutorial(TutorialID id, UIMainMenu& menu, TutorialCanvasController& tutorialCanvas)
    : mainMenuUI(menu), tutorialId(id), canvas(tutorialCanvas) {}

BaseUpgradeTutorial::~BaseUpgradeTutorial() = default;

bool BaseUpgradeTutorial::IsFinished() const { return saveData != nullptr && saveData->isFinished; }
int BaseUpgradeTutorial::Progress() const { return saveData != nullptr ? saveData->progress : 0; }

Engine::Runtime& BaseUpgradeTutorial::Runtime() const { return mainMenuUI.GetRuntime(); }

bool BaseUpgradeTutorial::IsGamepad() const {
    return Engine::InputSystem::Get(Runtime()).CurrentInputType() == Engine::InputType::Gamepad;
}

UIGamepadButton* BaseUpgradeTutorial::GamepadButtonOf(Engine::Button* button) {
    return button != nullptr ? button->GetGameObject().GetComponent<UIGamepadButton>() : nullptr;
}

void BaseUpgradeTutorial::Initialise() {
    if (isInitialised) return;
    isInitialised = true;
    const std::string name = TutorialBaseSave::UniqueName(tutorialId);
    saveData = SaveController::GetSaveObject<TutorialBaseSave>(name);
    if (saveData == nullptr) {
        Engine::Log::ErrorF("[Tutorial]: No save record {}: the tour's progress is not kept", name);
        standInSave = std::make_unique<TutorialBaseSave>();
        saveData = standInSave.get();
    }
    InitialiseTour();
}

void BaseUpgradeTutorial::StartTutorial() {
    if (isActive) return;
    isActive = true;
    if (UIController* pages = UIController::TryInstance()) {
        pageOpenedSubscription = pages->OnPageOpenedEvent.Subscribe(
            [this](UIPage&, std::type_index type) { OnMainMenuPageOpened(type); });
    }
    inputSubscription = Engine::InputSystem::Get(Runtime()).onInputTypeChanged.Subscribe(
        [this](Engine::InputType type) { OnInputTypeChanged(type); });
}

void BaseUpgradeTutorial::FinishTutorial() {
    if (saveData == nullptr) return;
    saveData->isFinished = true;
    saveData->MarkChanged();
}

// The step alone is not enough: stepNumber stays at 1 between the tab click and the page, and at 2
// after the purchase. The overlay's state and the save record turn the answer to null there.
Engine::Button* BaseUpgradeTutorial::PointedButton() const {
    const TutorialCanvasController* overlay = canvas.Get();
    if (overlay == nullptr || !overlay->IsActive() || IsFinished()) return nullptr;
    if (stepNumber == STEP_TUTORIAL_ACTIVATED) return OwnTab().Button();
    if (stepNumber == STEP_PAGE_OPENED) {
        const UIUpgradeAbstractPanel* panel = TutorialPanel();
        return panel != nullptr ? panel->BuyButton() : nullptr;
    }
    return nullptr;
}

void BaseUpgradeTutorial::OnMainMenuPageOpened(std::type_index pageType) {
    if (pageType != std::type_index(typeid(UIMainMenu))) return;
    // This and the next two checks return with the subscription still in place, so the tour asks
    // again at the next menu show. With RequiredLevelIndex() at 3, a campaign at index 2 stops
    // here and one at index 3 goes on.
    if (LevelSystem::ActiveRoom::CurrentLevelIndex() < RequiredLevelIndex()) return;
    bool affordable = false;
    if (!HasNextUpgrade(affordable)) return;
    if (!affordable) {
        // Asked again at every menu show.
        OnUpgradeUnaffordable();
        return;
    }
    stepNumber = STEP_TUTORIAL_ACTIVATED;
    // The main menu may show again while the tour is leading; dropping the subscription keeps step
    // 1 from being set up twice.
    pageOpenedSubscription.Reset();
    MainMenuTab& tab = OwnTab();
    tab.Activate();
    if (Engine::Button* button = tab.Button()) tabClickSubscription = button->onClick.Subscribe([this] { OnTabOpened(); });
    GuideToTab(IsGamepad());
}

void BaseUpgradeTutorial::GuideToTab(bool gamepad) {
    TutorialCanvasController* overlay = canvas.Get();
    MainMenuTab& tab = OwnTab();
    Engine::RectTransform* rect = tab.RectTransform();
    if (overlay == nullptr || rect == nullptr) return;
    overlay->ActivateTutorialCanvas(*rect, /*createDummy=*/false, /*fadeImage=*/true);
    if (gamepad) {
        Pulse(GamepadButtonOf(tab.Button()));
        FocusOthers(false, /*withCloseButton=*/false);
    } else {
        overlay->ActivatePointer(rect->GetTransform().Position() + TabPointerOffset(), TutorialCanvasController::POINTER_TOPDOWN);
    }
}

// Takes down the guidance of step 1 and waits for the page. stepNumber stays at 1 until
// OnUpgradePageOpened, which also switches the raycaster back on; a new early return in that
// method would leave the page ignoring clicks.
void BaseUpgradeTutorial::OnTabOpened() {
    if (StopsPulseOnTabClick()) StopPulse();
    if (TutorialCanvasController* overlay = canvas.Get()) overlay->ResetTutorialCanvas();
    tabClickSubscription.Reset();
    // Nothing on the page may be pressed before the tour has set it up.
    UIUpgradesPageCore* page = UpgradePage();
    if (Engine::GraphicRaycaster* raycaster = page != nullptr ? page->GetGraphicRaycaster() : nullptr) raycaster->SetEnabled(false);
    if (UIController* pages = UIController::TryInstance()) {
        pageOpenedSubscription = pages->OnPageOpenedEvent.Subscribe([this](UIPage&, std::type_index) { OnUpgradePageOpened(); });
    }
}

void BaseUpgradeTutorial::OnUpgradePageOpened() {
    // Reset before anything else, because the branch below may store a new subscription in the
    // same member.
    pageOpenedSubscription.Reset();
    bool affordable = false;
    if (!HasNextUpgrade(affordable) || !affordable) {
        // The coins went elsewhere between the menu and the page: nothing to point at, so the
        // tour waits on the main menu again (the page's close button stays in reach).
        StopPulse();
        FocusOthers(true, /*withCloseButton=*/true);
        // Zero takes the tour out of both guiding steps, so OnInputTypeChanged and PointedButton
        // have nothing to act on while it waits.
        stepNumber = 0;
        if (UIController* pages = UIController::TryInstance()) {
            pageOpenedSubscription = pages->OnPageOpenedEvent.Subscribe(
                [this](UIPage&, std::type_index type) { OnMainMenuPageOpened(type); });
        }
    } else if (UIUpgradeAbstractPanel* panel = TutorialPanel()) {
        stepNumber = STEP_PAGE_OPENED;
        GuideToPanel(*panel, IsGamepad());
        upgradeSubscription = SubscribeUpgrade([this] { OnUpgraded(); });
        // Checked last, because OnUpgraded takes back both the guidance and the subscription.
        // Called before them, it would leave a finished tour still pointing at the panel.
        if (IsAlreadyUpgraded()) OnUpgraded();
    }
    UIUpgradesPageCore* page = UpgradePage();
    if (Engine::GraphicRaycaster* raycaster = page != nullptr ? page->GetGraphicRaycaster() : nullptr) raycaster->SetEnabled(true);
}

void BaseUpgradeTutorial::GuideToPanel(UIUpgradeAbstractPanel& panel, bool gamepad) {
    TutorialCanvasController* overlay = canvas.Get();
    Engine::RectTransform* rect = panel.PanelRectTransform();
    if (overlay == nullptr || rect == nullptr) return;
    overlay->ActivateTutorialCanvas(*rect, /*createDummy=*/true, /*fadeImage=*/true);
    if (gamepad) {
        // The close button goes out of reach as well, until OnUpgraded or a change of input calls
        // FocusOthers(true).
        FocusOthers(false, /*withCloseButton=*/true);
        Pulse(PanelStepPulse(panel));
    } else if (Engine::Button* buy = panel.BuyButton()) {
        overlay->ActivatePointer(buy->GetTransform().Position(), TutorialCanvasController::POINTER_TOPDOWN);
    }
}

void BaseUpgradeTutorial::OnUpgraded() {
    // SubscribeUpgrade reports every upgrade of its kind; dropping it here lets the first one
    // alone finish the tour.
    upgradeSubscription.Reset();
    if (TutorialCanvasController* overlay = canvas.Get()) overlay->ResetTutorialCanvas();
    if (IsGamepad()) {
        // Only gamepad guidance takes buttons out of focus, and OnInputTypeChanged gives them back
        // when the device changes, so other inputs have nothing to undo here.
        FocusOthers(true, /*withCloseButton=*/true);
        StopPulse();
    }
    FinishTutorial();
}

// Takes down the old device's guidance and sets the current step up again for the new one. Going
// from gamepad to touch in step 2, the pulse stops, the buttons regain focus and GuideToPanel puts
// the pointer on the buy button.
void BaseUpgradeTutorial::OnInputTypeChanged(Engine::InputType inputType) {
    // A finished tour (or one still waiting on the menu) has nothing on screen to re-target.
    if (IsFinished() || (stepNumber != STEP_TUTORIAL_ACTIVATED && stepNumber != STEP_PAGE_OPENED)) return;
    const bool gamepad = inputType == Engine::InputType::Gamepad;
    StopPulse();
    if (TutorialCanvasController* overlay = canvas.Get()) overlay->ResetTutorialCanvas();
    // Back in reach first: the new guidance takes out what it needs to.
    FocusOthers(true, /*withCloseButton=*/true);
    if (stepNumber == STEP_PAGE_OPENED) {
        if (UIUpgradeAbstractPanel* panel = TutorialPanel()) GuideToPanel(*panel, gamepad);
    } else {
        GuideToTab(gamepad);
    }
}

// Remembers the target, even a null one, so that StopPulse acts on the latest button alone.
void BaseUpgradeTutorial::Pulse(UIGamepadButton* button) {
    activatedGamepadButton = button;
    if (button != nullptr) button->StartHighlight();
}

void BaseUpgradeTutorial::StopPulse() {
    if (UIGamepadButton* button = activatedGamepadButton.Get()) button->StopHighLight();
}

// Buttons without a UIGamepadButton are passed over. The tour's own tab is not in the list, as it
// is the one the player has to press in step 1.
void BaseUpgradeTutorial::FocusOthers(bool focus, bool withCloseButton) {
    const auto set = [focus](UIGamepadButton* button) {
        if (button != nullptr) button->SetFocus(focus);
    };
    if (withCloseButton) {
        UIUpgradesPageCore* page = UpgradePage();
        set(page != nullptr ? GamepadButtonOf(page->CloseButton()) : nullptr);
    }
    set(GamepadButtonOf(OtherTab().Button()));
    // Looked up each time: the menu tags its buttons for the gamepad after it has made the tours.
    set(GamepadButtonOf(mainMenuUI.GetSettingsButton()));
    set(GamepadButtonOf(mainMenuUI.TapToPlayButton()));
}

}  // namespace Kelvarin
