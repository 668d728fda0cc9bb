#pragma once
// The weapon-upgrade tour: from the main menu's weapon tab to the upgrade button of the first
// weapon (Minigun) on the weapon page. It needs level index 2 or more and the price of the
// Minigun's next stage in the wallet. On a gamepad the weapon tab keeps pulsing while the page
// is open. Any weapon's upgrade finishes it; a Minigun already above stage 1 when the page opens
// finishes it at once.
#include "game/character/WeaponType.h"
#include "game/ui/BaseUpgradeTutorial.h"

namespace Kelvarin {

namespace Strandfire {
class WeaponData;
}
class UIWeaponPage;

class WeaponUpgradeTutorial final : public BaseUpgradeTutorial {
public:
    static constexpr Strandfire::WeaponType FIRST_WEAPON_TYPE = Strandfire::WeaponType::Minigun;
    static constexpr int RequiredLevel = 2;
    // The hand stands this much above the weapon tab.
    static constexpr float TabPointerRaise = 0.1f;

    WeaponUpgradeTutorial(UIMainMenu& menu, TutorialCanvasController& tutorialCanvas);

protected:
    void InitialiseTour() override;
    [[nodiscard]] int RequiredLevelIndex() const override { return RequiredLevel; }
    [[nodiscard]] bool HasNextUpgrade(bool& affordable) const override;
    [[nodiscard]] MainMenuTab& OwnTab() const override;
    [[nodiscard]] MainMenuTab& OtherTab() const override;
    [[nodiscard]] UIUpgradesPageCore* UpgradePage() const override;
    [[nodiscard]] UIUpgradeAbstractPanel* TutorialPanel() const override;
    [[nodiscard]] Engine::Vector3 TabPointerOffset() const override { return {0.0f, TabPointerRaise, 0.0f}; }
    [[nodiscard]] bool StopsPulseOnTabClick() const override { return false; }
    [[nodiscard]] UIGamepadButton* PanelStepPulse(UIUpgradeAbstractPanel& panel) const override;
    [[nodiscard]] Engine::Subscription SubscribeUpgrade(std::function<void()> bought) override;
    [[nodiscard]] bool IsAlreadyUpgraded() const override;

private:
    const Strandfire::WeaponData* weaponData = nullptr;  // owned by the weapons controller
    Engine::Ref<UIWeaponPage> weaponPageUI;
};

}  // namespace Kelvarin
