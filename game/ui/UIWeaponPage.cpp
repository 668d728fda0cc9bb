/*
 * Builds the weapon page from a JSON description, fills it with one panel for each weapon that has
 * an upgrade track, and redraws those panels when the weapons controller raises an event. Bind has
 * to run before Initialise, because it reads the look that Initialise passes on to the panels. The
 * controller pointer arrives through a static slot, so it can be handed over before a page exists.
 * After that, control runs from the controller's events to RedrawPanels, and from there into
 * UpdateUI of each live panel.
 */
#include "game/ui/UIWeaponPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/character/WeaponsController.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/ui/OverlayUI.h"
#include "game/ui/PageLayout.h"
#include "game/ui/UIController.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kelvarin {

UIWeaponPage* UIWeaponPage::Create(const nlohmann::json& description, Engine::Transform* parent) {
    return PageLayout::CreatePage<UIWeaponPage>(description, parent, LogPrefix,
                                                [&](UIWeaponPage& built, Engine::GameObject& root) { built.Bind(root, description); });
}

UIWeaponPage* UIWeaponPage::Load(const std::string& filePath, Engine::Transform* parent) {
    return PageLayout::Load<UIWeaponPage>(filePath, parent, LogPrefix);
}

// The static slot serves a page that is initialised later, while a page that UIController already
// knows gets the pointer directly.
void UIWeaponPage::HandWeaponsController(Strandfire::WeaponsController* controller) {
    pendingController = controller;
    if (UIController* pages = UIController::TryInstance()) {
        if (UIWeaponPage* page = pages->GetPage<UIWeaponPage>()) page->weaponController = controller;
    }
}

void UIWeaponPage::Bind(Engine::GameObject& root, const nlohmann::json& description) {
    std::vector<std::string> missing;
    std::vector<std::string> errors;
    BindCore(root, description, missing, errors);
    // An absent "look" becomes a null node, which Read reports as an error while returning the
    // defaults, so the page still gets a usable look.
    look = UpgradePanelLook::Read(description.value("look", nlohmann::json()), errors);
    PageLayout::LocalizeLabels(root, description, missing, errors);
    for (const std::string& path : missing) Engine::Log::ErrorF("{}: The layout has no usable object at \"{}\"", LogPrefix, path);
    for (const std::string& error : errors) Engine::Log::ErrorF("{}: {}", LogPrefix, error);
}

void UIWeaponPage::Initialise() {
    using Strandfire::WeaponsController;
    InitialiseCore();
    // The handed-over controller wins over the global instance. If both are null the error is only
    // logged and the panels are still built, since the roster and tracks come from static calls.
    weaponController = pendingController != nullptr ? pendingController : WeaponsController::Instance();
    if (weaponController == nullptr) Engine::Log::ErrorF("{}: No weapons controller was handed over", LogPrefix);
    std::vector<std::string> missing;
    const std::vector<Strandfire::WeaponData*>& weapons = WeaponsController::Weapons();
    for (size_t i = 0; i < weapons.size(); ++i) {
        Strandfire::WeaponData* weapon = weapons[i];
        Upgrades::BaseWeaponUpgrade* track = weapon != nullptr ? WeaponsController::GetWeaponUpgrade(weapon->type) : nullptr;
        if (track == nullptr) continue;  // logged by the upgrades controller
        // The roster index is passed on, not the position in itemPanels. If weapon 1 of 4 has no
        // track, the panels at positions 0, 1 and 2 carry indices 0, 2 and 3, which is what their
        // comparison with SelectedWeaponIndex needs.
        Engine::GameObject* object = BuildPanelObject(static_cast<int>(i), LogPrefix);
        if (object == nullptr) continue;
        WeaponPanelUI& panel = object->AddComponent<WeaponPanelUI>();
        panel.Init(*weapon, *track, static_cast<int>(i), weaponController, look, missing);
        itemPanels.emplace_back(&panel);
    }
    // Panels share one template, so the same path can be reported once per panel. Sorting puts
    // equal paths side by side, which std::unique needs to reduce them to one log line each.
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    for (const std::string& path : missing) Engine::Log::ErrorF("{}: The panel template has no usable object at \"{}\"", LogPrefix, path);
    // Counts the panels built, so skipped weapons leave no empty room in the content.
    SizeContent(static_cast<int>(itemPanels.size()));

    const auto redraw = [this] { RedrawPanels(); };
    subscriptions.push_back(WeaponsController::OnWeaponUnlocked.Subscribe([this](Strandfire::WeaponData&) { RedrawPanels(); }));
    subscriptions.push_back(WeaponsController::OnWeaponUpgraded.Subscribe(redraw));
    subscriptions.push_back(WeaponsController::OnNewWeaponSelected.Subscribe(redraw));
    subscriptions.push_back(WeaponsController::OnWeaponCardsAmountChanged.Subscribe(redraw));
}

// The event callbacks capture this, so their subscriptions are dropped before the base class tears
// down.
void UIWeaponPage::OnDestroy() {
    subscriptions.clear();
    UIUpgradesPageCore::OnDestroy();
}

void UIWeaponPage::RedrawPanels() {
    for (const Engine::Ref<WeaponPanelUI>& ref : itemPanels) {
        if (WeaponPanelUI* panel = ref.Get()) panel->UpdateUI();
    }
}

int UIWeaponPage::SelectedItemIndex() const { return Strandfire::WeaponsController::SelectedWeaponIndex(); }

bool UIWeaponPage::IsAnyActionAvailable() const {
    return std::any_of(itemPanels.begin(), itemPanels.end(), [](const Engine::Ref<WeaponPanelUI>& ref) {
        const WeaponPanelUI* panel = ref.Get();
        return panel != nullptr && panel->IsNextUpgradeCanBePurchased();
    });
}

// None of the page's own subscriptions concerns currency, so this redraw brings the buy buttons in
// line with the wallet as the page opens.
void UIWeaponPage::OnShowing() {
    OverlayUI::ShowOverlay(OverlayType);
    RedrawPanels();
}

}  // namespace Kelvarin
