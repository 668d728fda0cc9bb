#pragma once
// Starts the tutorials and owns what they show: the pool of floating labels, the guide lines
// (NavigationArrowController) and the tutorial canvas, plus the upgrade tours the main menu asks
// for. A component on the game controller's object (slot Tutorials), initialised once in the
// start-up order; the class-wide instance reaches it from the start-up wiring.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/pool/ObjectPool.h"
#include "game/core/IGameSubsystemController.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Transform;
}

namespace Kelvarin {

namespace LevelSystem {
class NavigationArrowController;
class TutorialLabelBehaviour;
}  // namespace LevelSystem
class ITutorial;
class TutorialCanvasController;

class TutorialController final : public Engine::Behaviour, public IGameSubsystemController {
public:
    // --- designer fields (set before Initialise)
    // Builds one floating label (a TutorialLabelBehaviour on it).
    Engine::ObjectPool::Factory labelTemplate;
    std::string labelTemplateName = "TutorialLabel";
    // Builds one guide line (a LineRenderer on it).
    Engine::ObjectPool::Factory lineTemplate;
    // The overlay's description; built under the page controller at Initialise when no canvas
    // controller was set.
    std::string tutorialCanvasFile;
    Engine::Ref<TutorialCanvasController> tutorialCanvasController;
    bool activateWeaponTutorial = true;
    bool activateCharacterTutorial = true;

    TutorialController();
    ~TutorialController() override;
    TutorialController(const TutorialController&) = delete;
    TutorialController& operator=(const TutorialController&) = delete;

    [[nodiscard]] ControllerSlot Slot() const override { return ControllerSlot::Tutorials; }
    // Becomes the instance, makes the label pool and initialises the guide lines and the canvas.
    void Initialise() override;

    [[nodiscard]] bool ActivateWeaponTutorial() const { return activateWeaponTutorial; }
    [[nodiscard]] bool ActivateCharacterTutorial() const { return activateCharacterTutorial; }

    // Initialises `tutorial` when it is not yet.
    void ActivateTutorial(ITutorial& tutorial);
    // Keeps `tutorial` for the run and activates it; the borrowed pointer stays valid as long as
    // the controller.
    ITutorial& AdoptTutorial(std::unique_ptr<ITutorial> tutorial);
    [[nodiscard]] const std::vector<std::unique_ptr<ITutorial>>& Tutorials() const { return tutorials; }
    // Each main menu show: the first kept tutorial that is not finished is started (the
    // character tour before the weapon tour).
    void OfferUpgradeTours();

    // A label from the pool showing `text` over `target` at `offset`; null before Initialise.
    LevelSystem::TutorialLabelBehaviour* CreateTutorialLabel(std::string_view text, Engine::Transform& target,
                                                             Engine::Vector3 offset);
    [[nodiscard]] LevelSystem::NavigationArrowController* NavigationArrows() const;
    [[nodiscard]] TutorialCanvasController* Canvas() const { return tutorialCanvasController.Get(); }
    [[nodiscard]] const Engine::ObjectPool* LabelPool() const { return labelPool.get(); }

    // --- class-wide
    [[nodiscard]] static TutorialController* Instance() { return tutorialController.Get(); }
    static void Reset() { tutorialController.Reset(); }

protected:
    void OnDestroy() override;

private:
    std::unique_ptr<Engine::ObjectPool> labelPool;
    Engine::Ref<LevelSystem::NavigationArrowController> navigationArrowController;
    std::vector<std::unique_ptr<ITutorial>> tutorials;

    static inline Engine::Ref<TutorialController> tutorialController;
};

}  // namespace Kelvarin
