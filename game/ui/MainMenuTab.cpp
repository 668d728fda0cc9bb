/*
 * Runs a menu tab's look and click. When the menu opens, the tab goes back to its rest position
 * and default colour, then asks its page whether there is something to do; if so, the badge shows,
 * the colour changes and the bobbing follows. Closing the menu stops the movement. A click passes
 * through hideMenu before the page opens. Initialise has to come first, since it binds the parts
 * and records the rest position the other methods return to.
 */
#include "game/ui/MainMenuTab.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UiTweens.h"

namespace Kelvarin {

// The tween's completion callback holds this tab's pointer, so it must not fire after the tab is
// gone.
MainMenuTab::~MainMenuTab() { colorTween.Kill(); }

void MainMenuTab::Initialise(Engine::GameObject& tabObject, Engine::GameObject* badge, const TabLook& tabLook,
                             std::function<void(std::function<void()>)> hideMenuThen) {
    look = tabLook;
    hideMenu = std::move(hideMenuThen);
    notificationObject = badge;
    rectTransform = &Engine::RectTransform::Ensure(tabObject);
    tabImage = tabObject.GetComponent<Engine::Image>();
    button = tabObject.GetComponent<Engine::Button>();
    Engine::CanvasGroup* group = tabObject.GetComponent<Engine::CanvasGroup>();
    if (group == nullptr) group = &tabObject.AddComponent<Engine::CanvasGroup>();
    canvasGroup = group;
    if (Engine::Button* b = button.Get()) {
        clickSubscription = b->onClick.Subscribe([this] { OnButtonClicked(); });
    } else {
        Engine::Log::ErrorF("[Main Menu]: The tab {} has no button; it cannot be clicked", tabObject.Name());
    }
    // Read once, so the object has to stand at its rest position when Initialise runs.
    defaultAnchoredPosition = rectTransform->AnchoredPosition();
    isActive = true;
}

bool MainMenuTab::IsBadgeShown() const {
    const Engine::GameObject* badge = notificationObject.Get();
    return badge != nullptr && badge->ActiveSelf();
}

void MainMenuTab::StopMovement() {
    colorTween.Kill();
    if (movement != nullptr) movement->Kill();
}

void MainMenuTab::ReturnToRest() {
    if (Engine::RectTransform* rect = rectTransform.Get()) rect->SetAnchoredPosition(defaultAnchoredPosition);
}

void MainMenuTab::SetColor(const Engine::Color& color) {
    if (Engine::Image* image = tabImage.Get()) image->color = color;
}

void MainMenuTab::OnWindowOpened() {
    // A disabled tab keeps its disabled colour and hidden badge when the menu opens again.
    if (!isActive) return;
    StopMovement();
    ReturnToRest();
    SetColor(look.defaultColor);
    // Asked at each opening, so a page may be linked after Initialise. An unlinked page counts as
    // having nothing to do.
    const bool hasAction = Page.IsActionAvailable && Page.IsActionAvailable();
    if (Engine::GameObject* badge = notificationObject.Get()) badge->SetActive(hasAction);
    if (!hasAction) return;
    if (Engine::Image* image = tabImage.Get()) {
        // The delay and the colour change take 0.3 s each, so the bobbing starts about 0.6 s after
        // the opening. A tab without an image bobs at once.
        colorTween = UiTweens::GraphicColor(*image, look.notificationColor, ColorSeconds)
                         .SetDelay(ColorDelaySeconds)
                         .OnComplete([this] { StartBobbing(); });
    } else {
        StartBobbing();
    }
}

void MainMenuTab::StartBobbing() {
    Engine::RectTransform* rect = rectTransform.Get();
    if (rect == nullptr) return;
    rect->SetAnchoredPosition(defaultAnchoredPosition);
    // The target is relative to the rest position: from a rest y of 20 the tab bobs to 50.
    movement = std::make_unique<TabAnimation>(*rect, defaultAnchoredPosition + Engine::Vector2(0.0f, BobHeight));
    movement->Start(BobLegSeconds, Engine::Ease::Type::QuadOutIn, Engine::TimeBase::Game);
}

void MainMenuTab::OnWindowClosed() {
    StopMovement();
    ReturnToRest();
}

void MainMenuTab::Disable() {
    isActive = false;
    SetColor(look.disabledColor);
    ReturnToRest();
    if (Engine::GameObject* badge = notificationObject.Get()) badge->SetActive(false);
    if (Engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = DisabledAlpha;
    StopMovement();
    if (LocksButtonWhileDisabled()) {
        if (Engine::Button* b = button.Get()) b->SetInteractable(false);
    }
}

void MainMenuTab::Activate() {
    // Has to be set before OnWindowOpened, which returns early for an inactive tab.
    isActive = true;
    if (Engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1.0f;
    if (LocksButtonWhileDisabled()) {
        if (Engine::Button* b = button.Get()) b->SetInteractable(true);
    }
    OnWindowOpened();
}

void MainMenuTab::OnButtonClicked() {
    // Until the upgrade page exists the tab leads nowhere, so the menu stays.
    if (!Page.Open) return;
    if (Engine::RectTransform* rect = rectTransform.Get()) Engine::AudioSystem::Get(rect->GetRuntime()).Play("button");
    if (hideMenu) {
        hideMenu([this] { OnMenuHidden(); });
    } else {
        OnMenuHidden();
    }
}

}  // namespace Kelvarin
