/*
 * Sets up the tutorial helpers once and then hands them out. Initialise builds the label pool, the
 * guide lines and the tutorial canvas from the designer fields; a missing one is logged and the
 * rest is still set up. Tutorials given to AdoptTutorial are owned in the order they arrive, and
 * OfferUpgradeTours walks them in that order.
 */
#include "game/ui/TutorialController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/ITutorial.h"
#include "game/level/NavigationArrowController.h"
#include "game/level/TutorialLabelBehaviour.h"
#include "game/ui/TutorialCanvasController.h"
#include "game/ui/UIController.h"

namespace Kelvarin {

// Defined here rather than in the header, which only forward-declares ITutorial: destroying the
// vector of unique_ptr needs the complete type.
TutorialController::TutorialController() = default;
TutorialController::~TutorialController() = default;

void TutorialController::Initialise() {
    tutorialController = Engine::Ref<TutorialController>(this);
    if (labelTemplate) {
        labelPool = std::make_unique<Engine::ObjectPool>(labelTemplateName, labelTemplate, 0, true, &GetTransform());
    } else {
        Engine::Log::Error("[Tutorial]: No label template: the tutorial labels cannot be shown");
    }

    // An arrow controller already on the object is reused, so the object does not get a second
    // one.
    auto* arrows = GetGameObject().GetComponent<LevelSystem::NavigationArrowController>();
    if (arrows == nullptr) arrows = &GetGameObject().AddComponent<LevelSystem::NavigationArrowController>();
    navigationArrowController = Engine::Ref<LevelSystem::NavigationArrowController>(*arrows);
    if (lineTemplate) {
        arrows->Initialise(lineTemplate);
    } else {
        Engine::Log::Error("[Tutorial]: No line template: the guide lines cannot be shown");
    }

    // A canvas controller set beforehand wins over the file. Building from the file needs the page
    // controller to exist already, since its transform becomes the parent.
    if (tutorialCanvasController.Get() == nullptr && !tutorialCanvasFile.empty()) {
        if (UIController* pages = UIController::TryInstance()) {
            tutorialCanvasController = Engine::Ref<TutorialCanvasController>(
                TutorialCanvasController::Load(tutorialCanvasFile, &pages->GetTransform()));
        }
    }
    if (TutorialCanvasController* canvas = tutorialCanvasController.Get()) {
        canvas->Initialise();
    } else {
        Engine::Log::Error("[Tutorial]: No tutorial canvas: the upgrade tours cannot lift anything");
    }
}

void TutorialController::ActivateTutorial(ITutorial& tutorial) {
    if (!tutorial.IsInitialised()) tutorial.Initialise();
}

ITutorial& TutorialController::AdoptTutorial(std::unique_ptr<ITutorial> tutorial) {
    ITutorial& kept = *tutorial;
    // The tutorial itself stays put when the vector grows, as only the unique_ptr moves, so the
    // returned reference remains good.
    tutorials.push_back(std::move(tutorial));
    ActivateTutorial(kept);
    return kept;
}

// Order of adoption is priority: with the first finished and two more open, the second starts and
// the third waits. A tutorial that was started but not finished gets StartTutorial again at the
// next offer.
void TutorialController::OfferUpgradeTours() {
    for (const std::unique_ptr<ITutorial>& tutorial : tutorials) {
        if (tutorial->IsFinished()) continue;
        tutorial->StartTutorial();
        return;
    }
}

LevelSystem::TutorialLabelBehaviour* TutorialController::CreateTutorialLabel(std::string_view text,
                                                                             Engine::Transform& target,
                                                                             Engine::Vector3 offset) {
    if (!labelPool) return nullptr;
    Engine::GameObject* object = labelPool->GetPooledObject();
    if (object == nullptr) return nullptr;
    auto* label = object->GetComponent<LevelSystem::TutorialLabelBehaviour>();
    if (label == nullptr) {
        Engine::Log::ErrorF("[Tutorial]: The label template {} has no TutorialLabelBehaviour", labelTemplateName);
        return nullptr;
    }
    object->GetTransform().SetPosition(target.Position());
    label->Activate(text, target, offset);
    return label;
}

LevelSystem::NavigationArrowController* TutorialController::NavigationArrows() const {
    return navigationArrowController.Get();
}

void TutorialController::OnDestroy() {
    tutorials.clear();
    // Another controller may have become the instance since, and its reference must survive this
    // one's destruction.
    if (tutorialController.Get() == this) tutorialController.Reset();
}

}  // namespace Kelvarin
