/*
 * Gives a page its nested canvas and raycaster and passes the end of its show and hide animations
 * on to the controller. Canvas and controller are held as Refs and looked up at each use.
 * Switching a canvas that is unbound or gone does nothing, while a report without a controller is
 * logged as an error and goes nowhere else.
 */
#include "game/ui/UIPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIController.h"

namespace Kelvarin {

void UIPage::BindCanvas() {
    Engine::GameObject& object = GetGameObject();
    Engine::RectTransform::Ensure(object);
    Engine::Canvas* found = object.GetComponent<Engine::Canvas>();
    // A component already on the object is reused, so binding a second time adds no duplicate.
    if (found == nullptr) found = &object.AddComponent<Engine::Canvas>();
    canvas = found;
    Engine::GraphicRaycaster* raycaster = object.GetComponent<Engine::GraphicRaycaster>();
    if (raycaster == nullptr) raycaster = &object.AddComponent<Engine::GraphicRaycaster>();
    graphicRaycaster = raycaster;
}

void UIPage::EnableCanvas() {
    if (Engine::Canvas* c = canvas.Get()) c->SetEnabled(true);
}

void UIPage::DisableCanvas() {
    if (Engine::Canvas* c = canvas.Get()) c->SetEnabled(false);
}

void UIPage::ReportPageOpened() {
    if (UIController* c = controller.Get()) {
        c->OnPageOpened(*this);
    } else {
        Engine::Log::ErrorF("[UI Page]: {} reported opened without a page controller", GetGameObject().Name());
    }
}

void UIPage::ReportPageClosed() {
    if (UIController* c = controller.Get()) {
        c->OnPageClosed(*this);
    } else {
        Engine::Log::ErrorF("[UI Page]: {} reported closed without a page controller", GetGameObject().Name());
    }
}

}  // namespace Kelvarin
