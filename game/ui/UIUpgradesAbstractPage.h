#pragma once
// The upgrade pages (UICharactersPanel, UIWeaponPage): one panel per item in a horizontally scrolled
// strip over a background panel with a close button. What both pages share lives in
// UIUpgradesPageCore; UIUpgradesAbstractPage adds the typed panel list and the lookup by item key.
//
// Show: the wallet is watched (every panel redraws its buy button on a change); the background
// slides up from 1500 units below its rest position in 0.3 s ("BackOutLight"); the strip scrolls
// the selected panel into view (content x = -(panel x - 415 - 50)); every panel grows from scale 0
// to 1 in 0.3 s along a designer curve, the selected one after 0.2 s, the others after 0.3 s, each
// then told it opened; the power read-out and the menu's dotted background show; 0.9 s later the
// page reports itself opened.
// Hide: the wallet is let go, the menu's next show skips its curtain fade, the read-out hides and
// the background slides away again before the page reports itself closed.
// Back (the close button, Escape, the gamepad's B): the page hides and the main menu shows.
// Gamepad: while the page's canvas is on, the shoulder buttons select the previous or next
// unlocked item and keep it in view; the panels' buttons and the close button are in the page's
// gamepad group.
//
// The layout names its objects as the Paths below; the panel template ("panel" in the page's
// description) is built once per item inside the strip.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/input/InputCodes.h"
#include "engine/math/Math.h"
#include "engine/time/EaseCurve.h"
#include "engine/time/TweenCase.h"
#include "game/core/Link.h"
#include "game/persistence/CurrenciesController.h"
#include "game/ui/UIGamepadButton.h"
#include "game/ui/UIPage.h"
#include "game/ui/UIUpgradeAbstractPanel.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
class Transform;
}  // namespace Engine

namespace Kelvarin {

// What the upgrade pages call outside the UI, filled by the start-up wiring.
struct UpgradePagesLinks {
    // The main menu's dotted background behind the page.
    Link<void()> ShowMenuBackground{"UpgradePagesLinks", "ShowMenuBackground"};
    // A character upgrade that kept the look: the upgrade burst and a bounce on the model in play.
    Link<void()> PlayCharacterUpgradeEffect{"UpgradePagesLinks", "PlayCharacterUpgradeEffect"};
};

class UIUpgradesPageCore : public UIPage {
public:
    static constexpr float SCROLL_SIDE_OFFSET = 50.0f;
    static constexpr float SCROLL_ELEMENT_WIDTH = 415.0f;
    static constexpr float BackgroundHiddenOffset = 1500.0f;
    static constexpr float SlideSeconds = 0.3f;
    static constexpr float PanelScaleSeconds = 0.3f;
    static constexpr float SelectedPanelDelaySeconds = 0.2f;
    static constexpr float PanelDelaySeconds = 0.3f;
    static constexpr float OpenedReportSeconds = 0.9f;
    static constexpr const char* ButtonSound = "button";

    struct Paths {
        static constexpr const char* Background = "Background";
        static constexpr const char* CloseButton = "Background/CloseButton";
        static constexpr const char* ScrollView = "Background/Scroll";
        static constexpr const char* PanelsContainer = "Background/Scroll/Viewport/Content";
    };

    [[nodiscard]] static UpgradePagesLinks& Links() { return links; }
    static void ResetLinks() { links = UpgradePagesLinks(); }

    // --- UIPage
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;
    bool OnBackPressed() override;

    // The close button's action: button sound, the page hides, then the main menu shows.
    void BackButton();
    // Hides the page through the page controller; `onFinish` (may be empty) once it has closed.
    void HidePage(std::function<void()> onFinish);

    // The selected item's position in the strip (never below 0).
    [[nodiscard]] int SelectedIndex() const;
    // Scrolls the strip so that the selected panel is in view.
    void ScrollToSelected();
    // Selects the previous (-1) or next (+1) unlocked item and scrolls to it; false when there is none.
    bool MoveSelection(int direction);

    // The page's close button (the upgrade tours point at it).
    [[nodiscard]] Engine::Button* CloseButton() const { return backButton.Get(); }
    [[nodiscard]] Engine::RectTransform* BackgroundPanel() const { return backgroundPanelRectTransform.Get(); }
    [[nodiscard]] Engine::RectTransform* PanelsContainer() const { return panelsContainer.Get(); }
    [[nodiscard]] Engine::ScrollRect* ScrollView() const { return scrollView.Get(); }
    [[nodiscard]] virtual std::vector<UIUpgradeAbstractPanel*> BasePanels() const = 0;
    // The selected item's panel; null when the page has none.
    [[nodiscard]] UIUpgradeAbstractPanel* SelectedPanel() const;
    // The selected panel's buy button (the upgrade tours point at it).
    [[nodiscard]] Engine::Button* SelectedBuyButton() const;
    // Panel x in the strip's content (its centre), for item `index`.
    [[nodiscard]] static float PanelX(int index);

protected:
    void OnDestroy() override;
    // Binds the shared parts; errors go to `missing` / `errors` (the page logs them with its prefix).
    void BindCore(Engine::GameObject& root, const nlohmann::json& description, std::vector<std::string>& missing,
                  std::vector<std::string>& errors);
    // Back button, gamepad group and input; the page's own Initialise calls it first.
    void InitialiseCore();
    // Builds the panel template for item `index` in the strip; null (logged) when it cannot be built.
    Engine::GameObject* BuildPanelObject(int index, std::string_view logPrefix);
    // The strip's content is as wide as `count` panels.
    void SizeContent(int count);
    void TagGamepad(Engine::Button* button);

    [[nodiscard]] virtual int SelectedItemIndex() const = 0;
    [[nodiscard]] virtual UIGamepadButtonTag GamepadTag() const = 0;
    // Before the show animation: the page's own step (the weapon page shows the overlay).
    virtual void OnShowing() {}
    // Once the panels' growing is under way (the characters page queues its announcements of new
    // characters, which play after it).
    virtual void OnPanelsOpened() {}

    Engine::Ref<Engine::Button> backButton;
    nlohmann::json panelTemplate;
    nlohmann::json panelLabels;  // path below a panel -> text key
    Engine::Ref<Engine::RectTransform> panelsContainer;
    Engine::Ref<Engine::RectTransform> backgroundPanelRectTransform;
    Engine::Ref<Engine::RectTransform> closeButtonRectTransform;
    Engine::Ref<Engine::ScrollRect> scrollView;
    std::shared_ptr<const Engine::EaseCurve> panelScaleAnimationCurve;
    std::shared_ptr<const Engine::EaseCurve> selectedPanelScaleAnimationCurve;
    Engine::Ref<UIGamepadButton> gamepadCloseButton;

private:
    void OnGamepadButton(Engine::GamepadButton button, bool down);
    void WatchWallet(bool watch);

    Engine::Vector2 backgroundRestPosition{0.0f};
    std::vector<Engine::TweenCase> tweens;
    Engine::TweenCase openedReport;
    Engine::Subscription closeSubscription;
    Engine::Subscription gamepadSubscription;
    CurrenciesController::CallbackId walletCallback = 0;
    bool watchingWallet = false;

    static inline UpgradePagesLinks links;
};

// `Panel` is a UIUpgradeAbstractPanel with `Key ItemKey() const`.
template <typename Panel, typename Key>
class UIUpgradesAbstractPage : public UIUpgradesPageCore {
public:
    [[nodiscard]] const std::vector<Engine::Ref<Panel>>& ItemPanels() const { return itemPanels; }
    // The panel of the item with `key`; null when there is none.
    [[nodiscard]] Panel* GetPanel(Key key) const {
        for (const Engine::Ref<Panel>& ref : itemPanels) {
            if (Panel* panel = ref.Get(); panel != nullptr && panel->ItemKey() == key) return panel;
        }
        return nullptr;
    }
    [[nodiscard]] std::vector<UIUpgradeAbstractPanel*> BasePanels() const override {
        std::vector<UIUpgradeAbstractPanel*> out;
        for (const Engine::Ref<Panel>& ref : itemPanels) {
            if (Panel* panel = ref.Get()) out.push_back(panel);
        }
        return out;
    }

protected:
    std::vector<Engine::Ref<Panel>> itemPanels;  // in item order
};

}  // namespace Kelvarin
