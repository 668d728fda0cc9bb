/*
 * Runs the shared life of an upgrade page: binding its layout, building its panels, animating it
 * in and out, and moving the selection. A derived page calls BindCore before InitialiseCore and
 * BuildPanelObject, since those use the references and template it stores. The page controller
 * then drives the show and hide animations, which share one tween list, so starting either cancels
 * what the other left running. The wallet subscription lasts from show to hide, while the gamepad
 * one lasts until the page is destroyed. Panels are reached through BasePanels, whose order must
 * match the index the derived page reports as selected.
 */
#include "game/ui/UIUpgradesAbstractPage.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/time/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/core/UiTweens.h"
#include "game/ui/PageLayout.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGeneralPowerIndicator.h"
#include "game/ui/UIMainMenu.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kelvarin {
namespace {

// [[time, value], ...] as a smooth designer curve; none (a linear ease) when absent.
std::shared_ptr<const Engine::EaseCurve> ReadCurve(const nlohmann::json& description, const char* key,
                                                   std::vector<std::string>& errors) {
    if (!description.contains(key)) return nullptr;
    const nlohmann::json& node = description[key];
    std::vector<Engine::CurveKey> points;
    // A node that is not a list skips the loop and is reported below it. A malformed point is
    // reported and dropped, and the curve is built from the points that remain.
    for (size_t i = 0; node.is_array() && i < node.size(); ++i) {
        const nlohmann::json& point = node[i];
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number()) {
            errors.push_back(fmt::format("$.{}[{}]: expected [time, value]", key, i));
            continue;
        }
        points.push_back({point[0].get<float>(), point[1].get<float>()});
    }
    if (!node.is_array()) errors.push_back(fmt::format("$.{}: expected a list of [time, value]", key));
    if (points.empty()) return nullptr;
    return std::make_shared<const Engine::EaseCurve>(Engine::EaseCurve::Smooth(std::move(points)));
}

}  // namespace

void UIUpgradesPageCore::BindCore(Engine::GameObject& root, const nlohmann::json& description,
                                  std::vector<std::string>& missing, std::vector<std::string>& errors) {
    using PageLayout::FindComponent;
    backgroundPanelRectTransform = FindComponent<Engine::RectTransform>(root, Paths::Background, missing);
    backButton = FindComponent<Engine::Button>(root, Paths::CloseButton, missing);
    closeButtonRectTransform = FindComponent<Engine::RectTransform>(root, Paths::CloseButton, missing);
    scrollView = FindComponent<Engine::ScrollRect>(root, Paths::ScrollView, missing);
    panelsContainer = FindComponent<Engine::RectTransform>(root, Paths::PanelsContainer, missing);
    if (description.contains("panel") && description["panel"].is_object()) {
        // Wrapped in an object under the same key, because BuildPanelObject hands the template to
        // BuildLayout together with the name "panel". It is a copy, so the description need not
        // outlive this call.
        panelTemplate = nlohmann::json{{"panel", description["panel"]}};
    } else {
        errors.emplace_back("$.panel: missing; the page shows no items");
    }
    panelLabels = description.value("panelLabels", nlohmann::json::object());
    if (!panelLabels.is_object()) {
        errors.emplace_back("$.panelLabels: expected {path: text key}");
        // Reset to an empty object so that BuildPanelObject can walk it as path and key pairs.
        panelLabels = nlohmann::json::object();
    }
    panelScaleAnimationCurve = ReadCurve(description, "panelScaleCurve", errors);
    selectedPanelScaleAnimationCurve = ReadCurve(description, "selectedPanelScaleCurve", errors);
    // Read while the background still stands where the layout put it. Both slides are computed
    // from this value, so reading it during an animation would shift the page for good.
    if (Engine::RectTransform* background = backgroundPanelRectTransform.Get())
        backgroundRestPosition = background->AnchoredPosition();
}

void UIUpgradesPageCore::InitialiseCore() {
    if (Engine::Button* close = backButton.Get()) {
        closeSubscription = close->onClick.Subscribe([this] { BackButton(); });
        TagGamepad(close);
        gamepadCloseButton = close->GetGameObject().GetComponent<UIGamepadButton>();
    }
    // Stays subscribed while the page is hidden too, so OnGamepadButton itself checks that the
    // page is shown.
    gamepadSubscription = Engine::InputSystem::Get(GetRuntime()).gamepadButtonEvents.Subscribe(
        [this](Engine::GamepadButton button, bool down) { OnGamepadButton(button, down); });
}

void UIUpgradesPageCore::TagGamepad(Engine::Button* button) {
    // A button that already has the component keeps it as it is, so tagging the same button twice
    // does no harm.
    if (button == nullptr || button->GetGameObject().GetComponent<UIGamepadButton>() != nullptr) return;
    button->GetGameObject().AddComponent<UIGamepadButton>().Configure(*button, GamepadTag());
}

void UIUpgradesPageCore::OnDestroy() {
    // The wallet callback, the tweens and the delayed report capture this page by plain pointer,
    // so they are ended here before the page goes.
    WatchWallet(false);
    for (Engine::TweenCase& tween : tweens) tween.Kill();
    openedReport.Kill();
    closeSubscription.Reset();
    gamepadSubscription.Reset();
}

float UIUpgradesPageCore::PanelX(int index) {
    // The half element moves from the panel's left edge to its centre: item 0 is at 50 + 207.5 =
    // 257.5, item 1 at 672.5.
    return SCROLL_SIDE_OFFSET + SCROLL_ELEMENT_WIDTH * (static_cast<float>(index) + 0.5f);
}

void UIUpgradesPageCore::SizeContent(int count) {
    if (Engine::RectTransform* content = panelsContainer.Get()) {
        // Leaves the side offset free at both ends: 3 panels give 100 + 1245 = 1345, and the last
        // panel's right edge is at 1295.
        const float width = 2.0f * SCROLL_SIDE_OFFSET + SCROLL_ELEMENT_WIDTH * static_cast<float>(count);
        content->SetSizeDelta({width, content->SizeDelta().y});
    }
}

Engine::GameObject* UIUpgradesPageCore::BuildPanelObject(int index, std::string_view logPrefix) {
    Engine::RectTransform* content = panelsContainer.Get();
    if (content == nullptr || panelTemplate.is_null()) return nullptr;
    Engine::GameObject* panel = PageLayout::BuildLayout(panelTemplate, "panel", &content->GetTransform(), logPrefix);
    if (panel == nullptr) return nullptr;
    panel->SetName(fmt::format("{}{}", panel->Name(), index));
    Engine::RectTransform& rect = Engine::RectTransform::Ensure(*panel);
    // Only x depends on the item; y stays as the template has it.
    rect.SetAnchoredPosition({PanelX(index), rect.AnchoredPosition().y});
    for (const auto& [path, key] : panelLabels.items()) {
        Engine::Transform* found = panel->GetTransform().Find(path);
        auto* label = found != nullptr ? found->GetGameObject().GetComponent<Engine::Text>() : nullptr;
        if (label == nullptr || !key.is_string()) {
            // The panels come from one template, so a wrong path would fail alike on each;
            // reporting it for item 0 avoids repeats.
            if (index == 0) Engine::Log::ErrorF("{}: $.panelLabels.{}: no text to put a text key on", logPrefix, path);
            continue;
        }
        // A label without text of its own shows the key until a translation replaces it.
        if (label->text.empty()) label->text = key.get<std::string>();
        PageLayout::Localize(*label, key.get<std::string>());
    }
    return panel;
}

int UIUpgradesPageCore::SelectedIndex() const { return std::max(0, SelectedItemIndex()); }

UIUpgradeAbstractPanel* UIUpgradesPageCore::SelectedPanel() const {
    const std::vector<UIUpgradeAbstractPanel*> panels = BasePanels();
    const int index = SelectedIndex();
    // BasePanels leaves out destroyed panels and may be empty, so the index is checked against the
    // list's actual size.
    return index < static_cast<int>(panels.size()) ? panels[static_cast<size_t>(index)] : nullptr;
}

Engine::Button* UIUpgradesPageCore::SelectedBuyButton() const {
    const UIUpgradeAbstractPanel* panel = SelectedPanel();
    return panel != nullptr ? panel->BuyButton() : nullptr;
}

void UIUpgradesPageCore::ScrollToSelected() {
    Engine::ScrollRect* scroll = scrollView.Get();
    if (scroll == nullptr) return;
    // Puts the selected panel's centre at the same place for each index, since content x plus
    // PanelX comes to 465. Item 2 has PanelX 1087.5, giving -622.5; one item further moves the
    // content another 415 to the left.
    scroll->SetContentX(-(PanelX(SelectedIndex()) - SCROLL_ELEMENT_WIDTH - SCROLL_SIDE_OFFSET));
}

bool UIUpgradesPageCore::MoveSelection(int direction) {
    const std::vector<UIUpgradeAbstractPanel*> panels = BasePanels();
    const int count = static_cast<int>(panels.size());
    // Locked items are stepped over and the ends do not wrap: from item 0 with item 1 locked, +1
    // selects item 2. The direction must not be 0, as the index would then never advance.
    for (int i = SelectedIndex() + direction; i >= 0 && i < count; i += direction) {
        UIUpgradeAbstractPanel* panel = panels[static_cast<size_t>(i)];
        if (!panel->IsUnlocked()) continue;
        panel->SelectItem();
        ScrollToSelected();
        return true;
    }
    return false;
}

void UIUpgradesPageCore::OnGamepadButton(Engine::GamepadButton button, bool down) {
    const Engine::Canvas* pageCanvas = GetCanvas();
    // Acts on the press, not the release, and ignores the shoulders while the page is still
    // sliding in or out.
    if (!down || pageCanvas == nullptr || !pageCanvas->IsEnabled() || State() != UIPageState::Shown) return;
    if (button == Engine::GamepadButton::LeftShoulder) (void)MoveSelection(-1);
    if (button == Engine::GamepadButton::RightShoulder) (void)MoveSelection(+1);
}

void UIUpgradesPageCore::WatchWallet(bool watch) {
    // Makes repeated calls harmless. A second subscription would overwrite walletCallback, and the
    // first could then no longer be removed.
    if (watch == watchingWallet) return;
    watchingWallet = watch;
    if (!watch) {
        CurrenciesController::UnsubscribeGlobalCallback(walletCallback);
        return;
    }
    walletCallback = CurrenciesController::SubscribeGlobalCallback([this](Currency&, int) {
        // The panels are fetched on each change, so the callback holds no panel pointers between
        // changes.
        for (UIUpgradeAbstractPanel* panel : BasePanels()) panel->OnMoneyAmountChanged();
    });
}

void UIUpgradesPageCore::PlayShowAnimation() {
    OnShowing();
    WatchWallet(true);
    // A hide still in progress ends in ReportPageClosed, so its tween is cancelled before the page
    // is shown again.
    for (Engine::TweenCase& tween : tweens) tween.Kill();
    tweens.clear();
    openedReport.Kill();

    if (Engine::RectTransform* background = backgroundPanelRectTransform.Get()) {
        background->SetAnchoredPosition(backgroundRestPosition - Engine::Vector2(0.0f, BackgroundHiddenOffset));
        tweens.push_back(UiTweens::AnchoredPosition(*background, backgroundRestPosition, SlideSeconds)
                             .SetEase(Engine::Ease::Type::BackOutLight));
    }
    ScrollToSelected();

    const int selected = SelectedIndex();
    const std::vector<UIUpgradeAbstractPanel*> panels = BasePanels();
    Engine::TweenManager& manager = GetRuntime().Tweens();
    for (size_t i = 0; i < panels.size(); ++i) {
        UIUpgradeAbstractPanel* panel = panels[i];
        const bool isSelected = static_cast<int>(i) == selected;
        // Set at once, before the delay runs, so the panel is not seen at full size while it
        // waits. The selected panel grows from 0.2 to 0.5 s and the others from 0.3 to 0.6 s,
        // before the opened report at 0.9 s.
        panel->GetTransform().SetLocalScale(Engine::Vector3(0.0f));
        Engine::TweenCase grow = manager.Scale(panel->GetTransform(), 1.0f, PanelScaleSeconds)
                                     .SetDelay(isSelected ? SelectedPanelDelaySeconds : PanelDelaySeconds);
        const auto& curve = isSelected ? selectedPanelScaleAnimationCurve : panelScaleAnimationCurve;
        if (curve != nullptr) grow.SetCurve(curve);
        // The completion holds a Ref rather than the pointer, so a panel destroyed while growing
        // is skipped.
        Engine::Ref<UIUpgradeAbstractPanel> ref(panel);
        grow.OnComplete([ref] {
            if (UIUpgradeAbstractPanel* p = ref.Get()) p->OnPanelOpened();
        });
        tweens.push_back(grow);
    }
    // Runs in the same call that starts the tweens, so the panels are still at scale 0 here.
    OnPanelsOpened();

    if (UIGeneralPowerIndicator* readOut = UIGeneralPowerIndicator::Instance()) readOut->Show();
    links.ShowMenuBackground();
    UIGamepadButton::EnableTag(GamepadTag());
    openedReport = manager.DelayedCall(OpenedReportSeconds, [this] { ReportPageOpened(); }, Engine::TimeBase::Game, this);
}

void UIUpgradesPageCore::PlayHideAnimation() {
    WatchWallet(false);
    UIGamepadButton::DisableTag(GamepadTag());
    UIMainMenu::DontFadeRevealNextTime = true;
    if (UIGeneralPowerIndicator* readOut = UIGeneralPowerIndicator::Instance()) readOut->Hide();
    // Hiding before the 0.9 s have passed must not be followed by a report that the page opened.
    openedReport.Kill();
    for (Engine::TweenCase& tween : tweens) tween.Kill();
    tweens.clear();
    Engine::RectTransform* background = backgroundPanelRectTransform.Get();
    // With nothing to slide, the close is reported at once; otherwise the page would stay in its
    // hiding state and the controller would wait for the report.
    if (background == nullptr) {
        ReportPageClosed();
        return;
    }
    // Unlike the show, this sets no start position first. The close report hangs on this tween, so
    // whatever kills it early must take over the page's state.
    tweens.push_back(UiTweens::AnchoredPosition(*background, backgroundRestPosition - Engine::Vector2(0.0f, BackgroundHiddenOffset),
                                                SlideSeconds)
                         .SetEase(Engine::Ease::Type::CubicIn)
                         .OnComplete([this] { ReportPageClosed(); }));
}

void UIUpgradesPageCore::HidePage(std::function<void()> onFinish) {
    if (UIController* pages = Controller()) {
        pages->HidePage(PageType(), std::move(onFinish));
    } else {
        Engine::Log::ErrorF("[Upgrades]: {} hides without a page controller", GetGameObject().Name());
        // Nobody else would run the callback without a controller, so it is called directly and
        // the caller's next step still happens.
        if (onFinish) onFinish();
    }
}

void UIUpgradesPageCore::BackButton() {
    Engine::AudioSystem::Get(GetRuntime()).Play(ButtonSound);
    // The callback runs after the hide animation, when the page may be gone. It then asks for the
    // controller's current instance, so the main menu can still be shown.
    Engine::Ref<UIUpgradesPageCore> self(this);
    HidePage([self] {
        UIUpgradesPageCore* page = self.Get();
        UIController* pages = page != nullptr ? page->Controller() : UIController::TryInstance();
        if (pages != nullptr) pages->ShowPage<UIMainMenu>();
    });
}

bool UIUpgradesPageCore::OnBackPressed() {
    Engine::Button* close = backButton.Get();
    // Goes through the button's click, which reaches BackButton by the subscription made in
    // InitialiseCore. A missing or inactive button, or a click that is refused, returns false.
    return close != nullptr && close->GetGameObject().ActiveInHierarchy() && close->Click();
}

}  // namespace Kelvarin
