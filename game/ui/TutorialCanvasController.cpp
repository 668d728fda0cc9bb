/*
 * Builds the overlay from its JSON description and runs one lift at a time on it. Create makes the
 * objects and leaves fade and hand hidden; Initialise then publishes the instance and disables the
 * canvas. ActivateTutorialCanvas records the element in a TransformCase, moves it under this
 * object and enables the canvas, and ActivatePointer can then place the hand. ResetTutorialCanvas
 * undoes the lift, and the isActive flag turns a second lift, or a reset without a lift, into a
 * no-op.
 */
#include "game/ui/TutorialCanvasController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UiTweens.h"
#include "game/ui/PageLayout.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace Kelvarin {
namespace {

constexpr std::string_view LogPrefix = "[Tutorial Canvas]";

}  // namespace

// A file that yields no description returns null here without reaching Create.
TutorialCanvasController* TutorialCanvasController::Load(const std::string& filePath, Engine::Transform* parent) {
    const auto description = PageLayout::LoadDescription(filePath, LogPrefix);
    return description ? Create(*description, parent) : nullptr;
}

// Without a root the result is null. Parts missing below the root are only collected and logged at
// the end; the controller is still returned, and later methods skip the references that are empty.
TutorialCanvasController* TutorialCanvasController::Create(const nlohmann::json& description, Engine::Transform* parent) {
    Engine::GameObject* root = PageLayout::BuildLayout(description, "layout", parent, LogPrefix);
    if (root == nullptr) return nullptr;
    auto& controller = root->AddComponent<TutorialCanvasController>();
    std::vector<std::string> missing;
    controller.tutorialCanvas = root->GetComponent<Engine::Canvas>();
    if (controller.tutorialCanvas.Get() == nullptr) missing.emplace_back("canvas of the layout's root");
    // The lifted element must take its clicks on the overlay.
    if (root->GetComponent<Engine::GraphicRaycaster>() == nullptr) root->AddComponent<Engine::GraphicRaycaster>();
    controller.fadeCanvasGroup = PageLayout::FindComponent<Engine::CanvasGroup>(*root, description.value("fade", ""), missing);
    controller.pointerObject = PageLayout::FindObject(*root, description.value("pointer", ""), missing);
    if (Engine::GameObject* hand = controller.pointerObject.Get()) {
        Engine::Animator& animator = hand->AddComponent<Engine::Animator>();
        animator.SetControllerName(description.value("pointerAnimator", ""));
        controller.pointerAnimator = Engine::Ref<Engine::Animator>(animator);
        hand->SetActive(false);
    }
    // The same resting state that ResetTutorialCanvas leaves behind: transparent and inactive
    // until a lift asks for the fade.
    if (Engine::CanvasGroup* fade = controller.fadeCanvasGroup.Get()) {
        fade->alpha = 0.0f;
        fade->GetGameObject().SetActive(false);
    }
    for (const std::string& part : missing) Engine::Log::ErrorF("{}: The layout has no usable object at \"{}\"", LogPrefix, part);
    return &controller;
}

void TutorialCanvasController::Initialise() {
    // The latest controller to be initialised takes over as the instance.
    instance = Engine::Ref<TutorialCanvasController>(this);
    if (Engine::Canvas* canvas = tutorialCanvas.Get()) canvas->SetEnabled(false);
}

void TutorialCanvasController::ActivateTutorialCanvas(Engine::RectTransform& element, bool createDummy, bool fadeImage) {
    if (isActive) return;
    isActive = true;
    // Recorded before anything moves: the dummy takes its index from here, and after SetParent
    // below the old parent could no longer be read from the element.
    activeTransformCase.emplace(element);
    Engine::Transform* parent = element.GetTransform().Parent();
    // An element without a parent has no layout around it to hold in place, so it gets no dummy
    // even when one is asked for.
    if (createDummy && parent != nullptr) {
        Engine::GameObject& dummy = Engine::GameObject::Create(DummyName, parent);
        Engine::RectTransform& rect = Engine::RectTransform::Ensure(dummy);
        rect.SetAnchors(element.AnchorMin(), element.AnchorMax());
        rect.SetPivot(element.Pivot());
        rect.SetAnchoredPosition(element.AnchoredPosition());
        rect.SetSizeDelta(element.SizeDelta());
        dummy.GetTransform().SetLocalScale(element.GetTransform().LocalScale());
        dummy.GetTransform().SetLocalRotation(element.GetTransform().LocalRotation());
        // With the element at index 2, the dummy goes to 2 as well; once the element has left, the
        // siblings behind it are back at the indices they had before.
        dummy.GetTransform().SetSiblingIndex(activeTransformCase->siblingIndex);
        dummy.SetActive(true);
        activeTransformCase->dummyObject = Engine::Ref<Engine::GameObject>(dummy);
    }
    // The element keeps its place on screen: its position is written again after the move, as the
    // rect values of an element placed by a layout group do not carry over on their own.
    const Engine::Vector3 onScreen = element.GetTransform().Position();
    element.SetParent(&GetTransform(), /*keepScreenRect=*/true);
    element.GetTransform().SetPosition(onScreen);
    if (Engine::Canvas* canvas = tutorialCanvas.Get()) canvas->SetEnabled(true);
    // Drawn over the fade, under the hand.
    if (Engine::GameObject* hand = pointerObject.Get()) hand->GetTransform().SetAsLastSibling();
    // Without `fadeImage` the fade object stays inactive, and the element is lifted with nothing
    // darkened behind it.
    if (Engine::CanvasGroup* fade = fadeCanvasGroup.Get(); fade != nullptr && fadeImage) {
        fade->GetGameObject().SetActive(true);
        fade->alpha = 0.0f;
        fadeTweenCase = UiTweens::CanvasGroupAlpha(*fade, 1.0f, FadeSeconds);
    }
}

// Leaves the canvas as it is, so the lift that enables it comes first. A further call moves the
// hand and plays the new state.
void TutorialCanvasController::ActivatePointer(Engine::Vector3 position, int animationHash) {
    Engine::GameObject* hand = pointerObject.Get();
    if (hand == nullptr) return;
    hand->SetActive(true);
    hand->GetTransform().SetPosition(position);
    hand->GetTransform().SetAsLastSibling();
    if (Engine::Animator* animator = pointerAnimator.Get()) animator->Play(animationHash, 0, 0.0f);
}

void TutorialCanvasController::ResetTutorialCanvas() {
    if (!isActive) return;
    if (activeTransformCase) activeTransformCase->Restore();
    // Dropped once used, so ActiveCase() gives null again and the next lift records afresh.
    activeTransformCase.reset();
    // A fade still running would go on raising alpha after it is set to 0 below, so it has to end
    // first.
    if (fadeTweenCase.IsActive() && !fadeTweenCase.IsCompleted()) fadeTweenCase.Kill();
    fadeTweenCase.Reset();
    if (Engine::CanvasGroup* fade = fadeCanvasGroup.Get()) {
        fade->alpha = 0.0f;
        fade->GetGameObject().SetActive(false);
    }
    if (Engine::GameObject* hand = pointerObject.Get()) hand->SetActive(false);
    if (Engine::Canvas* canvas = tutorialCanvas.Get()) canvas->SetEnabled(false);
    isActive = false;
}

}  // namespace Kelvarin
