#pragma once
// One of the two tabs on the main menu's bottom bar. It opens its upgrade page, shows a badge and bobs while
// that page has something to do (a new character to see, an upgrade to buy), and can be disabled (tutorials).
// The tab is part of the menu, not a component: the menu initialises it with the tab's object and its look,
// and drives it as the menu opens and closes.
//
// The page is reached through a TabPageLink set by whoever builds the upgrade pages; a tab whose page is not
// linked shows no badge and its click opens nothing.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/time/TweenCase.h"
#include "game/ui/TabAnimation.h"

#include <functional>
#include <memory>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
}  // namespace Engine

namespace Kelvarin {

struct TabPageLink {
    // The page has an action available (badge and bobbing).
    std::function<bool()> IsActionAvailable;
    // Opens the page; called once the menu is hidden.
    std::function<void()> Open;
};

struct TabLook {
    Engine::Color defaultColor = Engine::Color::White();
    Engine::Color notificationColor = Engine::Color::White();
    Engine::Color disabledColor = Engine::Color::White();
};

class MainMenuTab {
public:
    static constexpr float ColorDelaySeconds = 0.3f;
    static constexpr float ColorSeconds = 0.3f;
    // The bob: this far above the rest position, one leg per this many game seconds.
    static constexpr float BobHeight = 30.0f;
    static constexpr float BobLegSeconds = 1.2f;
    static constexpr float DisabledAlpha = 0.5f;

    MainMenuTab() = default;
    virtual ~MainMenuTab();
    MainMenuTab(const MainMenuTab&) = delete;
    MainMenuTab& operator=(const MainMenuTab&) = delete;

    // Binds the tab to its object: the Button and Image on it (a canvas group is added when it has none) and
    // `badge` (may be null). Remembers the rest position; the tab is active. `hideMenu(then)` hides the main
    // menu and runs `then` once it is hidden.
    void Initialise(Engine::GameObject& tabObject, Engine::GameObject* badge, const TabLook& look,
                    std::function<void(std::function<void()>)> hideMenu);

    TabPageLink Page;

    void OnWindowOpened();
    void OnWindowClosed();
    void Disable();
    void Activate();
    void OnButtonClicked();

    [[nodiscard]] bool IsActive() const { return isActive; }
    [[nodiscard]] bool IsBadgeShown() const;
    [[nodiscard]] bool IsMoving() const { return movement != nullptr && movement->IsActive(); }
    [[nodiscard]] const TabAnimation* Movement() const { return movement.get(); }
    [[nodiscard]] Engine::Vector2 DefaultAnchoredPosition() const { return defaultAnchoredPosition; }
    [[nodiscard]] Engine::RectTransform* RectTransform() const { return rectTransform.Get(); }
    [[nodiscard]] Engine::Button* Button() const { return button.Get(); }
    [[nodiscard]] Engine::Image* TabImage() const { return tabImage.Get(); }
    [[nodiscard]] Engine::CanvasGroup* CanvasGroup() const { return canvasGroup.Get(); }
    [[nodiscard]] const TabLook& Look() const { return look; }

protected:
    // Runs once the menu is hidden after a click: open the page (and what goes with it).
    virtual void OnMenuHidden() { Page.Open(); }
    // The weapon tab also locks its button while disabled.
    [[nodiscard]] virtual bool LocksButtonWhileDisabled() const { return false; }

private:
    void StopMovement();
    void ReturnToRest();
    void SetColor(const Engine::Color& color);
    void StartBobbing();

    Engine::Ref<Engine::Image> tabImage;
    TabLook look;
    Engine::Ref<Engine::GameObject> notificationObject;
    std::unique_ptr<TabAnimation> movement;
    Engine::TweenCase colorTween;
    Engine::Vector2 defaultAnchoredPosition{0.0f};
    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    bool isActive = false;
    std::function<void(std::function<void()>)> hideMenu;
    Engine::Subscription clickSubscription;
};

}  // namespace Kelvarin
