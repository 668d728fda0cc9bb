#pragma once
// The weapon page: one WeaponPanelUI per weapon of the roster, in roster order. Opened from the main
// menu's weapon tab; it shows the power overlay in attack mode itself. Every panel is drawn again
// whenever a weapon is unlocked, upgraded, selected or gets cards.
//
// Built from data/UI/Pages/WeaponPage.json: the shared page parts (UIUpgradesPageCore), "panel" (the
// panel template, its parts named as WeaponPanelUI::Paths), "look" (UpgradePanelLook), "labels".
#include "game/character/WeaponType.h"
#include "game/ui/UIUpgradesAbstractPage.h"
#include "game/ui/UpgradePanelLook.h"
#include "game/ui/WeaponPanelUI.h"

#include <string>

namespace Kelvarin {

namespace Strandfire {
class WeaponsController;
}

class UIWeaponPage final : public UIUpgradesAbstractPage<WeaponPanelUI, Strandfire::WeaponType> {
public:
    static constexpr const char* LogPrefix = "[Weapon Page]";
    // The overlay mode the page opens with.
    static constexpr std::string_view OverlayType = "atk";

    static UIWeaponPage* Create(const nlohmann::json& description, Engine::Transform* parent);
    static UIWeaponPage* Load(const std::string& filePath, Engine::Transform* parent);

    // The weapons controller hands itself over as it initialises (before the pages exist): kept for
    // the page of this game scene.
    static void HandWeaponsController(Strandfire::WeaponsController* controller);
    static void Reset() { pendingController = nullptr; }

    // --- UIPage
    void Initialise() override;

    // Some weapon upgrade is affordable.
    [[nodiscard]] bool IsAnyActionAvailable() const;
    void RedrawPanels();
    [[nodiscard]] Strandfire::WeaponsController* WeaponController() const { return weaponController; }

protected:
    void OnDestroy() override;
    [[nodiscard]] int SelectedItemIndex() const override;
    [[nodiscard]] UIGamepadButtonTag GamepadTag() const override { return UIGamepadButtonTag::Weapons; }
    void OnShowing() override;

private:
    void Bind(Engine::GameObject& root, const nlohmann::json& description);

    Strandfire::WeaponsController* weaponController = nullptr;
    UpgradePanelLook look;
    std::vector<Engine::Subscription> subscriptions;

    static inline Strandfire::WeaponsController* pendingController = nullptr;
};

}  // namespace Kelvarin
