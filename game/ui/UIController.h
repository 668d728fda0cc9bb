#pragma once
// The page controller: every full-screen page (UIPage) is registered here once, then shown and
// hidden by its type. Showing switches the page's canvas on and plays its show animation; the page
// reports when it has opened. Hiding plays the hide animation; when the page reports it has
// closed, its canvas goes off, the page-closed event is raised and the callbacks given to
// HidePage run, in the order they were given.
//
// One controller per game scene, on the object of the root UI canvas; Instance() finds it. Pages
// below that object are collected by InitialisePages; pages made later join with RegisterPage.
//
// Rules the level flow relies on:
// - Hiding a page that is not displayed runs the callback at once.
// - Showing a page that is displayed (showing or shown) does nothing.
// - Showing a page that is hiding cancels the hide: the waiting hide callbacks run first, then the
//   show animation plays; the stale close report is ignored.
// - Reports that do not match the page's state (opened twice, closed while shown) are ignored.
//
// Back (the input system's back signal: Escape, the gamepad's Start, Back or B) goes to the page
// shown last that has finished opening (UIPage::OnBackPressed): the HUD pauses and resumes, the other
// pages press their back or close button. Created from a description, the controller also gets the
// gamepad navigator (UIGamepadNavigator) beside it.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/ui/UIPage.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {
class Canvas;
class Transform;
}  // namespace Engine

namespace Kelvarin {

class UIController final : public Engine::Behaviour {
public:
    // Screens whose short side is at least this fraction of the long side are tablets (phones
    // are about 0.45 to 0.56, tablets 0.62 to 0.75). Designer data may change it.
    static constexpr float DefaultTabletAspectRatio = 0.6f;

    // The controller of the current game scene; null when there is none.
    [[nodiscard]] static UIController* TryInstance() { return instance.Get(); }
    // The same, logging an error once per call when there is none.
    [[nodiscard]] static UIController* Instance();

    // Builds the root canvas from a layout node ("root") and reads "tabletAspectRatio", then adds
    // the controller to the root. Errors are logged with "[UI Controller]: "; null only when no
    // root could be built.
    static UIController* Create(const nlohmann::json& description, Engine::Transform* parent = nullptr);
    static UIController* Load(const std::string& filePath, Engine::Transform* parent = nullptr);

    float TabletAspectRatio = DefaultTabletAspectRatio;

    // The tablet flag of the curtain and the pages: from the screen size unless overridden.
    [[nodiscard]] bool IsTablet() const;
    void SetTabletOverride(std::optional<bool> value) { tabletOverride = value; }

    // The root canvas the pages live under (on this object); null when it has none.
    [[nodiscard]] Engine::Canvas* GetCanvas() const;

    // Registers every page below this object that is not registered yet.
    void InitialisePages();
    // Registers a page: its canvas goes off (hidden) and its Initialise runs once. A second page of
    // the same type is refused with an error. True when the page is registered (now or before).
    bool RegisterPage(UIPage& page);

    [[nodiscard]] UIPage* GetPage(std::type_index type) const;
    template <typename T>
    [[nodiscard]] T* GetPage() const {
        return static_cast<T*>(GetPage(std::type_index(typeid(T))));
    }

    // False (and an error) for a type without a registered page.
    bool ShowPage(std::type_index type);
    template <typename T>
    bool ShowPage() {
        return ShowPage(std::type_index(typeid(T)));
    }
    // `onHidden` (may be empty) runs once the page has closed. For an unknown type the error is
    // logged and `onHidden` runs at once, so a flow waiting on it goes on.
    void HidePage(std::type_index type, std::function<void()> onHidden = {});
    template <typename T>
    void HidePage(std::function<void()> onHidden = {}) {
        HidePage(std::type_index(typeid(T)), std::move(onHidden));
    }

    [[nodiscard]] bool IsPageDisplayed(std::type_index type) const;
    template <typename T>
    [[nodiscard]] bool IsPageDisplayed() const {
        return IsPageDisplayed(std::type_index(typeid(T)));
    }
    // The displayed page shown last; null when none is displayed.
    [[nodiscard]] UIPage* CurrentPage() const;
    // Displayed pages, in the order they were shown.
    [[nodiscard]] std::vector<UIPage*> DisplayedPages() const;
    [[nodiscard]] const std::vector<Engine::Ref<UIPage>>& Pages() const { return pages; }

    // Reports of the pages (UIPage::ReportPageOpened / ReportPageClosed call these).
    void OnPageOpened(UIPage& page);
    void OnPageClosed(UIPage& page);

    // Hands back to the top open page; true when a page acted on it.
    bool HandleBack();

    // (page, page type): raised when a page has finished opening / closing.
    Engine::Event<UIPage&, std::type_index> OnPageOpenedEvent;
    Engine::Event<UIPage&, std::type_index> OnPageClosedEvent;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    [[nodiscard]] bool IsRegistered(const UIPage& page) const;

    std::vector<Engine::Ref<UIPage>> pages;     // registration order
    std::vector<Engine::Ref<UIPage>> displayed;  // show order
    std::optional<bool> tabletOverride;
    Engine::Subscription backSubscription;

    static inline Engine::Ref<UIController> instance;
};

}  // namespace Kelvarin
