#pragma once
// Base of every full-screen page (menu, HUD, end screens, upgrade pages). Pages are registered
// with the page controller (UIController), which shows and hides them by type; the page plays its
// own show and hide animations and reports back when each has finished (ReportPageOpened,
// ReportPageClosed), at once or after its tweens.
//
// A page is an object below the controller's root canvas with a nested Canvas of its own (added
// when missing): the controller switches that canvas on while the page is displayed and off once
// it has closed, so a hidden page is neither drawn nor hit. Its GraphicRaycaster (also added when
// missing) lets a tutorial block the page's input while it stays drawn.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <functional>
#include <typeindex>
#include <vector>

namespace Engine {
class Canvas;
class GraphicRaycaster;
}  // namespace Engine

namespace Kelvarin {

class UIController;

enum class UIPageState { Hidden, Showing, Shown, Hiding };

class UIPage : public Engine::Behaviour {
public:
    // --- slots, in order. Called by the page controller only.
    // Once, when the page is registered.
    virtual void Initialise() = 0;
    // The page's canvas is on; report the page opened when the animation is done.
    virtual void PlayShowAnimation() = 0;
    // Report the page closed when the animation is done; the controller then hides the canvas.
    virtual void PlayHideAnimation() = 0;
    // Back was asked for (Escape, the gamepad's Start, Back or B) while this page is the one shown on
    // top: the page does what its back, close or pause button does, by clicking that button (so its
    // rules hold). True when something was done; the default does nothing.
    virtual bool OnBackPressed() { return false; }
    // The player picked another language: the page writes the texts it builds itself again (its
    // fixed labels, Lang components, are refreshed for it). The default has none.
    virtual void RefreshTexts() {}

    // From the show request until the page has reported itself closed.
    [[nodiscard]] bool IsPageDisplayed() const { return state != UIPageState::Hidden; }
    [[nodiscard]] UIPageState State() const { return state; }
    [[nodiscard]] bool IsInitialised() const { return isInitialised; }
    [[nodiscard]] std::type_index PageType() const { return typeid(*this); }

    [[nodiscard]] Engine::Canvas* GetCanvas() const { return canvas.Get(); }
    [[nodiscard]] Engine::GraphicRaycaster* GetGraphicRaycaster() const { return graphicRaycaster.Get(); }
    // The controller the page is registered with; null before that.
    [[nodiscard]] UIController* Controller() const { return controller.Get(); }

    void EnableCanvas();
    void DisableCanvas();

protected:
    // Tell the page controller that the show (hide) animation has finished.
    void ReportPageOpened();
    void ReportPageClosed();

private:
    friend class UIController;
    // Finds or adds the page's canvas and raycaster.
    void BindCanvas();

    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::GraphicRaycaster> graphicRaycaster;
    Engine::Ref<UIController> controller;
    UIPageState state = UIPageState::Hidden;
    bool isInitialised = false;
    std::vector<std::function<void()>> onHidden;  // waiting for the close report
};

}  // namespace Kelvarin
