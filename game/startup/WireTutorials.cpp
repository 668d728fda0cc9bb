/*
 * Sets up the tutorial controller and connects the first level, the main menu and the HUD to it.
 * WireTutorials resets the tutorial state, adds and configures the controller, then fills the link
 * tables. The links capture no controller or page: each looks up what it needs when called, so a
 * missing one leads to a null result or no action.
 */
#include "game/startup/WireTutorials.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "game/character/IEnemyTarget.h"
#include "game/level/ILevelEnemy.h"
#include "game/level/NavigationArrowController.h"
#include "game/level/TemplateRef.h"
#include "game/level/TutorialLevelSpecialBehaviour.h"
#include "game/startup/GameLoading.h"
#include "game/ui/CharacterUpgradeTutorial.h"
#include "game/ui/TutorialCanvasController.h"
#include "game/ui/TutorialController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/WeaponUpgradeTutorial.h"

namespace Kelvarin {
namespace {

constexpr const char* LabelTemplate = "TutorialLabel";
constexpr const char* LineTemplate = "TutorialGuideLine";
constexpr const char* CanvasFile = "UI/Pages/TutorialCanvas.json";

void WireFirstLevel() {
    using LevelSystem::TutorialLevelSpecialBehaviour;
    LevelSystem::TutorialLevelLinks& links = TutorialLevelSpecialBehaviour::Links();
    // Starts from an empty table, so a link left unset below is empty and does not keep a value
    // from an earlier wiring.
    links = {};
    links.ActivateTutorial = [](ITutorial& tutorial) {
        if (TutorialController* tutorials = TutorialController::Instance()) tutorials->ActivateTutorial(tutorial);
    };
    links.CreateTutorialLabel = [](std::string_view text, Engine::Transform& target,
                                   Engine::Vector3 offset) -> LevelSystem::TutorialLabelBehaviour* {
        TutorialController* tutorials = TutorialController::Instance();
        return tutorials != nullptr ? tutorials->CreateTutorialLabel(text, target, offset) : nullptr;
    };
    links.RegisterLineArrow = [](Engine::Transform& parent,
                                 Engine::Vector3 target) -> std::shared_ptr<LevelSystem::LineNavigationArrowCase> {
        TutorialController* tutorials = TutorialController::Instance();
        LevelSystem::NavigationArrowController* arrows = tutorials != nullptr ? tutorials->NavigationArrows() : nullptr;
        // The result is null when either the controller or its arrows are missing, so the caller
        // has to check it before use.
        return arrows != nullptr ? arrows->RegisterLineArrow(parent, target) : nullptr;
    };
    links.AfterLoadingScreen = [](std::function<void()> then) {
        // The continuation is handed to the tween manager and runs when the wait for loading to
        // end completes, so the level's code must not count on it having run when this call
        // returns.
        Engine::Runtime::Current().Tweens().WaitUntil([] { return !GameLoading::IsLoading(); }).OnComplete(std::move(then));
    };
    links.SetPauseButtonVisible = [](bool visible) {
        UIController* pages = UIController::TryInstance();
        UIGame* hud = pages != nullptr ? pages->GetPage<UIGame>() : nullptr;
        // The HUD page and its button are each allowed to be missing; the request is then dropped
        // and not repeated later.
        if (Engine::Button* pause = hud != nullptr ? hud->PauseButton() : nullptr) pause->GetGameObject().SetActive(visible);
    };
    links.SubscribeEnemyDied = [](std::function<void(LevelSystem::ILevelEnemy&)> onDied) {
        // The targets' own death report: every enemy kind and boss raises it, after the kill count.
        return Strandfire::IEnemyTarget::OnEnemyDiedEvent.Subscribe(
            [onDied = std::move(onDied)](Strandfire::IEnemyTarget& target) {
                // The cast gives null for a target that is not a level enemy, and its death is not
                // passed on. The subscription goes back to the caller, who decides how long the
                // reports last.
                if (auto* enemy = dynamic_cast<LevelSystem::ILevelEnemy*>(&target)) onDied(*enemy);
            });
    };
}

}  // namespace

void WireTutorials(Engine::GameObject& controllerObject, const Engine::ContentLibrary& content) {
    // Both resets precede the new controller, so they cannot undo anything set up with it.
    TutorialController::Reset();
    TutorialCanvasController::Reset();

    TutorialController& controller = controllerObject.AddComponent<TutorialController>();
    controller.labelTemplateName = LabelTemplate;
    controller.labelTemplate = LevelSystem::TemplateRef{LabelTemplate, {}}.MakeFactory();
    controller.lineTemplate = LevelSystem::TemplateRef{LineTemplate, {}}.MakeFactory();
    // Only the path is stored at this point; the menu link below asks the controller for the
    // canvas when it is called.
    controller.tutorialCanvasFile = content.PathOf(CanvasFile).string();

    WireFirstLevel();

    MainMenuLinks& menu = UIMainMenu::Links();
    menu.InitialiseUpgradeTutorials = [](UIMainMenu& mainMenu) {
        TutorialController* tutorials = TutorialController::Instance();
        TutorialCanvasController* canvas = tutorials != nullptr ? tutorials->Canvas() : nullptr;
        if (canvas == nullptr) return;  // reported when the controller was initialised
        // Each tour is decided separately, so both, one or neither may be made. Ownership passes
        // to the controller through the unique pointer.
        if (tutorials->ActivateCharacterTutorial()) {
            tutorials->AdoptTutorial(std::make_unique<CharacterUpgradeTutorial>(mainMenu, *canvas));
        }
        if (tutorials->ActivateWeaponTutorial()) {
            tutorials->AdoptTutorial(std::make_unique<WeaponUpgradeTutorial>(mainMenu, *canvas));
        }
    };
    menu.OfferUpgradeTutorials = [] {
        if (TutorialController* tutorials = TutorialController::Instance()) tutorials->OfferUpgradeTours();
    };

    // The HUD reaches the canvas through its own instance and not through the tutorial controller;
    // with no canvas there is nothing to reset.
    UIGame::Links().ResetTutorialCanvas = [] {
        if (TutorialCanvasController* canvas = TutorialCanvasController::Instance()) canvas->ResetTutorialCanvas();
    };
}

}  // namespace Kelvarin
