/*
 * Moves registered pages through Hidden, Showing, Shown and Hiding, one state machine per page.
 * ShowPage and HidePage set the new state and then start the page's animation; the page answers
 * through OnPageOpened or OnPageClosed, which finish the step only if the state still matches. One
 * list holds the pages in registration order, the other in show order, and the back signal walks
 * the second from its end. Both hold references that become null when a page is destroyed, so
 * lookups skip null entries. A page must be registered before it can be shown or hidden by type.
 */
#include "game/ui/UIController.h"
#include "game/ui/PageLayout.h"

#include "engine/content/JsonFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"
#include "engine/input/InputSystem.h"
#include "game/ui/UIGamepadNavigator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace Kelvarin {

namespace {

std::string PageName(const UIPage& page) { return page.GetGameObject().Name(); }

}  // namespace

UIController* UIController::Instance() {
    UIController* found = instance.Get();
    if (found == nullptr) Engine::Log::Error("[UI Controller]: No page controller exists in this scene");
    return found;
}

UIController* UIController::Create(const nlohmann::json& description, Engine::Transform* parent) {
    Engine::GameObject* root = PageLayout::BuildLayout(description, "root", parent, "[UI Controller]");
    if (root == nullptr) return nullptr;
    UIController& controller = root->AddComponent<UIController>();
    root->AddComponent<UIGamepadNavigator>();
    if (description.contains("tabletAspectRatio")) {
        const nlohmann::json& ratio = description["tabletAspectRatio"];
        // The short side divided by the long side never exceeds 1, so a larger limit would make no
        // screen a tablet, and zero or less would make every screen one. A rejected value leaves
        // the default in force and the controller is still returned.
        if (ratio.is_number() && ratio.get<float>() > 0.0f && ratio.get<float>() <= 1.0f) {
            controller.TabletAspectRatio = ratio.get<float>();
        } else {
            Engine::Log::Error("[UI Controller]: $.tabletAspectRatio: a number in (0, 1] is expected");
        }
    }
    return &controller;
}

UIController* UIController::Load(const std::string& filePath, Engine::Transform* parent) {
    return PageLayout::Load<UIController>(filePath, parent, "[UI Controller]");
}

void UIController::Awake() {
    if (!instance) {
        instance = Engine::Ref<UIController>(this);
    } else if (instance.Get() != this) {
        Engine::Log::Error("[UI Controller]: A second page controller was made; the first one stays in charge");
    }
    backSubscription = Engine::InputSystem::Get(GetRuntime()).backPressed.Subscribe([this] { (void)HandleBack(); });
}

void UIController::OnDestroy() {
    // The back callback holds a bare pointer to this controller, so the subscription must end with
    // it.
    backSubscription.Reset();
    // Only the controller that holds the shared slot clears it; destroying a second one leaves the
    // first reachable.
    if (instance.Get() == this) instance.Reset();
}

bool UIController::HandleBack() {
    // The newest live page decides alone: if it is not ready or declines, the signal is not passed
    // on to the pages beneath it.
    for (auto it = displayed.rbegin(); it != displayed.rend(); ++it) {
        UIPage* page = it->Get();
        if (page == nullptr) continue;
        // A page still opening or already closing is left alone: its buttons are not settled yet.
        if (page->state != UIPageState::Shown) return false;
        return page->OnBackPressed();
    }
    return false;
}

// Taking the longer and shorter side makes the result the same in portrait and landscape. With the
// default limit of 0.6, 2048 x 1536 gives 0.75 and is a tablet, while 1920 x 1080 gives 0.5625 and
// is not. A screen size of zero skips the division and counts as no tablet.
bool UIController::IsTablet() const {
    if (tabletOverride) return *tabletOverride;
    const Engine::Vector2 screen = Engine::UiSystem::Of(GetRuntime()).ScreenSize();
    const float longSide = std::max(screen.x, screen.y);
    const float shortSide = std::min(screen.x, screen.y);
    return longSide > 0.0f && shortSide / longSide >= TabletAspectRatio;
}

Engine::Canvas* UIController::GetCanvas() const { return GetGameObject().GetComponent<Engine::Canvas>(); }

void UIController::InitialisePages() {
    for (UIPage* page : GetGameObject().GetComponentsInChildren<UIPage>(true)) {
        if (!IsRegistered(*page)) RegisterPage(*page);
    }
}

bool UIController::IsRegistered(const UIPage& page) const {
    return std::any_of(pages.begin(), pages.end(), [&](const Engine::Ref<UIPage>& p) { return p.Get() == &page; });
}

bool UIController::RegisterPage(UIPage& page) {
    if (IsRegistered(page)) return true;
    // Pages are found by type alone and the first match wins, so a second live page of one type
    // could never be reached. A destroyed page no longer matches, which frees its type for a new
    // one.
    if (UIPage* existing = GetPage(page.PageType())) {
        Engine::Log::ErrorF("[UI Controller]: {} is a second page of the type of {}; it is not registered",
                            PageName(page), PageName(*existing));
        return false;
    }
    pages.emplace_back(&page);
    page.controller = Engine::Ref<UIController>(this);
    page.BindCanvas();
    page.state = UIPageState::Hidden;
    page.DisableCanvas();
    // The flag is kept on the page, so registering it with another controller later does not
    // initialise it twice. Initialise comes last: by then the page is listed, knows its controller
    // and is hidden.
    if (!page.isInitialised) {
        page.isInitialised = true;
        page.Initialise();
    }
    return true;
}

UIPage* UIController::GetPage(std::type_index type) const {
    for (const Engine::Ref<UIPage>& p : pages) {
        if (UIPage* page = p.Get(); page != nullptr && page->PageType() == type) return page;
    }
    return nullptr;
}

bool UIController::ShowPage(std::type_index type) {
    UIPage* page = GetPage(type);
    if (page == nullptr) {
        Engine::Log::ErrorF("[UI Controller]: No page of type {} is registered", type.name());
        return false;
    }
    if (page->state == UIPageState::Showing || page->state == UIPageState::Shown) return true;
    if (page->state == UIPageState::Hiding) {
        // The hide is cancelled; whoever waited for it goes on now rather than never.
        std::vector<std::function<void()>> waiting = std::exchange(page->onHidden, {});
        for (auto& callback : waiting) {
            if (callback) callback();
        }
        if (page->state != UIPageState::Hiding) return true;  // a callback showed or closed it
        // The page still has its entry from the earlier show. Removing it avoids a duplicate and
        // makes the page the newest: with A and B displayed and A hiding, showing A gives B, A.
        std::erase_if(displayed, [page](const Engine::Ref<UIPage>& p) { return p.Get() == page; });
    }
    // State, list entry and canvas come before the animation because a page may report itself
    // opened from inside PlayShowAnimation, as UIEndlessGameOver does; that report would be
    // ignored in any other state.
    page->state = UIPageState::Showing;
    displayed.emplace_back(page);
    page->EnableCanvas();
    page->PlayShowAnimation();
    return true;
}

void UIController::HidePage(std::type_index type, std::function<void()> onHidden) {
    UIPage* page = GetPage(type);
    if (page == nullptr) {
        Engine::Log::ErrorF("[UI Controller]: No page of type {} is registered", type.name());
        if (onHidden) onHidden();
        return;
    }
    switch (page->state) {
        case UIPageState::Hidden:
            if (onHidden) onHidden();
            return;
        case UIPageState::Hiding:
            // A second request joins the hide in progress and does not restart the animation.
            page->onHidden.push_back(std::move(onHidden));
            return;
        case UIPageState::Showing:
        case UIPageState::Shown:
            // A page may close from inside PlayHideAnimation, so the state and the callback have
            // to be in place first; a callback added afterwards would miss this close. Hiding a
            // page that is still opening is allowed, and its late opened report is then ignored.
            page->state = UIPageState::Hiding;
            page->onHidden.push_back(std::move(onHidden));
            page->PlayHideAnimation();
            return;
    }
}

bool UIController::IsPageDisplayed(std::type_index type) const {
    const UIPage* page = GetPage(type);
    return page != nullptr && page->IsPageDisplayed();
}

// A page that is hiding still counts here, since it leaves the list only when it reports itself
// closed.
UIPage* UIController::CurrentPage() const {
    for (auto it = displayed.rbegin(); it != displayed.rend(); ++it) {
        if (UIPage* page = it->Get()) return page;
    }
    return nullptr;
}

std::vector<UIPage*> UIController::DisplayedPages() const {
    std::vector<UIPage*> result;
    for (const Engine::Ref<UIPage>& p : displayed) {
        if (UIPage* page = p.Get()) result.push_back(page);
    }
    return result;
}

void UIController::OnPageOpened(UIPage& page) {
    if (page.state != UIPageState::Showing) return;
    page.state = UIPageState::Shown;
    OnPageOpenedEvent.Raise(page, page.PageType());
}

void UIController::OnPageClosed(UIPage& page) {
    if (page.state != UIPageState::Hiding) return;
    // The state is Hidden before the event and the callbacks run, so either of them may show this
    // page again.
    page.state = UIPageState::Hidden;
    page.DisableCanvas();
    std::erase_if(displayed, [&page](const Engine::Ref<UIPage>& p) { return p.Get() == &page || !p; });
    // Taken before the event is raised: a listener that shows and hides the page again starts a
    // fresh list, and the callbacks of this close still run once.
    std::vector<std::function<void()>> waiting = std::exchange(page.onHidden, {});
    OnPageClosedEvent.Raise(page, page.PageType());
    for (auto& callback : waiting) {
        if (callback) callback();
    }
}

}  // namespace Kelvarin
